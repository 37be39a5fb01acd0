// What the page window tests share: one real runtime for the whole test program with the
// script engine, the data store and the SCADA module mounted, calls with argument values,
// and page files in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/value.h"
#include "yubtest/named_calls.h"

namespace pw_test {

// The runtime's entry; null before the environment is set up.
YUB_IEntry* kernel();

// Sends name to target with the values as arguments.
uint8_t call(YUB_IEntry* target, const char* name, YUB_X* result, std::vector<YUB_X*> args = {});

// The int an int value holds, the text a string value holds: the shared readers
// (yubtest/named_calls.h).
using runtime_test::intOf;
using runtime_test::textOf;

// The member of an object value ("get"), "<none>" when absent or not a text.
std::string memberText(const YUB_X& object, const char* name);
int32_t memberInt(const YUB_X& object, const char* name);
bool hasMember(const YUB_X& object, const char* name);

// A new empty object made by the runtime.
YUB_X newObject();

// A page file: the script, then a design section whose LDL block holds `ldl` (lines
// separated by "\n", fields by TAB).
std::string pageText(const std::string& script, const std::string& ldl);

}  // namespace pw_test
