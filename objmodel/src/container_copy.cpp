// Container methods on the object as a whole: extension, deletion, the object test and
// the shallow and deep copies.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "container_access.h"
#include "objmodel/named_call.h"
#include "platform/long_work.h"

namespace {

using platform::LongWork;

// The argument of the copy methods: an object value holding an object (a reference to
// one is refused). Null when the record does not carry that.
YUB_IEntry* objectArgument(const YUB_CallRecord& record) noexcept {
  const YUB_X* arg = objmodel::argAt(&record, 0);
  if (record.argc != 1 || arg == nullptr || !arg->isObject()) return nullptr;
  return arg->getObject();
}

// The element count a source reports, or -1 when it is not an object or gives no int.
int32_t sourceSize(YUB_IEntry* source) noexcept {
  if (!objmodel::answersTrue(source, "isObject")) return -1;
  YUB_X size;
  int32_t n = -1;
  if (objmodel::sendCall(source, "getSize", &size) != 1 || !size.isInt() || !size.getInt(n)) return -1;
  return n;
}

// Copies every element the source gives into target with "set" semantics.
uint8_t copyElements(YUB_Container& target, YUB_IEntry* source) noexcept {
  int32_t n = sourceSize(source);
  if (n < 0) return 0;
  for (int32_t i = 0; i < n; ++i) {
    YUB_X index(i), name, value;
    if (objmodel::sendCall(source, "get", &value, {&index, &name}) != 1) continue;
    if (!ContainerAccess::setByKey(target, &name, &value)) return 0;
  }
  return 1;
}

// ---- deep copy ----------------------------------------------------------------------

// Stopped: the thread must stop (LongWork, a step at every element read).
enum class TreeOutcome { Done, Failed, TooLarge, Stopped };

// One level of a deep copy in progress: the source object (held), the copy it fills (held
// by the element of the level above that refers to it) and the next element to copy.
struct TreeLevel {
  YUB_X source;
  YUB_IEntry* target;
  int32_t size;
  int32_t next;
};

// Sets one element into a level's copy: the top level is the container being filled, read
// directly; a sub-copy, made by "Util::assureObject", may belong to another library.
bool setInto(YUB_Container& top, YUB_IEntry* target, YUB_X& name, YUB_X& value) noexcept {
  if (target == &top) return ContainerAccess::setByKey(top, &name, &value) == 1;
  return objmodel::sendCall(target, "set", nullptr, {&name, &value}) == 1;
}

// How many elements a deep copy of source would make, counted without making any: every
// element once, and below an element holding an object, that object's count again (an object
// shared by several elements is copied, so counted, for each). Each distinct object is read
// once and its count remembered, so a tree whose levels share sub-objects is counted in the
// time of its distinct objects, not of its copy. Done when the copy fits the limits; TooLarge
// as soon as the count or the depth passes them; Failed for a source that contains itself or
// is no object.
TreeOutcome countTree(YUB_IEntry* source, YUB_Container::TreeCopyLimits limits, LongWork& steps) {
  struct Level {
    YUB_X source;
    int32_t size;
    int32_t next;
    int64_t count;   // elements of the copy below this level so far
    int32_t height;  // levels of the tree from this one down, this one included
  };
  struct Counted {
    int64_t count;
    int32_t height;
  };
  std::vector<Level> levels;
  std::unordered_set<YUB_IEntry*> onPath;
  std::unordered_map<YUB_IEntry*, Counted> counted;
  auto open = [&](YUB_X&& held) {
    int32_t size = sourceSize(held.getObject());
    if (size < 0) return false;
    onPath.insert(held.getObject());
    levels.push_back({std::move(held), size, 0, 0, 1});
    return true;
  };
  if (!open(YUB_X(source))) return TreeOutcome::Failed;
  while (true) {
    Level& level = levels.back();
    if (level.count > limits.elements) return TreeOutcome::TooLarge;
    if (level.next >= level.size) {
      YUB_IEntry* done = level.source.getObject();
      const Counted below{level.count, level.height};
      onPath.erase(done);
      levels.pop_back();
      if (levels.empty()) return TreeOutcome::Done;
      counted[done] = below;
      levels.back().count += below.count;
      levels.back().height = std::max(levels.back().height, below.height + 1);
      continue;
    }
    if (steps.step()) return TreeOutcome::Stopped;
    YUB_X index(level.next++), name, value;
    if (objmodel::sendCall(level.source.getObject(), "get", &value, {&index, &name}) != 1) continue;
    ++level.count;
    YUB_IEntry* sub = value.isObject() ? value.getObject() : nullptr;
    if (sub == nullptr) continue;
    if (auto known = counted.find(sub); known != counted.end()) {
      // Met again further down, the same object may reach past the depth limit there.
      if (levels.size() + static_cast<std::size_t>(known->second.height) >
          static_cast<std::size_t>(limits.depth))
        return TreeOutcome::TooLarge;
      level.count += known->second.count;
      level.height = std::max(level.height, known->second.height + 1);
      continue;
    }
    if (onPath.count(sub) != 0) return TreeOutcome::Failed;
    if (levels.size() >= static_cast<std::size_t>(limits.depth)) return TreeOutcome::TooLarge;
    if (!open(std::move(value))) return TreeOutcome::Failed;
  }
}

// Copies the tree under source into top, one level after the other on an explicit stack, so
// the depth of the tree never deepens the native stack. An element holding an object becomes a
// new registered container holding a deep copy of it. A source met again below itself (a
// container holding itself) fails the copy; so does one that is no object or refuses "get".
TreeOutcome copyTree(YUB_Container& top, YUB_IEntry* source, YUB_Container::TreeCopyLimits limits,
                     LongWork& steps) {
  std::vector<TreeLevel> levels;
  std::unordered_set<YUB_IEntry*> onPath;
  int64_t made = 0;
  auto open = [&](YUB_X&& held, YUB_IEntry* target) {
    int32_t size = sourceSize(held.getObject());
    if (size < 0) return false;
    onPath.insert(held.getObject());
    levels.push_back({std::move(held), target, size, 0});
    return true;
  };
  if (!open(YUB_X(source), &top)) return TreeOutcome::Failed;
  while (!levels.empty()) {
    TreeLevel& level = levels.back();
    if (level.next >= level.size) {
      onPath.erase(level.source.getObject());
      levels.pop_back();
      continue;
    }
    if (steps.step()) return TreeOutcome::Stopped;
    YUB_X index(level.next++), name, value;
    YUB_IEntry* target = level.target;
    if (objmodel::sendCall(level.source.getObject(), "get", &value, {&index, &name}) != 1) continue;
    if (++made > limits.elements) return TreeOutcome::TooLarge;
    YUB_IEntry* sub = value.isObject() ? value.getObject() : nullptr;
    if (sub == nullptr) {
      if (!setInto(top, target, name, value)) return TreeOutcome::Failed;
      continue;
    }
    if (levels.size() >= static_cast<std::size_t>(limits.depth))
      return TreeOutcome::TooLarge;
    if (onPath.count(sub) != 0) return TreeOutcome::Failed;
    YUB_X copy;
    if (objmodel::sendRuntime("Util::assureObject", nullptr, {&copy}) != 1 ||
        copy.getObject() == nullptr)
      return TreeOutcome::Failed;
    YUB_IEntry* subCopy = copy.getObject();
    if (!setInto(top, target, name, copy)) return TreeOutcome::Failed;
    if (!open(std::move(value), subCopy)) return TreeOutcome::Failed;
  }
  return TreeOutcome::Done;
}

}  // namespace

