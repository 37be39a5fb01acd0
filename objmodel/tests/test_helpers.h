// Helpers the object-model tests share: sending a method with values, and a compact
// text of a value or a container's elements read back through named calls.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "yubtest/named_calls.h"

namespace objmodel_test {

// Values print as every test program prints them (yubtest/named_calls.h).
using runtime_test::show;

inline YUB_X I(int32_t v) { return YUB_X(v); }
inline YUB_X R(double v) { return YUB_X(v); }
inline YUB_X S(const char* v) { return YUB_X(v); }
inline YUB_X None() { return YUB_X(); }

// Sends name to target with copies of args; the result (if wanted) goes into *result.
inline uint8_t call(YUB_IEntry* target, const char* name, YUB_X* result,
                    std::vector<YUB_X> args = {}) {
  YUB_CallRecord record{};
  record.name = name;
  record.result = result;
  record.argc = static_cast<uint16_t>(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) record.argv[i] = &args[i];
  return target->entry(&record);
}

// The elements as "name:value" (nameless: "value"), space separated, read with
// "getSize" and "get"(index, name-out).
inline std::string dump(YUB_IEntry* container) {
  YUB_X size;
  int32_t n = 0;
  if (!call(container, "getSize", &size) || !size.getInt(n)) return "(no size)";
  std::string out;
  for (int32_t i = 0; i < n; ++i) {
    YUB_X index(i), name, value;
    YUB_CallRecord record{"get", &value, 2, {&index, &name}};
    if (container->entry(&record) != 1) return out + " (get failed)";
    if (!out.empty()) out += ' ';
    if (name.getCStr() && *name.getCStr()) out += std::string(name.getCStr()) + ":";
    out += show(value);
  }
  return out;
}

// An element list to start from: names ("" for nameless) with values.
struct Item {
  const char* name;
  YUB_X value;
};

// Fills a container through "set" (named) and "push" (nameless) only.
inline void fill(YUB_IEntry* container, const std::vector<Item>& items) {
  for (const Item& item : items) {
    if (*item.name) call(container, "set", nullptr, {S(item.name), item.value});
    else call(container, "push", nullptr, {item.value});
  }
}

}  // namespace objmodel_test
