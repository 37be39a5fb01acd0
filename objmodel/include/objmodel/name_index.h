// The index of a container's named units: name -> the first unit carrying it. Most script
// objects have a handful of members, found fastest by comparing names; past kSmall names the
// index is a hash table under the process's random key (platform::seededHash), so that
// names chosen by outside input cannot be made to collide.
//
// The index keeps no names of its own: it reads each unit's name, which stays as it is while
// the unit is indexed (a unit is renamed only after it leaves the index), and its hash table
// is made only when a container gains its ninth name. An index is therefore 72 bytes, however
// many containers a program makes (the puzzle's move net makes two per position).
//
// The hash table is one array of (hash, unit) slots probed in line, at most three quarters
// full: a look-up compares kept hashes and reads a unit's name only when its hash matches,
// a name costs no allocation of its own, and growing rehashes nothing (the move net's
// 232,939 names used to cost a table node each and a rehash of them all at every growth).
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <memory>
#include <utility>

#include "objmodel/container_units.h"
#include "objmodel/value.h"
#include "platform/seeded_hash.h"

// The large index: open addressing over (hash, unit) slots, linear probing; a slot without a
// unit is free. Erasing moves the later entries of the probe run back into the gap, so that
// no marker of a removed name builds up. Names must be present (find first) or absent as
// each operation says.
class ContainerNameTable {
public:
  explicit ContainerNameTable(std::size_t count) { rehash(sizeFor(count)); }

