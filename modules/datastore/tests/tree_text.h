// Compact text of a value read back through named calls, for comparing what the readers
// made: 'text', ints as digits, reals as the runtime writes them (so always with a
// point), ~ for none, and objects as {name:value value ...} with their elements in order.
#pragma once
#include <cstdint>
#include <string>

#include "../src/scalar.h"
#include "objmodel/named_call.h"

namespace datastore_test {

inline std::string treeText(const YUB_IX& v, int depth = 0) {
  int32_t i = 0;
  double d = 0;
  if (v.isNone()) return "~";
  if (v.isInt() && v.getInt(i)) return std::to_string(i);
  if (v.isReal() && v.getReal(d)) return datastore::realText(d);
  if (v.isString()) return "'" + std::string(v.getCStr() ? v.getCStr() : "") + "'";
  if (!v.isObject()) return "?";
  if (depth > 16) return "{...}";
  YUB_IEntry* object = v.getObject();
  YUB_X size;
  int32_t n = 0;
  if (objmodel::sendCall(object, "getSize", &size) != 1 || !size.getInt(n)) return "{?}";
  std::string out = "{";
  for (int32_t k = 0; k < n; ++k) {
    YUB_X index(k), name, value;
    if (objmodel::sendCall(object, "get", &value, {&index, &name}) != 1) return out + " !}";
    if (k) out += ' ';
    if (name.getCStr() && *name.getCStr()) out += std::string(name.getCStr()) + ":";
    out += treeText(value, depth + 1);
  }
  return out + "}";
}

}  // namespace datastore_test
