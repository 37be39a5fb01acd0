// The index of a container's named units: name -> the first unit carrying it. Most script
// objects have a handful of members, found fastest by comparing names; past kSmall names the
// index is a hash table under the process's random key (platform::SeededNameHash), so that
// names chosen by outside input cannot be made to collide.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/seeded_hash.h"

struct ContainerUnit;

class ContainerNameIndex {
public:
  ContainerUnit* find(std::string_view name) const noexcept {
    if (!large_.empty()) {
      auto found = large_.find(name);
      return found != large_.end() ? found->second : nullptr;
    }
    for (uint32_t i = 0; i < smallCount_; ++i)
      if (small_[i].name == name) return small_[i].unit;
    return nullptr;
  }

  // Indexes the name unless it is indexed already (the first unit keeps it). May throw
  // std::bad_alloc, leaving the index as it was.
  void insert(std::string_view name, ContainerUnit* unit) {
    if (find(name) != nullptr) return;
    if (large_.empty() && smallCount_ < kSmall) {
      small_[smallCount_].name.assign(name);
      small_[smallCount_].unit = unit;
      ++smallCount_;
      return;
    }
    if (large_.empty()) {  // the small entries move into the hash table first
      decltype(large_) table;
      table.reserve(2 * kSmall);
      for (uint32_t i = 0; i < smallCount_; ++i) table.emplace(small_[i].name, small_[i].unit);
      table.emplace(std::string(name), unit);
      large_.swap(table);
      for (uint32_t i = 0; i < smallCount_; ++i) std::string().swap(small_[i].name);
      smallCount_ = 0;
      return;
    }
    large_.emplace(std::string(name), unit);
  }

  // Forgets the name; with `only`, only while it leads to that unit.
  void erase(std::string_view name, const ContainerUnit* only = nullptr) noexcept {
    if (!large_.empty()) {
      auto found = large_.find(name);
      if (found != large_.end() && (only == nullptr || found->second == only)) large_.erase(found);
      return;
    }
    for (uint32_t i = 0; i < smallCount_; ++i) {
      if (small_[i].name != name) continue;
      if (only != nullptr && small_[i].unit != only) return;
      for (uint32_t k = i + 1; k < smallCount_; ++k) {
        small_[k - 1].name.swap(small_[k].name);
        small_[k - 1].unit = small_[k].unit;
      }
      --smallCount_;
      small_[smallCount_].name.clear();
      return;
    }
  }

  void swap(ContainerNameIndex& other) noexcept {
    for (uint32_t i = 0; i < kSmall; ++i) {
      small_[i].name.swap(other.small_[i].name);
      std::swap(small_[i].unit, other.small_[i].unit);
    }
    std::swap(smallCount_, other.smallCount_);
    large_.swap(other.large_);
  }

  void clear() noexcept {
    large_.clear();
    for (uint32_t i = 0; i < smallCount_; ++i) small_[i].name.clear();
    smallCount_ = 0;
  }

  // Names the index compares one by one before it becomes a hash table.
  static constexpr uint32_t kSmall = 16;

private:
  struct Entry {
    std::string name;
    ContainerUnit* unit = nullptr;
  };
  Entry small_[kSmall];
  uint32_t smallCount_ = 0;
  std::unordered_map<std::string, ContainerUnit*, platform::SeededNameHash, std::equal_to<>>
      large_;
};
