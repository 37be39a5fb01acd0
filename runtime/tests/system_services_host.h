// A kernel made in this test program (the runtime's code linked in), so that the tests
// can put fakes in place of the operating system's kill primitive and session backend
// and the services called by name use them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"

namespace system_test {

class KernelHost : public ::testing::Test {
protected:
  void SetUp() override {
    kernel = new YUB_Runtime();
    objmodel::setRuntimeEntry(kernel);
  }
  void TearDown() override {
    kernel->shutDown();
    objmodel::setRuntimeEntry(nullptr);
    delete kernel;
  }

  uint8_t call(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args = {}) {
    return objmodel::sendCall(kernel, name, result, args);
  }

  // The outcome of a call as one short text: the result ("7", "'text'", "object",
  // "none") when it answered 1, "refused" when it answered 0 and left the result as it
  // was, else the answer and the result ("0:'x'").
  std::string run(const char* name, std::vector<YUB_X> args, bool wantResult = true) {
    YUB_X result("<untouched>");
    YUB_CallRecord record{};
    record.name = name;
    record.result = wantResult ? &result : nullptr;
    record.argc = static_cast<uint16_t>(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) record.argv[i] = &args[i];
    const uint8_t answer = kernel->entry(&record);
    const std::string shown = show(result);
    if (!wantResult) return answer == 1 ? "1" : "refused";
    if (answer == 1) return shown;
    if (shown == "'<untouched>'") return "refused";
    return std::to_string(answer) + ":" + shown;
  }

  static std::string show(const YUB_IX& v) {
    int32_t i = 0;
    if (v.isNone()) return "none";
    if (v.isInt() && v.getInt(i)) return std::to_string(i);
    if (v.isString()) return v.getCStr() ? "'" + std::string(v.getCStr()) + "'" : "null string";
    if (v.isObject()) return "object";
    return "other";
  }

  // Element count of a list value; -1 when it is none.
  static int32_t sizeOf(YUB_X& list) {
    YUB_X size;
    int32_t n = -1;
    if (!list.isObject() || objmodel::sendCall(list.getObject(), "getSize", &size) != 1) return -1;
    size.getInt(n);
    return n;
  }
  // Element k of a list, or member `name` of a record.
  static YUB_X at(YUB_X& list, int32_t k) {
    YUB_X index(k), element;
    objmodel::sendCall(list.getObject(), "get", &element, {&index});
    return element;
  }
  static YUB_X member(YUB_X& record, const char* name) {
    YUB_X key(name), value;
    objmodel::sendCall(record.getObject(), "get", &value, {&key});
    return value;
  }
  static int32_t intOf(const YUB_X& v) {
    int32_t out = -999;
    return v.isInt() && v.getInt(out) ? out : -999;
  }
  static std::string textOf(const YUB_X& v) {
    return v.isString() && v.getCStr() ? v.getCStr() : "<no text>";
  }

  YUB_Runtime* kernel = nullptr;
};

}  // namespace system_test
