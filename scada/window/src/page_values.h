// Small helpers of the page window for the values it keeps (context, runner, event
// procedures): named calls on the object a value holds, references followed first.
#pragma once
#include <initializer_list>
#include <string>

#include "objmodel/named_call.h"
#include "objmodel/value.h"

namespace scada::values {

// The object a value holds, a reference followed first; null for none.
inline YUB_IEntry* objectOf(YUB_X& value) {
  YUB_IX* target = value.deref();
  return target != nullptr ? target->getObject() : nullptr;
}

// Sends the call to the object the value holds; 0 when it holds none.
inline uint8_t send(YUB_X& value, const char* name, YUB_X* result,
                    std::initializer_list<YUB_X*> args = {}) {
  return objmodel::sendCall(objectOf(value), name, result, args);
}

// The member `name` of the object as a non-empty text; false otherwise.
inline bool memberText(YUB_IEntry* object, const char* name, std::string& out) {
  YUB_X key(name), value;
  out.clear();
  return objmodel::sendCall(object, "get", &value, {&key}) == 1 && value.isString() &&
         value.getString(out) && !out.empty();
}

// A call's argument as an int or a string, a reference followed first.
inline bool intArg(YUB_CallRecord* r, int index, int32_t& out) {
  YUB_X* arg = objmodel::argAt(r, index);
  YUB_IX* value = arg != nullptr ? arg->deref() : nullptr;
  return value != nullptr && value->getInt(out) == 1;
}

inline bool stringArg(YUB_CallRecord* r, int index, std::string& out) {
  YUB_X* arg = objmodel::argAt(r, index);
  YUB_IX* value = arg != nullptr ? arg->deref() : nullptr;
  return value != nullptr && value->isString() && value->getString(out) == 1;
}

}  // namespace scada::values
