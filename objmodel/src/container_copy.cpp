// Container methods on the object as a whole: extension, deletion, the object test and
// the shallow and deep copies.
#include <cstdint>

#include "container_access.h"
#include "objmodel/named_call.h"

namespace {

// Sources whose deep copy is running on this thread, threaded through the copy frames on
// the stack. Meeting one again means a container holds itself: its deep copy would never end.
struct CopyFrame {
  const YUB_IEntry* source;
  CopyFrame* previous;
};
thread_local CopyFrame* t_copying = nullptr;

bool isBeingCopied(const YUB_IEntry* source) noexcept {
  for (CopyFrame* f = t_copying; f != nullptr; f = f->previous)
    if (f->source == source) return true;
  return false;
}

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

// Copies every element the source gives into target with "set" semantics; with deep,
// each element holding an object is replaced by a new registered container holding a
// deep copy of it.
uint8_t copyElements(YUB_Container& target, YUB_IEntry* source, bool deep) noexcept {
  int32_t n = sourceSize(source);
  if (n < 0) return 0;
  for (int32_t i = 0; i < n; ++i) {
    YUB_X index(i), name, value;
    if (objmodel::sendCall(source, "get", &value, {&index, &name}) != 1) continue;
    if (deep && value.isObject() && value.getObject() != nullptr) {
      YUB_X copy;
      if (objmodel::sendRuntime("Util::assureObject", nullptr, {&copy}) != 1) return 0;
      if (objmodel::sendCall(copy.getObject(), "cloneObjectTree", nullptr, {&value}) != 1) return 0;
      value = std::move(copy);
    }
    if (!ContainerAccess::setByKey(target, &name, &value)) return 0;
  }
  return 1;
}

}  // namespace

uint8_t YUB_Container::copyFrom(YUB_IEntry* source) noexcept {
  removeAll();
  if (source == nullptr) return 0;
  return copyElements(*this, source, false);
}

uint8_t YUB_Container::copyTreeFrom(YUB_IEntry* source) noexcept {
  removeAll();
  if (source == nullptr || isBeingCopied(source)) return 0;
  CopyFrame frame{source, t_copying};
  t_copying = &frame;
  uint8_t answer = copyElements(*this, source, true);
  t_copying = frame.previous;
  return answer;
}

namespace objmodel {

// An object value holding null takes the extension out again.
uint8_t methodInjectObjectExt(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* arg = argAt(&record, 0);
  if (!argcIs(&record, 1) || arg == nullptr || !arg->isObject()) return 0;
  ContainerAccess::extension(self) = arg->getObject();
  return 1;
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