  ContainerUnit* find(std::string_view name) const noexcept {
    const uint64_t hash = hashOf(name);
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.unit == nullptr) return nullptr;
      if (slot.hash == hash && slot.unit->name == name) return slot.unit;
    }
  }
  // Indexes a unit whose name the table does not hold. Throws std::bad_alloc, leaving the
  // table as it was.
  void insertAbsent(ContainerUnit* unit) {
    if ((used_ + 1) * 4 > (mask_ + 1) * 3) rehash((mask_ + 1) * 2);
    assert((used_ + 1) * 4 <= (mask_ + 1) * 3);  // at most three quarters full: probes end
    place(hashOf(unit->name), unit);
    ++used_;
  }
  // Room for count names in all. Throws std::bad_alloc, leaving the table as it was.
  void reserve(std::size_t count) {
    const std::size_t size = sizeFor(count);
    if (size > mask_ + 1) rehash(size);
  }
  // Forgets the name; with `only`, only while it leads to that unit.
  void erase(std::string_view name, const ContainerUnit* only) noexcept {
    const uint64_t hash = hashOf(name);
    std::size_t hole = hash & mask_;
    for (;; hole = (hole + 1) & mask_) {
      const Slot& slot = slots_[hole];
      if (slot.unit == nullptr) return;
      if (slot.hash == hash && slot.unit->name == name) break;
    }
    if (only != nullptr && slots_[hole].unit != only) return;
    // An entry further along the run moves into the hole unless its own first slot lies
    // after the hole (it would then be found no more).
    for (std::size_t next = (hole + 1) & mask_; slots_[next].unit != nullptr;
         next = (next + 1) & mask_) {
      const std::size_t home = slots_[next].hash & mask_;
      if (((next - home) & mask_) >= ((next - hole) & mask_)) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = Slot{};
    --used_;
  }

private:
  struct Slot {
    uint64_t hash = 0;
    ContainerUnit* unit = nullptr;
  };
  static uint64_t hashOf(std::string_view name) noexcept {
    return platform::seededHash(name.data(), name.size());
  }
  // The smallest power of two, 16 at least, that holds count names three quarters full.
  static std::size_t sizeFor(std::size_t count) noexcept {
    std::size_t size = 16;
    while (count * 4 > size * 3) size *= 2;
    return size;
  }
  void place(uint64_t hash, ContainerUnit* unit) noexcept {
    std::size_t at = hash & mask_;
    while (slots_[at].unit != nullptr) at = (at + 1) & mask_;
    slots_[at] = Slot{hash, unit};
  }
  void rehash(std::size_t size) {
    std::unique_ptr<Slot[]> old(new Slot[size]);
    old.swap(slots_);
    const std::size_t oldSize = old ? mask_ + 1 : 0;
    mask_ = size - 1;
    for (std::size_t i = 0; i < oldSize; ++i)
      if (old[i].unit != nullptr) place(old[i].hash, old[i].unit);
  }

  std::unique_ptr<Slot[]> slots_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

class ContainerNameIndex {
public:
  ContainerNameIndex() noexcept = default;
  ~ContainerNameIndex() { clear(); }
  ContainerNameIndex(const ContainerNameIndex&) = delete;
  ContainerNameIndex& operator=(const ContainerNameIndex&) = delete;

  ContainerUnit* find(std::string_view name) const noexcept {
    if (!isSmall()) return entries_.large->find(name);
    for (uint32_t i = 0; i < smallCount_; ++i)
      if (entries_.small[i]->name == name) return entries_.small[i];
    return nullptr;
  }

  // find for a C text: while the index is small, a short text is compared in its in-place
  // form, one word per name, and a longer one as it is (most lookups are of a member's short
  // name by a script's constant).
  ContainerUnit* findText(const char* name) const noexcept {
    if (!isSmall()) return find(std::string_view(name));
    if (const uintptr_t form = UnitName::inPlaceForm(name)) return findSmall(form);
    for (uint32_t i = 0; i < smallCount_; ++i)
      if (entries_.small[i]->name.equals(name)) return entries_.small[i];
    return nullptr;
  }
  // While the index is small (no hash table yet): the unit whose name is held in place in
  // the form given (UnitName::inPlaceForm, not 0), or null.
  bool isSmall() const noexcept { return smallCount_ != kLarge; }
  ContainerUnit* findSmall(uintptr_t form) const noexcept {
    for (uint32_t i = 0; i < smallCount_; ++i)
      if (entries_.small[i]->name.holds(form)) return entries_.small[i];
    return nullptr;
  }

  // Indexes the unit under its name unless that name is indexed already (the first unit
  // keeps it). May throw std::bad_alloc, leaving the index as it was.
  void insert(ContainerUnit* unit) {
    if (find(unit->name) != nullptr) return;
    insertAbsent(unit);
  }
  // insert for a unit whose name the index does not hold yet.
  void insertAbsent(ContainerUnit* unit) {
    if (insertAbsentSmall(unit)) return;
    if (isSmall()) {  // the small entries move into the hash table first
      auto table = std::make_unique<Table>(2 * kSmall);
      for (uint32_t i = 0; i < smallCount_; ++i) table->insertAbsent(entries_.small[i]);
      table->insertAbsent(unit);
      becomeLarge(table.release());
      return;
    }
    entries_.large->insertAbsent(unit);
  }

  // insertAbsent while the small index has room (no allocation): false, nothing changed,
  // once it is full or a hash table.
  bool smallHasRoom() const noexcept { return smallCount_ < kSmall; }  // not kLarge
  bool insertAbsentSmall(ContainerUnit* unit) noexcept {
    if (smallCount_ >= kSmall) return false;  // kLarge too
    entries_.small[smallCount_++] = unit;
    return true;
  }

  // Forgets the name; with `only`, only while it leads to that unit.
  void erase(std::string_view name, const ContainerUnit* only = nullptr) noexcept {
    if (!isSmall()) {
      entries_.large->erase(name, only);
      return;
    }
    for (uint32_t i = 0; i < smallCount_; ++i) {
      if (entries_.small[i]->name != name) continue;
      if (only != nullptr && entries_.small[i] != only) return;
      for (uint32_t k = i + 1; k < smallCount_; ++k) entries_.small[k - 1] = entries_.small[k];
      --smallCount_;
      return;
    }
  }

  void swap(ContainerNameIndex& other) noexcept {
    std::swap(entries_, other.entries_);
    std::swap(smallCount_, other.smallCount_);
  }

  // Makes room for count names in all, so that an index known to grow large is not rehashed
  // on the way (a request below the small index's size does nothing). Throws std::bad_alloc,
  // leaving the index as it was.
  void reserve(std::size_t count) {
    if (count <= kSmall) return;
    if (isSmall()) {
      auto table = std::make_unique<Table>(count);
      for (uint32_t i = 0; i < smallCount_; ++i) table->insertAbsent(entries_.small[i]);
      becomeLarge(table.release());
      return;
    }
    entries_.large->reserve(count);
  }

  void clear() noexcept {
    if (!isSmall()) delete entries_.large;
    smallCount_ = 0;
  }

  // Names the index compares one by one before it becomes a hash table. A look-up in the
  // small index compares one word per name (a class instance's members, mostly) and costs
  // a fraction of hashing the name under the key; eight names keep the index at 72 bytes.
  static constexpr uint32_t kSmall = 8;

private:
  using Table = ContainerNameTable;
  // smallCount_ while the hash table holds the names.
  static constexpr uint32_t kLarge = ~uint32_t{0};
  void becomeLarge(Table* table) noexcept {
    entries_.large = table;
    smallCount_ = kLarge;
  }

  // The small entries until the index outgrows them; then the hash table (owned), whose
  // keys view the units' own names.
  union Entries {
    ContainerUnit* small[kSmall];
    Table* large;
  };
  Entries entries_{};
  uint32_t smallCount_ = 0;  // kLarge: entries_.large holds the names
};
static_assert(sizeof(ContainerNameIndex) == 72);
