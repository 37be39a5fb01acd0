// The reader budget (platform/limits.h) applied before a reader makes any object: what a
// text would become is counted from its bytes alone, its memory estimated, and a text past
// the budget is refused as a file that cannot be read is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/limits.h"

namespace datastore {

// The objects a text would become: containers, and the units (elements) inside them.
struct ObjectCount {
  int64_t containers = 0;
  int64_t units = 0;
};

// What one object costs, measured on this system with glibc's allocator (release build: a
// 5 MB LIST file of 1.67 million two-byte fields in 167,000 records peaked at 440 MB, a 30 MB
// one of 1.2 million 24-byte fields at 422 MB): a container registered in the life-cycle
// list, and one unit (a container element with its value and index entry, plus the reader's
// own copy of its text while it builds), each rounded up.
inline constexpr int64_t kContainerCost = 640;
inline constexpr int64_t kUnitCost = 240;

// True when a text of textBytes bytes that becomes `count` fits the reader budget.
inline bool withinReaderBudget(std::size_t textBytes, ObjectCount count) {
  if (static_cast<int64_t>(textBytes) > platform::limits::kReaderBytes) return false;
  const int64_t estimate = static_cast<int64_t>(textBytes) * 2 +
                           count.containers * kContainerCost + count.units * kUnitCost;
  return estimate <= platform::limits::kReaderMemory;
}

// LIST and LISTEXT: a container for the table and one per record, a unit per field.
ObjectCount countList(std::string_view text);

// LDL: at most a container and a unit for every line and for every step of its paths (each
// "." or "[" may open one more level).
ObjectCount countLdl(std::string_view text);

}  // namespace datastore
