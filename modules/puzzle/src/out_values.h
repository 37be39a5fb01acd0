// Out values of the puzzle's calls: objects made through the runtime's "Util::assureObject"
// and texts and ints written into the caller's values, references followed.
#pragma once
#include <cstdint>
#include <string>

#include "objmodel/value.h"

namespace puzzle {

// The value a reference names, or the value itself.
inline YUB_X* target(YUB_IX* value) { return static_cast<YUB_X*>(value->deref()); }

// Makes the value (a reference followed) hold an object with "Util::assureObject"; the
// object, or null when the value holds none afterwards (no runtime, memory short).
YUB_IEntry* assureObject(YUB_IX* value) noexcept;

// The object the value (a reference followed) holds; null for any other value.
inline YUB_IEntry* objectIn(YUB_IX* value) { return target(value)->getObject(); }

// The text a string value (a reference followed) holds; false for any other value.
inline bool textIn(YUB_IX* value, std::string& out) {
  YUB_X* v = target(value);
  return v->isString() && v->getString(out) == 1;
}

}  // namespace puzzle
