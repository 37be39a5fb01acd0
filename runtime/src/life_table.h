// The life-cycle list's table: registered object -> its entry, in one array (open addressing,
// linear probing, deletion by shifting back), so that registering, counting and releasing an
// object allocate nothing once the table has grown. Entries move when the table grows or an
// entry is erased: a pointer to one is good until the next insert or erase.
#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

template <class Key, class Value>
class LifeTable {
public:
  struct Slot {
    Key* key = nullptr;  // null: empty
    Value value{};
  };

  Value* find(const Key* key) noexcept {
    if (key == nullptr || slots_.empty()) return nullptr;
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.key == key) return &slot.value;
      if (slot.key == nullptr) return nullptr;
    }
  }

  // Adds the key with a default value unless present; true when added. May throw
  // std::bad_alloc while growing, leaving the table as it was.
  bool emplace(Key* key) {
    if (key == nullptr) return false;
    if (find(key) != nullptr) return false;
    if ((count_ + 1) * 2 > slots_.size()) grow();
    assert((count_ + 1) * 2 <= slots_.size());  // at most half full: every probe run ends
    place(key, Value{});
    ++count_;
    return true;
  }

  bool erase(const Key* key) noexcept {
    if (key == nullptr || slots_.empty()) return false;
    std::size_t i = home(key);
    for (;; i = (i + 1) & mask_) {
      if (slots_[i].key == key) break;
      if (slots_[i].key == nullptr) return false;
    }
    // Later entries of the same run move back into the hole when their home allows it.
    for (std::size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
      Slot& next = slots_[j];
      if (next.key == nullptr) break;
      const std::size_t h = home(next.key);
      // next may fill the hole at i unless its home lies in (i, j] (cyclically).
      const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
      if (stays) continue;
      slots_[i] = next;
      i = j;
    }
    slots_[i] = Slot{};
    assert(count_ > 0);
    --count_;
    return true;
  }

  bool empty() const noexcept { return count_ == 0; }
  std::size_t size() const noexcept { return count_; }

  // Every key, in ascending address order (the order shut-down deletes in).
  std::vector<Key*> sortedKeys() const {
    std::vector<Key*> keys;
    keys.reserve(count_);
    for (const Slot& slot : slots_)
      if (slot.key != nullptr) keys.push_back(slot.key);
    std::sort(keys.begin(), keys.end(), [](Key* a, Key* b) {
      return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
    });
    return keys;
  }

private:
  std::size_t home(const Key* key) const noexcept {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(key) >> 4);
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }

  void place(Key* key, const Value& value) noexcept {
    std::size_t i = home(key);
    while (slots_[i].key != nullptr) i = (i + 1) & mask_;
    slots_[i].key = key;
    slots_[i].value = value;
  }

  void grow() {
    const std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
    std::vector<Slot> old(size);
    old.swap(slots_);
    mask_ = size - 1;
    shift_ = 64 - static_cast<unsigned>(__builtin_ctzll(size));
    for (const Slot& slot : old)
      if (slot.key != nullptr) place(slot.key, slot.value);
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
};
