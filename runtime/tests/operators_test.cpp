// The operator services through the real kernel: every kind pair of each operator, the
// cleared results, 32-bit wrapping, comparisons, logic and the assignment forms.
#include <cmath>
#include <limits>

#include "yubtest/util_calls.h"

namespace runtime_test {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
const double kNaN = std::nan("");

using OperatorTest = RuntimeHost;

// Each row names a service, its arguments and the shown text expected back, where "refused" and
// "cleared" are the outcomes rather than values. The rows fix the kind rules: int with int stays
// int and wraps at 32 bits, any real operand makes the result real, and a text on either side of
// add turns the other side into text.
TEST_F(OperatorTest, ArithmeticOverKindPairs) {
  // An object argument, so that a refusal is checked for a kind other than none, text or number.
  YUB_X object = newObject();
  // Worked wraps: 2147483647 + 1 gives -2147483648, and 65536 * 65536 is 2^32, which is 0 in 32
  // bits. Repeating "ab" (32 << 20) + 1 times is 67108866 bytes, two past 64 MiB. Repeating it
  // 2000000000 times needs 4000000000 bytes, more than an int32 holds.
  runTable({
      // counts and kinds refused first
      {"Util::add", {I(1)}, "refused"},
      {"Util::add", {I(1), I(2), I(3)}, "refused"},
      {"Util::add", {N(), N()}, "refused"},
      {"Util::add", {object, I(1)}, "refused"},
      {"Util::sub", {S("a"), S("b")}, "refused"},
      {"Util::sub", {I(1), N()}, "refused"},
      {"Util::mul", {S("ab"), R(2.0)}, "refused"},
      {"Util::mul", {S("ab"), S("ab")}, "refused"},
      {"Util::div", {S("a"), I(1)}, "refused"},
      {"Util::mod", {R(7.0), I(2)}, "refused"},
      {"Util::mod", {I(7), R(2.0)}, "refused"},
      {"Util::pow", {S("2"), I(2)}, "refused"},
      {"Util::min", {S("a"), I(1)}, "refused"},
      {"Util::max", {I(1), N()}, "refused"},
      // add: ints, numbers, texts
      {"Util::add", {I(2), I(3)}, "5"},
      {"Util::add", {I(kMax), I(1)}, "-2147483648"},
      {"Util::add", {I(2), R(1.5)}, "3.5"},
      {"Util::add", {R(0.5), R(0.25)}, "0.75"},
      {"Util::add", {S("ab"), S("cd")}, "'abcd'"},
      {"Util::add", {S("x"), I(2)}, "'x2'"},
      {"Util::add", {R(1.5), S("x")}, "'1.5000x'"},
      {"Util::add", {S("v="), R(1e6)}, "'v=1.000000e+006'"},
      // sub, mul
      {"Util::sub", {I(5), I(7)}, "-2"},
      {"Util::sub", {I(kMin), I(1)}, "2147483647"},
      {"Util::sub", {R(1.5), I(1)}, "0.5"},
      {"Util::mul", {I(-3), I(4)}, "-12"},
      {"Util::mul", {I(65536), I(65536)}, "0"},
      {"Util::mul", {I(2), R(1.5)}, "3.0"},
      {"Util::mul", {S("ab"), I(3)}, "'ababab'"},
      {"Util::mul", {I(3), S("ab")}, "'ababab'"},
      {"Util::mul", {I(0), S("ab")}, "''"},
      {"Util::mul", {S("ab"), I(-1)}, "''"},
      // a repeated text too long to hold answers 0 and leaves the result
      {"Util::mul", {S("ab"), I(2000000000)}, "refused"},
      {"Util::mul", {S("ab"), I((32 << 20) + 1)}, "refused"},  // beyond 64 MiB
      // div and mod: truncation, zero divisors clear, INT_MIN by -1 wraps
      {"Util::div", {I(7), I(2)}, "3"},
      {"Util::div", {I(-7), I(2)}, "-3"},
      {"Util::div", {I(7), I(0)}, "cleared"},
      {"Util::div", {I(7), I(-1)}, "-7"},
      {"Util::div", {I(-7), I(-1)}, "7"},
      {"Util::div", {I(kMin + 1), I(-1)}, "2147483647"},
      {"Util::div", {I(kMin), I(-1)}, "-2147483648"},
      {"Util::div", {R(7.0), I(2)}, "3.5"},
      {"Util::div", {I(1), R(0.0)}, "cleared"},
      {"Util::div", {R(1.0), R(-0.0)}, "cleared"},
      {"Util::mod", {I(-7), I(2)}, "-1"},
      {"Util::mod", {I(7), I(-2)}, "1"},
      {"Util::mod", {I(7), I(0)}, "cleared"},
      {"Util::mod", {I(7), I(-1)}, "0"},
      {"Util::mod", {I(kMin), I(-1)}, "0"},
      // pow: ints wrap and never loop per unit of the exponent; a zero base or exponent gives 0
      {"Util::pow", {I(2), I(10)}, "1024"},
      {"Util::pow", {I(5), I(0)}, "0"},
      {"Util::pow", {I(0), I(5)}, "0"},
      {"Util::pow", {I(2), I(-1)}, "cleared"},
      {"Util::pow", {I(2), I(32)}, "0"},
      {"Util::pow", {I(3), I(40)}, "689956897"},
      {"Util::pow", {I(-2), I(31)}, "-2147483648"},
      {"Util::pow", {I(3), I(kMax)}, "-1431655765"},
      {"Util::pow", {R(2.0), R(0.5)}, "1.4142135623730951"},
      {"Util::pow", {R(2.0), I(-1)}, "cleared"},
      {"Util::pow", {I(2), R(-1.0)}, "cleared"},
      {"Util::pow", {R(0.0), I(0)}, "1.0"},
      // min and max
      {"Util::min", {I(3), I(5)}, "3"},
      {"Util::max", {I(3), I(5)}, "5"},
      {"Util::min", {I(3), R(2.5)}, "2.5"},
      {"Util::max", {I(3), R(2.5)}, "3.0"},
  });
}

// Negating or taking the absolute value of kMin wraps back to kMin, since +2147483648 has no int32
// form. The results of "and" and "or" are always ints, even for real operands, while "not" keeps
// the real kind. Either operand of "and" being zero, or of "or" being nonzero, settles the answer,
// so a text beside it is not refused. A NaN counts as true.
TEST_F(OperatorTest, SignsAndLogic) {
  runTable({
      {"Util::negative", {S("x")}, "refused"},
      {"Util::abs", {N()}, "refused"},
      {"Util::not", {S("x")}, "refused"},
      {"Util::and", {S("x"), I(1)}, "refused"},
      {"Util::and", {N(), N()}, "refused"},
      {"Util::or", {S("x"), I(0)}, "refused"},
      {"Util::negative", {I(5)}, "-5"},
      {"Util::negative", {I(kMin)}, "-2147483648"},
      {"Util::negative", {R(2.5)}, "-2.5"},
      {"Util::abs", {I(-5)}, "5"},
      {"Util::abs", {I(kMin)}, "-2147483648"},
      {"Util::abs", {R(-2.5)}, "2.5"},
      {"Util::not", {I(0)}, "1"},
      {"Util::not", {I(7)}, "0"},
      {"Util::not", {R(0.0)}, "1.0"},
      {"Util::not", {R(2.5)}, "0.0"},
      {"Util::not", {R(kNaN)}, "0.0"},
      {"Util::and", {I(0), S("x")}, "0"},
      {"Util::and", {S("x"), I(0)}, "0"},
      {"Util::and", {I(1), R(2.5)}, "1"},
      {"Util::and", {I(1), R(kNaN)}, "1"},
      {"Util::and", {R(0.0), I(1)}, "0"},
      {"Util::or", {I(1), S("x")}, "1"},
      {"Util::or", {S("x"), I(1)}, "1"},
      {"Util::or", {I(0), R(0.0)}, "0"},
      {"Util::or", {R(kNaN), I(0)}, "1"},
  });
}

// Ints and reals compare by value, while a text against a number is unequal rather than refused.
// Two nones, or an object with itself, are never equal. The ordering operators refuse texts, but
// "compare" accepts them.
TEST_F(OperatorTest, Comparisons) {
  // Passing the same object twice shows that identity alone does not make "==" answer 1.
  YUB_X object = newObject();
  runTable({
      {"Util::==", {I(1)}, "refused"},
      {"Util::<", {S("a"), S("b")}, "refused"},
      {"Util::>=", {N(), I(1)}, "refused"},
      {"Util::compare", {S("a"), I(1)}, "refused"},
      {"Util::compare", {N(), N()}, "refused"},
      {"Util::==", {I(1), I(1)}, "1"},
      {"Util::==", {I(1), R(1.0)}, "1"},
      {"Util::==", {I(1), I(2)}, "0"},
      {"Util::==", {S("a"), S("a")}, "1"},
      {"Util::==", {S("a"), S("A")}, "0"},
      {"Util::==", {S("1"), I(1)}, "0"},
      {"Util::==", {N(), N()}, "0"},
      {"Util::==", {object, object}, "0"},
      {"Util::==", {R(kNaN), R(kNaN)}, "0"},
      {"Util::!=", {S("a"), S("A")}, "1"},
      {"Util::!=", {object, object}, "1"},
      {"Util::!=", {N(), N()}, "1"},
      {"Util::!=", {I(2), R(2.0)}, "0"},
      {"Util::<", {I(1), I(2)}, "1"},
      {"Util::<", {I(2), I(1)}, "0"},
      {"Util::<", {I(1), R(1.5)}, "1"},
      {"Util::<", {R(kNaN), I(1)}, "0"},
      {"Util::<=", {I(2), I(2)}, "1"},
      {"Util::>", {I(3), R(2.5)}, "1"},
      {"Util::>=", {R(2.0), I(3)}, "0"},
      {"Util::compare", {I(1), I(2)}, "-1"},
      {"Util::compare", {I(kMin), I(kMax)}, "-1"},
      {"Util::compare", {R(2.5), I(1)}, "1"},
      {"Util::compare", {R(kNaN), I(1)}, "0"},
      {"Util::compare", {S("ab"), S("abc")}, "-1"},
      {"Util::compare", {S("b"), S("abc")}, "1"},
      {"Util::compare", {S("a"), S("a")}, "0"},
      {"Util::compare", {S("\x80"), S("a")}, "1"},
  });
}

// The record wants no result: an operator whose only effect is its result answers 1
// without looking at its arguments.
TEST_F(OperatorTest, NoResultWantedAnswersAtOnce) {
  // A none with a text is a pair these operators refuse when a result is wanted, so an answer of 1
  // here shows the arguments were never checked.
  YUB_X a = N(), b = S("x");
  for (const char* name : {"Util::add", "Util::div", "Util::==", "Util::compare", "Util::and"}) {
    SCOPED_TRACE(name);
    // A null result record is what marks that no result is wanted.
    EXPECT_EQ(call(name, nullptr, {&a, &b}), 1);
  }
  // Even a zero divisor answers 1 with no result wanted, and the plain operator leaves its first
  // argument at 6. Only the compound forms write a target.
  YUB_X six(6), zero(0);
  EXPECT_EQ(call("Util::div", nullptr, {&six, &zero}), 1);
  EXPECT_EQ(show(six), "6");
}

// (service, target, operand, expected answer, expected target)
struct TargetCase {
  const char* name;
  // The target that the service writes. It is copied out of the const table for each case before
  // it is written.
  YUB_X target;
  YUB_X operand;
  // The call's answer: 1 when the service accepts, 0 when it refuses.
  uint8_t answer;
  const char* expect;
};

// A refused compound form answers 0. A none target stays none, while a zero divisor leaves the
// target shown as "none". Worked values: 2147483647 * 2 = 4294967294 wraps to -2, and 6 / 4
// truncates to 1.
TEST_F(OperatorTest, CompoundAssignmentsWriteTheirTarget) {
  const TargetCase cases[] = {
      {"Util::+=", I(6), I(1), 1, "7"},
      {"Util::+=", S("ab"), S("cd"), 1, "'abcd'"},
      {"Util::+=", S("n="), I(3), 1, "'n=3'"},
      {"Util::+=", N(), I(1), 0, "none"},
      {"Util::-=", R(1.5), I(1), 1, "0.5"},
      {"Util::*=", S("ab"), I(2), 1, "'abab'"},
      {"Util::*=", I(kMax), I(2), 1, "-2"},
      {"Util::/=", I(6), I(4), 1, "1"},
      {"Util::/=", I(6), I(0), 0, "none"},
      {"Util::/=", R(6.0), R(0.0), 0, "none"},
  };
  // Taking each case by value lets the target be passed as a non-const pointer without touching
  // the table.
  for (TargetCase c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + show(c.target) + ", " + show(c.operand));
    // The target is passed first and the operand second, the reverse of "Util::=" below.
    EXPECT_EQ(call(c.name, nullptr, {&c.target, &c.operand}), c.answer);
    EXPECT_EQ(show(c.target), c.expect);
  }

