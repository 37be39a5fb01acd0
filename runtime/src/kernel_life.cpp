// The life-cycle list: reference counts of objects made for scripts, and the life
// bindings that make dependents die with their owner. Deleting an object means sending it
// "delete"; each worker updates the list before it sends, so the deletes it causes may
// call back into the kernel freely. Reference cycles are never freed: every object of a
// cycle holds a count of the next.
#include <cassert>
#include <cstddef>
#include <iterator>
#include <set>
#include <vector>

#include "kernel.h"
#include "objmodel/named_call.h"

namespace {

void sendDelete(YUB_IEntry* object) noexcept { objmodel::sendCall(object, "delete", nullptr); }

// Objects whose final "delete" is due on this thread, in a queue that lives on the stack of
// the outermost call sending them (null while none does): a "delete" releases values, which
// may bring further counts to zero, and those join the queue instead of nesting. Most
// releases queue nothing, so the queue takes memory only once something joins it.
struct DyingQueue {
  std::vector<YUB_IEntry*> items;
  std::size_t head = 0;  // the next to delete; items before it are done
};
thread_local DyingQueue* t_dying = nullptr;

}  // namespace

bool YUB_Runtime::putIntoLC(YUB_IEntry* object) noexcept {
  if (object == nullptr) return false;
  try {
    return LC.emplace(object);  // a second registration keeps the count
  } catch (...) {
    return false;  // no room: the object stays unlisted
  }
}

bool YUB_Runtime::incRefer(YUB_IEntry* object) noexcept {
  Listed* found = LC.find(object);
  if (found == nullptr) return false;
  ++found->count;
  return true;
}

bool YUB_Runtime::decRefer(YUB_IEntry* object) noexcept {
  Listed* found = LC.find(object);
  if (found == nullptr) return false;
  assert(found->count >= 1);  // a count that reaches zero takes the object out of the list
  if (--found->count >= 1) return true;
  unlist(object);
  finish(object);
  return true;
}

void YUB_Runtime::finish(YUB_IEntry* object) noexcept {
  if (DyingQueue* dying = t_dying) {
    try {
      dying->items.push_back(object);
      return;
    } catch (...) {
      // No room to queue: deleted at once below, at the cost of stack depth.
    }
    sendDelete(object);
    deleteLifeDependents(object);
    return;
  }
  DyingQueue queue;
  t_dying = &queue;
  for (YUB_IEntry* next = object;;) {
    sendDelete(next);
    deleteLifeDependents(next);
    if (queue.head == queue.items.size()) break;
    next = queue.items[queue.head++];
    if (queue.head == queue.items.size()) {  // all taken: a chain of releases stays small
      queue.items.clear();
      queue.head = 0;
    }
  }
  t_dying = nullptr;
}

// Held by one more count while it is sent "delete", so nothing its end releases can bring
// the count to zero under it. An object that ended itself stays listed with its values'
// counts; one that answered by destroying itself (a kind without the shared end) is gone
// and leaves the list as before, taking its dependents with it. Such a kind may ask for its
// own deletion from inside its "delete": it is then taken out of the list and sent "delete"
// again, unlisted, as it expects, instead of going round for ever.
bool YUB_Runtime::deleteNow(YUB_IEntry* object) noexcept {
  Listed* found = LC.find(object);
  if (found == nullptr) return false;
  if (found->ended) return true;  // ended before: nothing is sent twice
  if (found->ending) {
    unlist(object);
    sendDelete(object);
    deleteLifeDependents(object);
    return true;
  }
  found->ending = true;
  ++found->count;
  sendDelete(object);
  found = LC.find(object);  // the table may have changed meanwhile
  if (found == nullptr) return true;
  found->ending = false;
  if (found->ended) {
    decRefer(object);
    return true;
  }
  unlist(object);
  deleteLifeDependents(object);
  return true;
}

bool YUB_Runtime::removeFromLC(YUB_IEntry* object) noexcept { return unlist(object); }

bool YUB_Runtime::unlist(YUB_IEntry* object) noexcept {
  Listed* found = LC.find(object);
  if (found == nullptr) return false;
  const bool bound = found->boundCounts > 0;
  LC.erase(object);
  if (bound) dropCountedBindingsTo(object);
  return true;
}

// The object has left the list by another way than its owner's death: the bindings that
// counted it must not end or release it later (its memory may be gone by then).
void YUB_Runtime::dropCountedBindingsTo(YUB_IEntry* dependent) noexcept {
  for (auto it = LifeBinding.begin(); it != LifeBinding.end();)
    it = it->second.counted && it->second.dependent == dependent ? LifeBinding.erase(it) : ++it;
}

bool YUB_Runtime::takeScriptCount(YUB_IEntry* object) noexcept {
  Listed* found = LC.find(object);
  if (found == nullptr) return false;
  ++found->count;
  ++found->scriptCounts;
  return true;
}

