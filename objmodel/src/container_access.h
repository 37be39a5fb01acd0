// What the container's method handlers share: access to the container's fields, the
// detach-then-release helpers, key reading and the handler wrapper. Internal to the
// object-model library.
#pragma once
#include <cstdint>
#include <vector>

#include "objmodel/container.h"
#include "objmodel/named_call.h"

struct ContainerAccess {
  // The element list (a dense container makes it first). Throws std::bad_alloc; method
  // bodies run inside containerHandler, which answers 0 for it.
  static std::vector<ContainerUnit*>& units(YUB_Container& c) { return c.ordered(); }
  static auto& nameIndex(YUB_Container& c) noexcept { return c.nameIndex; }
  static YUB_X& extension(YUB_Container& c) noexcept { return c.extension; }
  static int32_t& mode(YUB_Container& c) noexcept { return c.mode; }
  static uint8_t*& buffer(YUB_Container& c) noexcept { return c.buffer; }
  static int32_t& bufferSize(YUB_Container& c) noexcept { return c.bufferSize; }

  // Takes the unit at index out of the list and the name index; the caller frees it
  // (after the container is consistent again). Null for an index out of range.
  static ContainerUnit* detachAt(YUB_Container& c, int32_t index) noexcept;
  // Grows the list to count units with nameless none units; false when the element
  // limit or memory runs out (nothing is added then).
  static bool growTo(YUB_Container& c, int64_t count) noexcept;
  // Releases units already detached from c and gives them back to c's pool. A release may
  // run code that changes c or lets it go: c is held (when the runtime counts it) until the
  // last unit is back, and its units stay where they are in any case.
  static void freeUnits(YUB_Container& c, std::vector<ContainerUnit*>& detached) noexcept;
  // "set" with a key value: an int index (grown to), a string name (set by name), else 0.
  static uint8_t setByKey(YUB_Container& c, const YUB_IX* key, const YUB_IX* value) noexcept;
};

namespace objmodel {

// How a key argument is read: exactly an int value or a string value (a null string
// being the empty name); every other kind is refused.
struct Key {
  enum Kind { Other, Index, Name } kind = Other;
  int32_t index = 0;
  const char* name = "";
};
Key readKey(const YUB_IX* value) noexcept;

// The body of a container method; the table stores it wrapped by containerHandler.
using ContainerMethod = uint8_t (*)(YUB_Container& self, YUB_CallRecord& record);

// Turns a method body into a table handler: nothing escapes it, and a failed allocation
// answers 0.
template <ContainerMethod Body>
uint8_t containerHandler(YUB_IEntry* self, YUB_CallRecord* record) noexcept {
  try {
    return Body(*static_cast<YUB_Container*>(self), *record);
  } catch (...) {
    return 0;
  }
}

// Writes an int result when one is wanted; answers what the handler returns.
inline uint8_t answerInt(YUB_CallRecord& record, int32_t value) noexcept {
  return record.result ? record.result->setInt(value) : 1;
}

// Method bodies, by family. The table lists them in the order scripts enumerate them.
// Object: construction, copies, extension, deletion.
uint8_t methodInjectObjectExt(YUB_Container&, YUB_CallRecord&);
uint8_t methodDelete(YUB_Container&, YUB_CallRecord&);
uint8_t methodIsObject(YUB_Container&, YUB_CallRecord&);
uint8_t methodCloneObject(YUB_Container&, YUB_CallRecord&);
uint8_t methodCloneObjectTree(YUB_Container&, YUB_CallRecord&);
// Elements.
uint8_t methodErase(YUB_Container&, YUB_CallRecord&);
uint8_t methodIsEmpty(YUB_Container&, YUB_CallRecord&);
uint8_t methodClear(YUB_Container&, YUB_CallRecord&);
uint8_t methodClearEmptys(YUB_Container&, YUB_CallRecord&);
uint8_t methodClearNameless(YUB_Container&, YUB_CallRecord&);
uint8_t methodSetSize(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetSize(YUB_Container&, YUB_CallRecord&);
uint8_t methodGet(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetPropName(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetPtr(YUB_Container&, YUB_CallRecord&);
uint8_t methodHave(YUB_Container&, YUB_CallRecord&);
uint8_t methodSet(YUB_Container&, YUB_CallRecord&);
uint8_t methodSetPropName(YUB_Container&, YUB_CallRecord&);
uint8_t methodPush(YUB_Container&, YUB_CallRecord&);
uint8_t methodAddEmpty(YUB_Container&, YUB_CallRecord&);
uint8_t methodPushFirst(YUB_Container&, YUB_CallRecord&);
uint8_t methodPushRandom(YUB_Container&, YUB_CallRecord&);
uint8_t methodPop(YUB_Container&, YUB_CallRecord&);
uint8_t methodPopFirst(YUB_Container&, YUB_CallRecord&);
uint8_t methodPopRandom(YUB_Container&, YUB_CallRecord&);
uint8_t methodInsertAt(YUB_Container&, YUB_CallRecord&);
uint8_t methodMoveUnit(YUB_Container&, YUB_CallRecord&);
// Ordering and distribution.
uint8_t methodReverse(YUB_Container&, YUB_CallRecord&);
uint8_t methodSortingByPropName(YUB_Container&, YUB_CallRecord&);
uint8_t methodSortingByPropNameNoCase(YUB_Container&, YUB_CallRecord&);
uint8_t methodSortingByPropVal(YUB_Container&, YUB_CallRecord&);
uint8_t methodSortingBySubObjPropVal(YUB_Container&, YUB_CallRecord&);
uint8_t methodShuffle(YUB_Container&, YUB_CallRecord&);
uint8_t methodSplite(YUB_Container&, YUB_CallRecord&);
uint8_t methodPolling(YUB_Container&, YUB_CallRecord&);
// Sets and ranges.
uint8_t methodAppend(YUB_Container&, YUB_CallRecord&);
uint8_t methodMerge(YUB_Container&, YUB_CallRecord&);
uint8_t methodIntersection(YUB_Container&, YUB_CallRecord&);
uint8_t methodUnion(YUB_Container&, YUB_CallRecord&);
uint8_t methodSub(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetSubset(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetLeft(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetRightFrom(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetRight(YUB_Container&, YUB_CallRecord&);
// Text, method list and member scripts.
uint8_t methodTrace(YUB_Container&, YUB_CallRecord&);
uint8_t methodTraceLine(YUB_Container&, YUB_CallRecord&);
uint8_t methodToString(YUB_Container&, YUB_CallRecord&);
uint8_t methodEnumAPIs(YUB_Container&, YUB_CallRecord&);
uint8_t methodSetProps(YUB_Container&, YUB_CallRecord&);
// Table view.
uint8_t methodGetRow(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetColumn(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetCell(YUB_Container&, YUB_CallRecord&);
// Byte buffer.
uint8_t methodNewByteBuffer(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetByteBufferPtr(YUB_Container&, YUB_CallRecord&);
uint8_t methodGetByteBufferSize(YUB_Container&, YUB_CallRecord&);
uint8_t methodAjustByteBufferSize(YUB_Container&, YUB_CallRecord&);

// An argument that must be an object value holding an object (a reference to one is
// refused): its object, or null.
inline YUB_IEntry* objectAt(const YUB_CallRecord& record, int index) noexcept {
  const YUB_X* arg = argAt(&record, index);
  return arg != nullptr && arg->isObject() ? arg->getObject() : nullptr;
}

}  // namespace objmodel
