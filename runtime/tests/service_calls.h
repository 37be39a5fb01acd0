// Calling utility services through the real library with tables of cases: arguments built
// from literals, results compared in a compact text form ("i:5", "s:abc", "r:2.5", "none",
// "object"), lists read back through the container's own methods.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "runtime_host.h"

namespace runtime_test {

// Text form of a value for comparisons in tables (texts compare byte for byte).
inline std::string describe(const YUB_X& v) {
  int32_t i = 0;
  double d = 0.0;
  std::string s;
  if (v.isInt() && v.getInt(i)) return "i:" + std::to_string(i);
  if (v.isReal() && v.getReal(d)) return "r:" + std::to_string(d);
  if (v.isString() && v.getString(s)) return "s:" + s;
  if (v.isObject()) return "object";
  if (v.isNone()) return "none";
  return "other";
}

inline std::string S(const std::string& text) { return "s:" + text; }
inline std::string I(int64_t value) { return "i:" + std::to_string(static_cast<int32_t>(value)); }

using Args = std::vector<YUB_X>;

class ServiceTest : public RuntimeHost {
protected:
  // Sends name with the arguments; the result starts as given. Answer and result back.
  uint8_t run(const char* name, Args& args, YUB_X* result) {
    YUB_CallRecord record{name, result, static_cast<uint16_t>(args.size()), {}};
    for (size_t k = 0; k < args.size(); ++k) record.argv[k] = &args[k];
    return kernel->entry(&record);
  }

  // The elements of a list value, each described.
  static std::vector<std::string> elementsOf(const YUB_X& list) {
    std::vector<std::string> out;
    YUB_IEntry* object = list.getObject();
    YUB_X size;
    int32_t n = 0;
    if (objmodel::sendCall(object, "getSize", &size) != 1 || !size.getInt(n)) return {"not a list"};
    for (int32_t k = 0; k < n; ++k) {
      YUB_X index(k), element;
      objmodel::sendCall(object, "get", &element, {&index});
      out.push_back(describe(element));
    }
    return out;
  }

  // The handler the utility module registered under name; null when it has none.
  YUB_Handler handlerOf(const char* name) {
    YUB_X asked(name), entry, handler, found;
    YUB_CallRecord record{"Runtime::getDirectCallInfo", &found, 3, {&asked, &entry, &handler}};
    return kernel->entry(&record) == 1 ? handler.getMethod() : nullptr;
  }

  // A new registered list holding the values.
  YUB_X listOf(Args values) {
    YUB_X list;
    YUB_CallRecord record{"Util::newObject", &list, static_cast<uint16_t>(values.size()), {}};
    for (size_t k = 0; k < values.size(); ++k) record.argv[k] = &values[k];
    EXPECT_EQ(kernel->entry(&record), 1);
    return list;
  }
};

}  // namespace runtime_test
