// A set of the objects of one kind that are alive in this library. An object handed in by a
// script is treated as that kind only when it is found here, so a foreign or freed object is
// never cast or read. Objects may be made on worker threads, so one lock guards the set.
#pragma once
#include <mutex>
#include <unordered_set>

#include "objmodel/abi.h"

namespace graphics {

class LiveSet {
public:
  // An object that cannot be entered (memory short) works but is never found.
  void enter(const YUB_IEntry* object) noexcept {
    std::lock_guard<std::mutex> hold(lock);
    try {
      objects.insert(object);
    } catch (...) {
    }
  }
  void leave(const YUB_IEntry* object) noexcept {
    std::lock_guard<std::mutex> hold(lock);
    objects.erase(object);
  }
  bool contains(const YUB_IEntry* object) noexcept {
    std::lock_guard<std::mutex> hold(lock);
    return objects.count(object) != 0;
  }

private:
  std::mutex lock;
  std::unordered_set<const YUB_IEntry*> objects;
};

}  // namespace graphics
