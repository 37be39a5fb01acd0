// The units of a container: compact names and the per-container pool (container_units.h).
#include "objmodel/container_units.h"

#include <algorithm>
#include <bit>
#include <cassert>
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

UnitPool::UnitPool(FirstChunk& first, SecondChunk* second) noexcept {
  static_assert(sizeof(FirstChunk) == sizeof(Chunk) + kFirstChunk * sizeof(ContainerUnit));
  chunks_.push_back(new (first.bytes) Chunk{kFirstChunk, 0, 1, 0});  // fits the inline list
  if (second != nullptr) chunks_.keepSecond(new (second->bytes) Chunk{2 * kFirstChunk, 0, 1, 0});
}

UnitPool::~UnitPool() {
  for (Chunk* chunk : chunks_) {
    ContainerUnit* units = chunk->units();
    for (uint32_t i = 0; i < chunk->used; ++i) units[i].~ContainerUnit();
    release(chunk);
  }
}

ContainerUnit* UnitPool::takeElsewhere() {
  if (!free_.empty()) {
    ContainerUnit* unit = free_.back();
    free_.pop_back();
    return unit;
  }
  Chunk* second = chunks_.keptSecond();
  if (second != nullptr && chunks_.back()->used == chunks_.back()->size) {
    chunks_.push_back(second);  // into the list's own place: nothing to allocate
  } else if (chunks_.empty() || chunks_.back()->used == chunks_.back()->size) {
    const uint32_t size =
        chunks_.empty() ? kFirstChunk : std::min(chunks_.back()->size * 2, kMaxChunk);
    void* memory = std::malloc(sizeof(Chunk) + std::size_t{size} * sizeof(ContainerUnit));
    if (memory == nullptr) throw std::bad_alloc();
    try {
      chunks_.push_back(new (memory) Chunk{size, 0, 0, 0});
    } catch (...) {
      std::free(memory);  // nothing is made yet
      throw;
    }
  }
  Chunk* chunk = chunks_.back();
  ++made_;
  return new (chunk->units() + chunk->used++) ContainerUnit();
}

void UnitPool::unmakeLast() noexcept {
  assert(inOrder() && made_ > 0);
  Chunk* chunk = chunks_.back();
  chunk->units()[--chunk->used].~ContainerUnit();
  --made_;
  if (chunk->used == 0 && chunk->lent == 0) {  // a lent first chunk stays, to be carved again
    std::free(chunk);
    chunks_.pop_back();
  }
}

void UnitPool::give(ContainerUnit* unit) noexcept {
  assert(unit->value.isNone());  // releasing a value may run code: the container's business
  unit->name.reset();
  try {
    free_.push_back(unit);
  } catch (...) {
    // Not reused then; its chunk still frees it with the pool.
  }
}

bool UnitPool::adopt(UnitPool& other) noexcept {
  if (other.chunks_.empty()) return true;
  if (other.chunks_[0]->lent != 0) return false;  // its memory goes with other's owner
  try {
    // Other's chunks go before this pool's last one, so that carving goes on where it was.
    chunks_.insertBeforeLast(other.chunks_);
  } catch (...) {
    return false;  // other keeps its units
  }
  other.chunks_.clear();
  made_ += other.made_;
  other.made_ = 0;
  adopted_ = true;
  try {
    free_.insert(free_.end(), other.free_.begin(), other.free_.end());
  } catch (...) {
  }
  other.free_.clear();
  return true;
}
