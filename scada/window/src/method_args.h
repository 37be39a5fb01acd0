// Reading and answering the call records of the page window's script face.
#pragma once
#include <cstdint>
#include <string>

#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "scada/window/cwnd_scada.h"

namespace scada::methods {

// This cast is unchecked, so it is only for a self that is a CwndSCADA.
inline CwndSCADA* windowOf(YUB_IEntry* self) { return static_cast<CwndSCADA*>(self); }

// The argument's value, a reference followed.
inline YUB_IX* valueAt(YUB_CallRecord* r, int index) {
  // A null argument gives nullptr; otherwise the value behind any reference is returned.
  YUB_X* value = objmodel::argAt(r, index);
  return value != nullptr ? value->deref() : nullptr;
}

inline bool intAt(YUB_CallRecord* r, int index, int32_t& out) {
  YUB_IX* value = valueAt(r, index);
  // Returns false when the value is absent or getInt does not answer 1.
  return value != nullptr && value->getInt(out) == 1;
}

inline bool stringAt(YUB_CallRecord* r, int index, std::string& out) {
  YUB_IX* value = valueAt(r, index);
  // A value that is not a string gives false before getString is asked.
  return value != nullptr && value->isString() && value->getString(out) == 1;
}

inline void putInt(YUB_CallRecord* r, int32_t value) {
  // A call record with no result slot drops the answer.
  if (r->result != nullptr) r->result->setInt(value);
}

inline void putObject(YUB_CallRecord* r, YUB_IEntry* object) {
  // As with putInt, a record without a result takes no object.
  if (r->result != nullptr) r->result->setObject(object);
}

// The input, timer and menu methods (input_methods.cpp).
uint8_t setTimeout(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
// Declared with the same shape as setTimeout: the window entry and the call record, and marked
// noexcept.
uint8_t doEvent(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t getClientRect(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t setCursor(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t getCursorPos(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t isActiveWindow(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t setActiveWindow(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t isFocus(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t setFocus(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t popupMenu(YUB_IEntry* self, YUB_CallRecord* r) noexcept;

}  // namespace scada::methods
