// The index of a container's named units: name -> the first unit carrying it. Most script
// objects have a handful of members, found fastest by comparing names; past kSmall names the
// index is a hash table under the process's random key (platform::SeededNameHash), so that
// names chosen by outside input cannot be made to collide.
//
// The index keeps no names of its own: it reads each unit's name, which stays as it is while
// the unit is indexed (a unit is renamed only after it leaves the index), and its hash table
// is made only when a container gains its fifth name. An index is therefore 48 bytes, however
// many containers a program makes (the puzzle's move net makes two per position).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <memory>
#include <unordered_map>
#include <utility>

#include "objmodel/container_units.h"
#include "objmodel/value.h"
#include "platform/seeded_hash.h"

class ContainerNameIndex {
public:
  ContainerUnit* find(std::string_view name) const noexcept {
    if (large_) {
      auto found = large_->find(name);
      return found != large_->end() ? found->second : nullptr;
    }
    for (uint32_t i = 0; i < smallCount_; ++i)
      if (small_[i]->name == name) return small_[i];
    return nullptr;
  }

  // find for a C text: while the index is small, its names are compared with the text as it
  // is (most lookups are of a member's short name by a script's constant).
  ContainerUnit* findText(const char* name) const noexcept {
    if (large_) return find(std::string_view(name));
    for (uint32_t i = 0; i < smallCount_; ++i)
      if (small_[i]->name.equals(name)) return small_[i];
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
    const std::string_view name = unit->name;
    if (!large_ && smallCount_ < kSmall) {
      small_[smallCount_++] = unit;
      return;
    }
    if (!large_) {  // the small entries move into the hash table first
      auto table = std::make_unique<Map>();
      table->reserve(2 * kSmall);
      for (uint32_t i = 0; i < smallCount_; ++i) table->emplace(small_[i]->name, small_[i]);
      table->emplace(name, unit);
      large_ = std::move(table);
      smallCount_ = 0;
      return;
    }
    large_->emplace(name, unit);
  }

  // Forgets the name; with `only`, only while it leads to that unit.
  void erase(std::string_view name, const ContainerUnit* only = nullptr) noexcept {
    if (large_) {
      auto found = large_->find(name);
      if (found != large_->end() && (only == nullptr || found->second == only))
        large_->erase(found);
      return;
    }
    for (uint32_t i = 0; i < smallCount_; ++i) {
      if (small_[i]->name != name) continue;
      if (only != nullptr && small_[i] != only) return;
      for (uint32_t k = i + 1; k < smallCount_; ++k) small_[k - 1] = small_[k];
      --smallCount_;
      return;
    }
  }

  void swap(ContainerNameIndex& other) noexcept {
    for (uint32_t i = 0; i < kSmall; ++i) std::swap(small_[i], other.small_[i]);
    std::swap(smallCount_, other.smallCount_);
    large_.swap(other.large_);
  }

  void clear() noexcept {
    large_.reset();
    smallCount_ = 0;
  }

  // Names the index compares one by one before it becomes a hash table.
  static constexpr uint32_t kSmall = 4;

private:
  ContainerUnit* small_[kSmall] = {};
  uint32_t smallCount_ = 0;
  // Keys view the units' own names; null until the index outgrows small_.
  using Map = std::unordered_map<std::string_view, ContainerUnit*, platform::SeededNameHash,
                                 std::equal_to<>>;
  std::unique_ptr<Map> large_;
};
