// The life-cycle list: reference counts of objects made for scripts, and the life
// bindings that make dependents die with their owner. Deleting an object means sending it
// "delete"; each worker updates the list before it sends, so the deletes it causes may
// call back into the kernel freely.
#include <set>

#include "kernel.h"
#include "objmodel/named_call.h"

namespace {
void sendDelete(YUB_IEntry* object) noexcept { objmodel::sendCall(object, "delete", nullptr); }
}  // namespace

bool YUB_Runtime::putIntoLC(YUB_IEntry* object) noexcept {
  if (object == nullptr) return false;
  return LC.emplace(object, 1).second;  // a second registration keeps the count
}

bool YUB_Runtime::incRefer(YUB_IEntry* object) noexcept {
  auto found = LC.find(object);
  if (object == nullptr || found == LC.end()) return false;
  ++found->second;
  return true;
}

bool YUB_Runtime::decRefer(YUB_IEntry* object) noexcept {
  auto found = LC.find(object);
  if (object == nullptr || found == LC.end()) return false;
  if (--found->second >= 1) return true;
  LC.erase(found);
  sendDelete(object);
  deleteLifeDependents(object);
  return true;
}

bool YUB_Runtime::deleteNow(YUB_IEntry* object) noexcept {
  auto found = LC.find(object);
  if (object == nullptr || found == LC.end()) return false;
  LC.erase(found);
  sendDelete(object);
  deleteLifeDependents(object);
  return true;
}

bool YUB_Runtime::removeFromLC(YUB_IEntry* object) noexcept {
  return object != nullptr && LC.erase(object) == 1;
}

bool YUB_Runtime::hasLifeBinding(YUB_IEntry* owner, YUB_IEntry* dependent) const noexcept {
  auto [first, last] = LifeBinding.equal_range(owner);
  for (auto it = first; it != last; ++it)
    if (it->second == dependent) return true;
  return false;
}

void YUB_Runtime::bindLife(YUB_IEntry* owner, YUB_IEntry* dependent) noexcept {
  if (owner == nullptr || dependent == nullptr || hasLifeBinding(owner, dependent)) return;
  LifeBinding.emplace(owner, dependent);  // after the owner's earlier dependents
}

void YUB_Runtime::unbindLife(YUB_IEntry* owner, YUB_IEntry* dependent) noexcept {
  if (owner == nullptr || dependent == nullptr) return;
  auto [first, last] = LifeBinding.equal_range(owner);
  for (auto it = first; it != last;) it = it->second == dependent ? LifeBinding.erase(it) : ++it;
}

// Deletes the owner's dependents in binding order, then forgets the owner's bindings.
// A dependent's "delete" may bind or unbind, so the bindings are read afresh before each
// step: a dependent unbound meanwhile is spared, one bound meanwhile is deleted too, and
// none is deleted twice. A dependent that is registered leaves the list first, so no later
// release of it can delete it again.
void YUB_Runtime::deleteLifeDependents(YUB_IEntry* owner) noexcept {
  try {
    std::set<YUB_IEntry*> done{owner};  // an object bound to itself is not deleted twice
    for (;;) {
      YUB_IEntry* next = nullptr;
      auto [first, last] = LifeBinding.equal_range(owner);
      for (auto it = first; it != last && next == nullptr; ++it)
        if (!done.count(it->second)) next = it->second;
      if (next == nullptr) break;
      done.insert(next);
      LC.erase(next);
      sendDelete(next);
    }
  } catch (...) {
    // Out of memory while tracking: the remaining dependents are left alive.
  }
  LifeBinding.erase(owner);
}
