// Out values of the puzzle's calls: objects made through the runtime's "Util::assureObject"
// and texts and ints written into the caller's values, references followed.
#pragma once
#include <cstdint>
#include <string>

#include "objmodel/value.h"

class YUB_Container;

namespace puzzle {

// The value a reference names, or the value itself.
inline YUB_X* target(YUB_IX* value) { return static_cast<YUB_X*>(value->deref()); }

// Makes the value (a reference followed) hold an object with "Util::assureObject"; the
// object, or null when the value holds none afterwards (no runtime, memory short).
YUB_IEntry* assureObject(YUB_IX* value) noexcept;

// A new container registered with the runtime as "Util::newObject" makes it, held by out
// (what out held before is let go). This library made it, so it may use the container's
// direct operations on it. Null, out unchanged, without a runtime or memory.
YUB_Container* newContainer(YUB_X& out) noexcept;
// The same for a container this library made with new (a kind of its own, say): registered
// and held by out, or destroyed (null, out unchanged) without a runtime.
YUB_Container* holdNewContainer(YUB_Container* made, YUB_X& out) noexcept;

// The object the value (a reference followed) holds; null for any other value.
inline YUB_IEntry* objectIn(YUB_IX* value) { return target(value)->getObject(); }

// The text a string value (a reference followed) holds; false for any other value.
inline bool textIn(YUB_IX* value, std::string& out) {
  YUB_X* v = target(value);
  return v->isString() && v->getString(out) == 1;
}

}  // namespace puzzle
