// Reading a value back in a test, so that a case table holds the expected number or text
// beside its input: what the value holds, of its own kind only. A real or a text that would
// convert to the number asked for reads as the mark of "none", since a test that expects an
// int and gets a real has found a fault.
#pragma once
#include <cstdint>
#include <string>

#include "objmodel/value.h"

namespace yubtest {

// The int an int value holds; -999 for any other kind.
inline int32_t intOf(const YUB_IX& v) {
  int32_t out = -999;
  return v.isInt() && v.getInt(out) ? out : -999;
}

// The real a real value holds; -999 for any other kind.
inline double realOf(const YUB_IX& v) {
  double out = -999;
  return v.isReal() && v.getReal(out) ? out : -999;
}

// The text of a string value; "<no text>" for every other kind.
inline std::string textOf(const YUB_IX& v) {
  return v.isString() && v.getCStr() ? v.getCStr() : "<no text>";
}

}  // namespace yubtest
