// What the market-data tests share: the real runtime loaded by path (result objects are
// made by "Util::assureObject"), message builders, named calls and a text form of results.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "messages.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/value.h"
#include "unit.h"
#include "yubtest/loaded_runtime.h"

namespace marketdata_test {

using namespace marketdata;

// Loads yubRuntime.so and points this program's runtime pointer at its kernel for one test.
class RuntimeTest : public ::testing::Test, private yubtest::LoadedRuntime {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(loadRuntime(kernel_)); }
  void TearDown() override { unloadRuntime(kernel_); }

private:
  YUB_IEntry* kernel_ = nullptr;
};

inline RVK_Message_ItemReport report(const std::string& code, int32_t time, int32_t field,
                                     double value) {
  RVK_Message_ItemReport m;
  m.itemcode = code;
  m.time = time;
  m.fieldId = field;
  m.value = value;
  return m;
}

inline RVK_Message_ItemTradeTick tick(const std::string& code, char type, int32_t time,
                                      uint16_t seq, float price, float shares = 0,
                                      float turnover = 0) {
  RVK_Message_ItemTradeTick m;
  m.itemcode = code;
  m.type = type;
  m.time = time;
  m.seq = seq;
  m.price = price;
  m.shares = shares;
  m.turnover = turnover;
  return m;
}

inline RVK_Message_GroupDateTime group(char first, int32_t date, int32_t time) {
  RVK_Message_GroupDateTime m;
  m.group = first;
  m.date = date;
  m.time = time;
  return m;
}

inline uint8_t call(YUB_IEntry* target, const char* name, YUB_X* result,
                    std::initializer_list<YUB_X*> args = {}) {
  return objmodel::sendCall(target, name, result, args);
}

// A value as text: ints as %d, reals as %g, strings quoted, objects as {name=value ...}
// (elements without a name as their value alone).
inline std::string text(YUB_X& value) {
  char buf[64];
  int32_t i = 0;
  double r = 0;
  if (value.isInt() && value.getInt(i)) return std::to_string(i);
  if (value.isReal() && value.getReal(r)) {
    std::snprintf(buf, sizeof buf, "%g", r);
    return buf;
  }
  if (value.isString()) return "'" + std::string(value.getCStr() ? value.getCStr() : "") + "'";
  if (!value.isObject()) return "none";
  Wrapper_YUB_IContainer object(value);
  std::string out = "{";
  for (int32_t k = 0, n = object.getSize(); k < n; ++k) {
    YUB_X index(k), name, element;
    object.getWithName(&index, &name, &element);
    if (k > 0) out += ' ';
    if (name.isString() && name.getCStr() && *name.getCStr())
      out += name.getCStr() + std::string("=");
    out += text(element);
  }
  return out + "}";
}

// The named member of an object value, as text.
inline std::string member(YUB_X& object, const char* name) {
  YUB_X key(name), out;
  Wrapper_YUB_IContainer(object).get(&key, &out);
  return text(out);
}

}  // namespace marketdata_test

namespace marketdata_test {

// A new list (made by the runtime) holding copies of the values.
inline YUB_X listOf(std::initializer_list<YUB_X> values) {
  YUB_X list;
  objmodel::sendRuntime("Util::newObject", &list);
  Wrapper_YUB_IContainer container(list);
  for (const YUB_X& value : values) {
    YUB_X copy(value);
    container.add(&copy);
  }
  return list;
}

}  // namespace marketdata_test
