// The runtime's own operators evaluated by the instruction loop: every pair of operand kinds
// gives exactly what the bound handler gives, and the loop only does so for calls bound to
// the runtime's own handler.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "run_host.h"
#include "yubtest/named_calls.h"

namespace script::test {
namespace {

class OperatorPaths : public RunHost {
public:
  // The variables object of one run: $a, $b and the result's prior content $r.
  YUB_X variables(const YUB_X& a, const YUB_X& b, const YUB_X& r) {
    YUB_X vars = newObject();
    setMember(vars, "$a", a);
    setMember(vars, "$b", b);
    setMember(vars, "$r", r);
    return vars;
  }
  void setMember(YUB_X& object, const char* name, const YUB_X& value) {
    YUB_X key(name), copy(value);
    call(object.getObject(), "set", nullptr, {&key, &copy});
  }
};

// Values print as every test program prints them, an int 1 and a real 1.0 apart.
using runtime_test::show;

std::vector<YUB_X> operandValues() {
  std::vector<YUB_X> values;
  for (int32_t i : {0, 1, -1, 7, -7, 3, INT_MIN, INT_MAX}) values.emplace_back(i);
  for (double d : {0.0, 2.5, -1.0, 1e300}) values.emplace_back(d);
  values.emplace_back("12");
  values.emplace_back("");
  values.emplace_back();  // none
  return values;
}

TEST_F(OperatorPaths, NumberEdgeCasesGiveWhatTheHandlersGive) {
  // kCompound: the compound assignment `$a op= $b`, read back from $a; kBranch: the
  // operator's result tested by an `if`, $r 1 when it is a true condition.
  enum : int { kAssign = 0, kOne = 1, kTwo = 2, kCompound = 3, kBranch1 = 4, kBranch2 = 5 };
  struct Operator {
    const char* script;
    const char* name;
    int operands;  // kOne: $a only; kAssign: the assignment, $a into $r
  };
  const Operator operators[] = {
      {"$r = $a + $b;", "Util::add", 2},   {"$r = $a - $b;", "Util::sub", 2},
      {"$r = $a * $b;", "Util::mul", 2},   {"$r = $a / $b;", "Util::div", 2},
      {"$r = $a % $b;", "Util::mod", 2},   {"$r = $a == $b;", "Util::==", 2},
      {"$r = $a != $b;", "Util::!=", 2},   {"$r = $a < $b;", "Util::<", 2},
      {"$r = $a <= $b;", "Util::<=", 2},   {"$r = $a > $b;", "Util::>", 2},
      {"$r = $a >= $b;", "Util::>=", 2},   {"$r = -$a;", "Util::negative", 1},
      {"$r = $a;", "Util::=", 0},          {"$r = $a && $b;", "Util::and", 2},
      {"$r = $a || $b;", "Util::or", 2},    {"$r = !$a;", "Util::not", 1},
      {"$a += $b;", "Util::+=", kCompound}, {"$a -= $b;", "Util::-=", kCompound},
      {"$a *= $b;", "Util::*=", kCompound}, {"$a /= $b;", "Util::/=", kCompound},
      {"if ($a && $b) { $r = 1; } else { $r = 0; }", "Util::and", kBranch2},
      {"if ($a || $b) { $r = 1; } else { $r = 0; }", "Util::or", kBranch2},
      {"if (!$a) { $r = 1; } else { $r = 0; }", "Util::not", kBranch1},
      {"$r = 0; while ($a && $b) { $r = 1; $a = 0; }", "Util::and", kBranch2},
      {"$r = 0; while (!$a) { $r = 1; $a = 1; }", "Util::not", kBranch1},
  };
  std::vector<YUB_X> values = operandValues();
  values.push_back(newObject());
  const YUB_X priors[] = {YUB_X(), YUB_X("old text")};
  for (const Operator& op : operators) {
    SCOPED_TRACE(op.script);
    auto* runner = new MyScriptRunner();
    YUB_X source(op.script), loaded;
    ASSERT_EQ(call(runner, "loadScript", &loaded, {&source}), 1);
    ASSERT_EQ(intOf(loaded), 1);
    for (const YUB_X& a : values)
      for (const YUB_X& b : values)
        for (const YUB_X& prior : priors) {
          const bool one = op.operands == kOne || op.operands == kBranch1;
          if ((op.operands == kAssign || one) && &b != &values.front()) continue;
          // A two-operand row's answer goes straight into $r unless $r owns something.
          if (op.operands != kAssign && op.operands != kTwo && &prior != &priors[0]) continue;
          SCOPED_TRACE("a " + show(a) + ", b " + show(b) + ", r " + show(prior));
          YUB_X vars = variables(a, b, prior);
          EXPECT_EQ(call(runner, "run", nullptr, {&vars}), 1);
          // The handler itself, on copies. An operator's result goes to a fresh temporary
          // that is then assigned to $r; the assignment writes into $r itself.
          YUB_X ca(a), cb(b), expected;
          if (op.operands == kAssign) expected = prior;
          if (op.operands == kAssign) {
            objmodel::sendRuntime(op.name, nullptr, {&ca, &expected});
          } else if (one) {
            objmodel::sendRuntime(op.name, &expected, {&ca});
          } else if (op.operands == kCompound) {
            objmodel::sendRuntime(op.name, nullptr, {&ca, &cb});
            EXPECT_EQ(show(member(vars, "$a")), show(ca));
            continue;
          } else {
            objmodel::sendRuntime(op.name, &expected, {&ca, &cb});
          }
          if (op.operands == kBranch1 || op.operands == kBranch2) {
            // A condition is true when it reads as a non-zero int; a refusal leaves none.
            int32_t n = 0;
            expected = YUB_X(expected.getInt(n) && n != 0 ? 1 : 0);
          }
          EXPECT_EQ(show(member(vars, "$r")), show(expected));
        }
    destroy(runner);
  }
}

// ++ and -- change their operand in place, as their handlers do.
TEST_F(OperatorPaths, IncrementAndDecrementWrap) {
  struct Case {
    YUB_X start;
    const char* script;
    const char* after;
  };
  const Case cases[] = {
      {YUB_X(INT_MAX), "$a++;", "-2147483648"}, {YUB_X(INT_MIN), "$a--;", "2147483647"},
      {YUB_X(1.5), "$a++;", "2.5"},        {YUB_X("x"), "$a++;", "'x'"},
      {YUB_X(), "$a--;", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto* runner = new MyScriptRunner();
    YUB_X vars = variables(c.start, YUB_X(), YUB_X());
    run(*runner, c.script, &vars);
    EXPECT_EQ(show(member(vars, "$a")), c.after);
    destroy(runner);
  }
}

// Counts its calls and answers 42 for every addition.
int g_injectedCalls = 0;
uint8_t injectedAdd(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  ++g_injectedCalls;
  if (r->result) r->result->setInt(42);
  return 1;
}

void injectAdd() {
  YUB_X name("Util::add"), handler;
  handler.setMethod(&injectedAdd);
  ASSERT_EQ(objmodel::sendRuntime("Util::injectAPI", nullptr, {&name, &handler}), 1);
}

// A replacement made before the script is compiled is bound and called for numbers too.
TEST_F(OperatorPaths, AdditionReplacedBeforeTheLinkIsCalled) {
  g_injectedCalls = 0;
  injectAdd();
  EXPECT_EQ(runText("$x = 1 + 2; printLn $x;"), "42\n");
  EXPECT_EQ(g_injectedCalls, 1);
}

// A replacement made after the link is not seen by calls bound before it.
TEST_F(OperatorPaths, AdditionReplacedAfterTheLinkIsNotSeen) {
  g_injectedCalls = 0;
  auto* runner = new MyScriptRunner();
  YUB_X source("$x = 1 + 2; printLn $x;"), loaded;
  ASSERT_EQ(call(runner, "loadScript", &loaded, {&source}), 1);
  injectAdd();
  StdoutCapture out;
  EXPECT_EQ(call(runner, "run", nullptr), 1);
  EXPECT_EQ(out.text(), "3\n");
  EXPECT_EQ(g_injectedCalls, 0);
  destroy(runner);
}

}  // namespace
}  // namespace script::test
