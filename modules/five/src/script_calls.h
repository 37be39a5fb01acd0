// What every script object and the module object of this library share: the name-table rows
// (each class keeps its own objmodel::NameTable), reading int arguments, and handing a new
// object out to a script.
#pragma once
#include <cstdint>
#include <span>

#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"

namespace five {

// Exactly count arguments, all present.
inline bool argsAre(const YUB_CallRecord* r, uint16_t count) noexcept {
  return objmodel::argcIs(r, count) && objmodel::argsPresent(r);
}

// Argument index read with the value's integer getter (ints, rounded reals, decimal texts).
inline bool intArg(const YUB_CallRecord* r, int index, int32_t& out) noexcept {
  return r->argv[index]->getInt(out) == 1;
}

// The object an argument holds (a reference followed first); null for any other value.
inline YUB_IEntry* objectArg(const YUB_CallRecord* r, int index) noexcept {
  YUB_IX* held = r->argv[index]->deref();
  return held->isObject() ? held->getObject() : nullptr;
}

// Writes an int result when the record wants one.
inline void putInt(YUB_CallRecord* r, int32_t value) noexcept {
  if (r->result != nullptr) r->result->setInt(value);
}

// "delete" sent to a script object of class T: the shared end of objects made for scripts
// (objmodel::ScriptObject). A listed object ends and keeps its memory for the values that
// still hold it; an unlisted one is destroyed.
template <class T>
uint8_t deleteScriptObject(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  return static_cast<T*>(entry)->answerDelete(r);
}

// Stores a new object into out and enters it into the runtime's life-cycle list, so its
// "delete" runs when its last reference goes. Without a runtime it is not counted.
void handOut(YUB_IEntry* object, YUB_X& out) noexcept;

}  // namespace five