uint8_t YUB_Container::copyFrom(YUB_IEntry* source) noexcept {
  removeAll();
  if (source == nullptr) return 0;
  return copyElements(*this, source);
}

// The tree is counted first and copied only when the copy fits the limits, so a copy that
// would pass them costs the reading of its distinct objects, not the making and freeing of
// millions of containers. The copy is built in a container of its own and takes this one's
// place only when it is complete: a copy beyond the limits, or one stopped because the thread
// must stop (LongWork), leaves this container as it was.
// Any other failure leaves it empty, as a failed shallow copy does.
uint8_t YUB_Container::copyTreeFrom(YUB_IEntry* source, TreeCopyLimits limits) noexcept {
  if (source == nullptr || source == this) {
    removeAll();
    return source == this ? 1 : 0;  // a copy of itself: emptied first, nothing left to copy
  }
  TreeOutcome outcome = TreeOutcome::Failed;
  YUB_Container built;
  try {
    // One count of steps over the counting and the copying. The lock is kept: the source
    // is read half-way between two steps.
    LongWork steps(LongWork::Lock::Keep, platform::kStepsPerCheck);
    outcome = countTree(source, limits, steps);
    if (outcome == TreeOutcome::Done) outcome = copyTree(built, source, limits, steps);
  } catch (...) {
    outcome = TreeOutcome::Failed;
  }
  if (outcome == TreeOutcome::TooLarge || outcome == TreeOutcome::Stopped) return 0;
  removeAll();
  if (outcome != TreeOutcome::Done) return 0;
  // The copy's units move into this container's pool, where they stay.
  try {
    built.ordered();
  } catch (...) {
    return 0;
  }
  if (!pool.adopt(built.pool)) return 0;
  dense_ = false;
  denseCount_ = 0;
  order_.swap(built.order_);
  nameIndex.swap(built.nameIndex);
  return 1;
}

namespace objmodel {

// An object value holding null takes the extension out again; an object that would lead
// back to this container is refused.
uint8_t methodInjectObjectExt(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* arg = argAt(&record, 0);
  if (!argcIs(&record, 1) || arg == nullptr || !arg->isObject()) return 0;
  return self.setExtension(arg->getObject()) ? 1 : 0;
}

uint8_t methodDelete(YUB_Container& self, YUB_CallRecord& record) {
  return self.answerDelete(&record);
}

uint8_t methodIsObject(YUB_Container&, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  return answerInt(record, 1);
}

uint8_t methodCloneObject(YUB_Container& self, YUB_CallRecord& record) {
  YUB_IEntry* source = objectArgument(record);
  return source != nullptr ? self.copyFrom(source) : 0;
}

uint8_t methodCloneObjectTree(YUB_Container& self, YUB_CallRecord& record) {
  YUB_IEntry* source = objectArgument(record);
  return source != nullptr ? self.copyTreeFrom(source) : 0;
}

}  // namespace objmodel
