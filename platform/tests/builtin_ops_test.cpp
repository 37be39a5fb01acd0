// The per-process record of the runtime's own operator handlers.
#include "platform/builtin_ops.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::BuiltinOperator;

void handlerA() {}
void handlerB() {}

// Turns a function pointer into the `const void*` key that the record, lookup and forget functions
// take.
const void* address(void (*f)()) { return reinterpret_cast<const void*>(f); }

TEST(BuiltinOperators, NamesRecordsAndForgets) {
  struct Named {
    const char* name;
    BuiltinOperator op;
  };
  // Lookup is exact and case-sensitive: null, empty, a lower-case "util::" prefix or a trailing
  // character ("addx") all give None. Both word forms ("add", "and") and symbol forms ("+=", ">=")
  // are recognised, while "Util::%=" is expected to give None.
  const Named names[] = {
      {nullptr, BuiltinOperator::None},          {"", BuiltinOperator::None},
      {"Util::addx", BuiltinOperator::None},     {"util::add", BuiltinOperator::None},
      {"Util::+=", BuiltinOperator::AddAssign},  {"Util::add", BuiltinOperator::Add},
      {"Util::and", BuiltinOperator::And},       {"Util::not", BuiltinOperator::Not},
      {"Util::/=", BuiltinOperator::DivAssign},  {"Util::%=", BuiltinOperator::None},
      {"Util::=", BuiltinOperator::Assign},      {"Util::>=", BuiltinOperator::GreaterEqual},
      {"Util::negative", BuiltinOperator::Negative}, {"Util::--", BuiltinOperator::Decrement},
  };
  // Streaming a null `const char*` is undefined, so a null name is printed as "(null)" in the
  // failure message.
  for (const Named& n : names)
    EXPECT_EQ(platform::builtinOperatorNamed(n.name), n.op) << (n.name ? n.name : "(null)");

  // Nothing unrecorded is an operator; a record can be replaced and forgotten.
  EXPECT_EQ(platform::builtinOperatorOf(nullptr), BuiltinOperator::None);
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerA)), BuiltinOperator::None);
  platform::recordBuiltinOperator(BuiltinOperator::None, address(&handlerA));  // refused
  platform::recordBuiltinOperator(BuiltinOperator::Count, address(&handlerA));  // refused
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerA)), BuiltinOperator::None);
  platform::recordBuiltinOperator(BuiltinOperator::Mod, address(&handlerA));
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerA)), BuiltinOperator::Mod);
  // Recording Mod again with handlerB displaces handlerA: each operator holds one handler, so the
  // earlier address maps back to None.
  platform::recordBuiltinOperator(BuiltinOperator::Mod, address(&handlerB));
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerA)), BuiltinOperator::None);
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerB)), BuiltinOperator::Mod);
  platform::forgetBuiltinOperator(address(&handlerA));  // not recorded: nothing changes
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerB)), BuiltinOperator::Mod);
  platform::forgetBuiltinOperator(address(&handlerB));
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerB)), BuiltinOperator::None);

  // Increment, Negative and Not take one operand; Div, Assign and the compound AddAssign take two.
  EXPECT_EQ(platform::builtinOperandCount(BuiltinOperator::Increment), 1);
  EXPECT_EQ(platform::builtinOperandCount(BuiltinOperator::Negative), 1);
  EXPECT_EQ(platform::builtinOperandCount(BuiltinOperator::Div), 2);
  EXPECT_EQ(platform::builtinOperandCount(BuiltinOperator::Assign), 2);
  EXPECT_EQ(platform::builtinOperandCount(BuiltinOperator::Not), 1);
  EXPECT_EQ(platform::builtinOperandCount(BuiltinOperator::AddAssign), 2);
}



// The shared 32-bit arithmetic: every result wraps modulo 2^32, and the two quotients the
// machine cannot give (INT_MIN / -1, INT_MIN % -1) have their wrapped values.
TEST(BuiltinOperators, WrapArithmetic) {
  constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
  struct Case {
    const char* what;
    int32_t got, want;
  };
  // Each result is computed while the table is built, and `what` labels the case in the trace.
  // Worked values: 0x7FFFFFFF + 1 is 2^31, which wraps to INT32_MIN. 65536 * 65536 is 2^32, which
  // wraps to 0. kMax * 2 is 2^32 - 2, which wraps to -2.
  const Case cases[] = {
      {"7 + 5", platform::wrapAdd(7, 5), 12},
      {"max + 1", platform::wrapAdd(kMax, 1), kMin},
      {"min + -1", platform::wrapAdd(kMin, -1), kMax},
      {"3 - 10", platform::wrapSub(3, 10), -7},
      {"min - 1", platform::wrapSub(kMin, 1), kMax},
      {"max - -1", platform::wrapSub(kMax, -1), kMin},
      {"-6 * 7", platform::wrapMul(-6, 7), -42},
      {"65536 * 65536", platform::wrapMul(65536, 65536), 0},
      {"max * 2", platform::wrapMul(kMax, 2), -2},
      {"min * -1", platform::wrapMul(kMin, -1), kMin},
      {"-5", platform::wrapNeg(5), -5},
      {"-min", platform::wrapNeg(kMin), kMin},
      {"7 / 2", platform::wrapDiv(7, 2), 3},
      {"-7 / 2", platform::wrapDiv(-7, 2), -3},
      {"7 / -1", platform::wrapDiv(7, -1), -7},
      {"min / -1", platform::wrapDiv(kMin, -1), kMin},
      {"min / 1", platform::wrapDiv(kMin, 1), kMin},
      {"7 % 3", platform::wrapMod(7, 3), 1},
      {"-7 % 3", platform::wrapMod(-7, 3), -1},
      {"7 % -3", platform::wrapMod(7, -3), 1},
      {"min % -1", platform::wrapMod(kMin, -1), 0},
      {"min % max", platform::wrapMod(kMin, kMax), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.want);
  }
  // The static_assert requires wrapAdd to be evaluable at compile time, not only correct at run
  // time.
  static_assert(platform::wrapAdd(kMax, 1) == kMin, "usable in constant expressions");
}

}  // namespace
