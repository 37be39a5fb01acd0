// Objects this module makes for scripts: new containers (members and elements the readers
// create, LIST tables and records) and their registration in the runtime's life-cycle
// list, so that reference counting frees them like any other script object.
#pragma once
#include "objmodel/container.h"
#include "objmodel/value.h"

namespace datastore {

// Puts the object into out and registers it with "Runtime::putObjIntoLC" when the library
// has a runtime pointer (out then holds the list's one reference). Without a runtime the
// object is neither counted nor ever freed by counting.
void handOut(YUB_IEntry* object, YUB_X& out) noexcept;

// A new empty container, handed out into out; null (out untouched) when memory runs out.
YUB_Container* newContainer(YUB_X& out) noexcept;

// The object a value holds; null for any other value.
inline YUB_IEntry* objectOf(const YUB_IX& value) noexcept {
  return value.isObject() ? value.getObject() : nullptr;
}

}  // namespace datastore
