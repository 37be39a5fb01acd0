// The per-process record of the runtime's own operator handlers.
#include "platform/builtin_ops.h"

#include <gtest/gtest.h>

namespace {

using platform::BuiltinOperator;

void handlerA() {}
void handlerB() {}

const void* address(void (*f)()) { return reinterpret_cast<const void*>(f); }

TEST(BuiltinOperators, NamesRecordsAndForgets) {
  struct Named {
    const char* name;
    BuiltinOperator op;
  };
  const Named names[] = {
      {nullptr, BuiltinOperator::None},          {"", BuiltinOperator::None},
      {"Util::addx", BuiltinOperator::None},     {"util::add", BuiltinOperator::None},
      {"Util::+=", BuiltinOperator::None},       {"Util::add", BuiltinOperator::Add},
      {"Util::=", BuiltinOperator::Assign},      {"Util::>=", BuiltinOperator::GreaterEqual},
      {"Util::negative", BuiltinOperator::Negative}, {"Util::--", BuiltinOperator::Decrement},
  };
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
  platform::recordBuiltinOperator(BuiltinOperator::Mod, address(&handlerB));
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerA)), BuiltinOperator::None);
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerB)), BuiltinOperator::Mod);
  platform::forgetBuiltinOperator(address(&handlerA));  // not recorded: nothing changes
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerB)), BuiltinOperator::Mod);
  platform::forgetBuiltinOperator(address(&handlerB));
  EXPECT_EQ(platform::builtinOperatorOf(address(&handlerB)), BuiltinOperator::None);

  EXPECT_EQ(platform::builtinOperandCount(BuiltinOperator::Increment), 1);
  EXPECT_EQ(platform::builtinOperandCount(BuiltinOperator::Negative), 1);
  EXPECT_EQ(platform::builtinOperandCount(BuiltinOperator::Div), 2);
  EXPECT_EQ(platform::builtinOperandCount(BuiltinOperator::Assign), 2);
}

}  // namespace