  // "Util::=" takes the value first and the target second.
  YUB_X value(5), target("old");
  EXPECT_EQ(call("Util::=", nullptr, {&value, &target}), 1);
  EXPECT_EQ(show(target), "5");
  // The source still shows 5 after the assignment, so "=" leaves its value argument as it was.
  EXPECT_EQ(show(value), "5");
  YUB_X text("t");
  // Assigning a text to a target that holds an int replaces its kind as well as its value.
  EXPECT_EQ(call("Util::=", nullptr, {&text, &target}), 1);
  EXPECT_EQ(show(target), "'t'");
}

// ++ on kMax wraps to kMin, and -- on kMin wraps to kMax. A text or none target is refused and
// left unchanged.
TEST_F(OperatorTest, IncrementDecrementAndSwap) {
  const TargetCase cases[] = {
      {"Util::++", I(kMax), N(), 1, "-2147483648"},
      {"Util::++", R(1.5), N(), 1, "2.5"},
      {"Util::++", S("s"), N(), 0, "'s'"},
      {"Util::--", I(kMin), N(), 1, "2147483647"},
      {"Util::--", R(0.5), N(), 1, "-0.5"},
      {"Util::--", N(), N(), 0, "none"},
  };
  for (TargetCase c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + show(c.target));
    // Only the target is passed, because these forms take a single argument.
    EXPECT_EQ(call(c.name, nullptr, {&c.target}), c.answer);
    EXPECT_EQ(show(c.target), c.expect);
  }

  YUB_X a(1), b("b");
  // Swap exchanges kinds as well as values: an int and a text trade places.
  EXPECT_EQ(call("Util::swap", nullptr, {&a, &b}), 1);
  EXPECT_EQ(show(a), "'b'");
  EXPECT_EQ(show(b), "1");
  // With one argument, swap answers 0.
  EXPECT_EQ(call("Util::swap", nullptr, {&a}), 0);
}

