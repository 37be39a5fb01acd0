// Helpers the object-model tests share: sending a method with values, filling containers,
// and the shared printers of values and containers.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "yubtest/named_calls.h"

namespace objmodel_test {

// Values and containers print as every test program prints them (yubtest/named_calls.h).
using runtime_test::show;
using runtime_test::tree;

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