bool YUB_Runtime::giveBackScriptCount(YUB_IEntry* object) noexcept {
  Listed* found = LC.find(object);
  if (found == nullptr || found->scriptCounts <= 0) return false;
  --found->scriptCounts;
  return decRefer(object);
}

bool YUB_Runtime::bindCounted(YUB_IEntry* owner, YUB_IEntry* dependent) noexcept {
  if (owner == nullptr || dependent == nullptr || owner == dependent) return false;
  Listed* found = LC.find(dependent);
  if (found == nullptr || hasLifeBinding(owner, dependent)) return false;
  try {
    LifeBinding.emplace(owner, Bound{dependent, true});
  } catch (...) {
    return false;
  }
  ++found->count;
  ++found->boundCounts;
  return true;
}

bool YUB_Runtime::endInLC(YUB_IEntry* object) noexcept {
  Listed* found = LC.find(object);
  if (found == nullptr) return false;
  found->ended = true;
  return true;
}

bool YUB_Runtime::hasLifeBinding(YUB_IEntry* owner, YUB_IEntry* dependent) const noexcept {
  auto [first, last] = LifeBinding.equal_range(owner);
  for (auto it = first; it != last; ++it)
    if (it->second.dependent == dependent) return true;
  return false;
}

void YUB_Runtime::bindLife(YUB_IEntry* owner, YUB_IEntry* dependent) noexcept {
  if (owner == nullptr || dependent == nullptr || hasLifeBinding(owner, dependent)) return;
  try {
    LifeBinding.emplace(owner, Bound{dependent, false});  // after the owner's earlier ones
  } catch (...) {
    // No room: the dependent is not bound.
  }
}

// A binding that counted its dependent gives the count back, after the binding is gone
// (the release may delete the dependent, whose end may bind or unbind in turn).
void YUB_Runtime::unbindLife(YUB_IEntry* owner, YUB_IEntry* dependent) noexcept {
  if (owner == nullptr || dependent == nullptr) return;
  bool counted = false;
  auto [first, last] = LifeBinding.equal_range(owner);
  for (auto it = first; it != last;) {
    if (it->second.dependent != dependent) {
      ++it;
      continue;
    }
    counted = counted || it->second.counted;
    it = LifeBinding.erase(it);
  }
  if (!counted) return;
  if (Listed* found = LC.find(dependent)) {
    assert(found->boundCounts > 0);  // each counted binding of a listed object is counted here
    --found->boundCounts;
    decRefer(dependent);
  }
}

// Deletes the owner's dependents in binding order, then forgets the owner's bindings.
// A dependent's "delete" may bind or unbind, so the bindings are read afresh before each
// step: a dependent unbound meanwhile is spared, one bound meanwhile is deleted too, and
// none is deleted twice. A dependent that is registered leaves the list first, so no later
// release of it can delete it again. A dependent a script bound (which the binding counts)
// is ended as "delete" ends it and the binding's count is given back: the values still
// holding it keep its memory until they let it go.
void YUB_Runtime::deleteLifeDependents(YUB_IEntry* owner) noexcept {
  // Most objects have no dependents: nothing to track then.
  if (LifeBinding.find(owner) == LifeBinding.end()) return;
  try {
    // The objects done so far (an object bound to itself is not deleted twice): a few kept
    // at hand, as most owners have one or two dependents, the rest in a set.
    YUB_IEntry* few[8] = {owner};
    std::size_t fewCount = 1;
    std::set<YUB_IEntry*> many;
    auto isDone = [&](YUB_IEntry* object) {
      for (std::size_t i = 0; i < fewCount; ++i)
        if (few[i] == object) return true;
      return !many.empty() && many.count(object) != 0;
    };
    for (;;) {
      auto [first, last] = LifeBinding.equal_range(owner);
      auto it = first;
      while (it != last && isDone(it->second.dependent)) ++it;
      if (it == last) break;
      const Bound next = it->second;
      if (fewCount < std::size(few))
        few[fewCount++] = next.dependent;
      else
        many.insert(next.dependent);
      if (!next.counted) {
        unlist(next.dependent);
        sendDelete(next.dependent);
        continue;
      }
      LifeBinding.erase(it);  // its count is given back here, not by a later unbind
      Listed* found = LC.find(next.dependent);
      if (found == nullptr) continue;
      assert(found->boundCounts > 0);  // each counted binding of a listed object is counted here
      --found->boundCounts;
      if (!found->ending) deleteNow(next.dependent);  // one ending already under way suffices
      decRefer(next.dependent);
    }
  } catch (...) {
    // Out of memory while tracking: the remaining dependents are left alive.
  }
  LifeBinding.erase(owner);
}