// A handler that refuses everything, to stand in for a replaced service.
uint8_t refuseAll(YUB_IEntry*, YUB_CallRecord*) noexcept { return 0; }
// When a result is wanted, the answer is whatever setString gives back. With no result record, it
// answers 1 at once, following the rule for operators whose only effect is their result.
uint8_t textT(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return r->result ? r->result->setString("T") : 1;
}

// The compound forms call the arithmetic directly; the number text of a concatenation
// comes from "Util::toString" through the kernel, replaced or not.
TEST_F(OperatorTest, ReplacedServicesAndTheOperators) {
  YUB_X name("Util::add"), handler;
  handler.setMethod(&refuseAll);
  // Util::injectAPI replaces the service of that name in the kernel. The kernel is freed after
  // each test, so the replacement ends with this test.
  ASSERT_EQ(call("Util::injectAPI", nullptr, {&name, &handler}), 1);
  // Calling by name now reaches refuseAll.
  EXPECT_EQ(run("Util::add", {I(1), I(2)}), "refused");
  YUB_X target(1), one(1);
  // Adding to the target still gives 2, because += does not go through the kernel's "Util::add"
  // entry.
  EXPECT_EQ(call("Util::+=", nullptr, {&target, &one}), 1);
  EXPECT_EQ(show(target), "2");

  YUB_X toString("Util::toString");
  handler.setMethod(&textT);
  // The handler object is reused, now holding textT.
  ASSERT_EQ(call("Util::injectAPI", nullptr, {&toString, &handler}), 1);
  YUB_X text("x"), two(2);
  EXPECT_EQ(call("Util::+=", nullptr, {&text, &two}), 1);
  // The int 2 is turned into text by the replaced toString, so the concatenation gives 'xT' where
  // it would have given 'x2'.
  EXPECT_EQ(show(text), "'xT'");
}

}  // namespace
}  // namespace runtime_test
