// The units of a container: compact names and the per-container pool (container_units.h).
#include "objmodel/container_units.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

UnitName& UnitName::operator=(std::string_view name) {
  static_assert(std::endian::native == std::endian::little, "the length byte comes first");
  if (name.empty()) {
    reset();
    return *this;
  }
  uintptr_t bits = 0;
  if (name.size() <= kInline) {
    char place[sizeof bits] = {};
    place[0] = static_cast<char>(name.size() << 1 | 1);
    std::memcpy(place + 1, name.data(), name.size());
    std::memcpy(&bits, place, sizeof bits);
  } else {
    // Names are bounded by the one text limit, far below 4 GiB.
    const auto length = static_cast<uint32_t>(name.size());
    auto* block = static_cast<char*>(std::malloc(kHeader + length + 1));
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + kHeader, name.data(), length);
    block[kHeader + length] = '\0';
    bits = reinterpret_cast<uintptr_t>(block);
  }
  reset();
  bits_ = bits;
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
