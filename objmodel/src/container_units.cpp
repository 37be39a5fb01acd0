// The units of a container: compact names and the per-container pool (container_units.h).
#include "objmodel/container_units.h"

#include <algorithm>
#include <cstring>
#include <new>

UnitName& UnitName::operator=(std::string_view name) {
  const std::size_t length = std::min(name.size(), name.find('\0'));
  if (length == 0) {
    reset();
    return *this;
  }
  auto* text = static_cast<char*>(std::malloc(length + 1));
  if (text == nullptr) throw std::bad_alloc();
  std::memcpy(text, name.data(), length);
  text[length] = '\0';
  std::free(text_);
  text_ = text;
  return *this;
}

UnitPool::~UnitPool() {
  while (chunks_ != nullptr) {
    Chunk* chunk = chunks_;
    chunks_ = chunk->next;
    ContainerUnit* units = chunk->units();
    for (uint32_t i = 0; i < chunk->used; ++i) units[i].~ContainerUnit();
    std::free(chunk);
  }
}

ContainerUnit* UnitPool::take() {
  if (!free_.empty()) {
    ContainerUnit* unit = free_.back();
    free_.pop_back();
    return unit;
  }
  if (chunks_ == nullptr || chunks_->used == chunks_->size) {
    const uint32_t size =
        chunks_ == nullptr ? kFirstChunk : std::min(chunks_->size * 2, kMaxChunk);
    void* memory = std::malloc(sizeof(Chunk) + std::size_t{size} * sizeof(ContainerUnit));
    if (memory == nullptr) throw std::bad_alloc();
    chunks_ = new (memory) Chunk{chunks_, size, 0};
  }
  return new (chunks_->units() + chunks_->used++) ContainerUnit();
}

void UnitPool::give(ContainerUnit* unit) noexcept {
  unit->name.reset();
  try {
    free_.push_back(unit);
  } catch (...) {
    // Not reused then; its chunk still frees it with the pool.
  }
}

void UnitPool::adopt(UnitPool& other) noexcept {
  if (other.chunks_ == nullptr) return;
  // Other's chunks go behind this pool's newest, so that carving goes on where it was.
  Chunk* last = other.chunks_;
  while (last->next != nullptr) last = last->next;
  if (chunks_ == nullptr) {
    chunks_ = other.chunks_;
  } else {
    last->next = chunks_->next;
    chunks_->next = other.chunks_;
  }
  other.chunks_ = nullptr;
  try {
    free_.insert(free_.end(), other.free_.begin(), other.free_.end());
  } catch (...) {
  }
  other.free_.clear();
}
