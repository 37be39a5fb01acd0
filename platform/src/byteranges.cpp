// Live byte ranges: one ordered map from start address to size behind one lock. Ranges come
// from separate allocations, so they never overlap and the one that could hold an address is
// the last one starting at or before it.
#include "platform/byteranges.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace platform {
namespace {

struct Ranges {
  std::shared_mutex lock;
  std::map<std::uintptr_t, std::size_t> byStart;
};

Ranges& ranges() {
  static Ranges r;
  return r;
}

}  // namespace

void addByteRange(const void* start, std::size_t size) {
  if (start == nullptr) return;
  Ranges& r = ranges();
  std::unique_lock lock(r.lock);
  auto key = reinterpret_cast<std::uintptr_t>(start);
  if (size == 0) r.byStart.erase(key);
  else r.byStart[key] = size;
}

void removeByteRange(const void* start) {
  if (start == nullptr) return;
  Ranges& r = ranges();
  std::unique_lock lock(r.lock);
  r.byStart.erase(reinterpret_cast<std::uintptr_t>(start));
}

bool isInsideByteRange(const void* data, std::size_t length) {
  if (data == nullptr) return false;
  auto at = reinterpret_cast<std::uintptr_t>(data);
  Ranges& r = ranges();
  std::shared_lock lock(r.lock);
  auto next = r.byStart.upper_bound(at);
  if (next == r.byStart.begin()) return false;
  const auto& [start, size] = *std::prev(next);
  std::uintptr_t offset = at - start;  // at >= start here
  return offset <= size && length <= size - offset;
}

}  // namespace platform
