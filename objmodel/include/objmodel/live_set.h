// The objects of one kind that are alive in a library. An object a script hands back is
// treated as that kind only when it is found here, so a foreign or freed object is never
// cast or read. Objects may be made and freed on any thread, so one lock guards the set; a
// test that reads the object runs under that lock, so the object cannot leave (and be freed)
// while it is read.
#pragma once
#include <mutex>
#include <unordered_set>

#include "objmodel/abi.h"

namespace objmodel {

// T: the kind (a class derived from YUB_IEntry). Objects are found by the entry a script
// holds, and cast to T only once found.
template <class T>
class LiveSet {
public:
  // An object that cannot be entered (memory short) works but is never found.
  void enter(const T* object) noexcept {
    std::lock_guard<std::mutex> hold(lock_);
    try {
      objects_.insert(static_cast<const YUB_IEntry*>(object));
    } catch (...) {
    }
  }
  void leave(const T* object) noexcept {
    std::lock_guard<std::mutex> hold(lock_);
    objects_.erase(static_cast<const YUB_IEntry*>(object));
  }

  // The object as a T when it is alive here; null otherwise (null included).
  T* find(const YUB_IEntry* object) const noexcept {
    std::lock_guard<std::mutex> hold(lock_);
    return object != nullptr && objects_.count(object) != 0
               ? static_cast<T*>(const_cast<YUB_IEntry*>(object))
               : nullptr;
  }
  bool contains(const YUB_IEntry* object) const noexcept { return find(object) != nullptr; }

  // Whether the object is alive here and test(const T&) holds for it; test runs under the
  // set's lock (it must not enter or leave this set).
  template <class Test>
  bool containsWhere(const YUB_IEntry* object, Test&& test) const noexcept {
    std::lock_guard<std::mutex> hold(lock_);
    if (object == nullptr || objects_.count(object) == 0) return false;
    return test(*static_cast<const T*>(object));
  }

private:
  mutable std::mutex lock_;
  std::unordered_set<const YUB_IEntry*> objects_;
};

}  // namespace objmodel
