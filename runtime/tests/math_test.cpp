// Rounding, the wrapped integer products, the real functions and the type tests through
// the real kernel.
#include <cmath>
#include <limits>

#include "yubtest/util_calls.h"

namespace runtime_test {
namespace {

// The int32 bounds, used as arguments to factorial, permutation and combination and in the last
// isInf row.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// A quiet NaN for the rounding, isZero and isNaN rows.
const double kNaN = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();

using MathTest = RuntimeHost;

// Rounding goes half away from zero (2.5 gives 3, -2.5 gives -3), and any result outside int32
// comes back as kMin. That includes NaN and 3e9, and also 2147483647.5, which rounds to
// 2147483648, one past kMax.
TEST_F(MathTest, RoundingAndIntegerProducts) {
  // Products wrap at 32 bits: 13! = 6227020800, less 4294967296, is 1932053504, and 34! holds 2 to
  // the power 17+8+4+2+1 = 32, so it wraps to 0. C(20, 10) = 117 fits the wrapped 20·19·…·11 =
  // 427674624 divided by 10! = 3628800 and truncated. C(40, 34) is cleared because 34! wraps to 0.
  runTable({
      {"Util::ceil", {I(2)}, "refused"},
      {"Util::round", {I(2)}, "refused"},
      {"Util::factorial", {R(2.0)}, "refused"},
      {"Util::P", {I(5), R(2.0)}, "refused"},
      {"Util::C", {I(5)}, "refused"},
      {"Util::ceil", {R(2.1)}, "3.0"},
      {"Util::floor", {R(-2.1)}, "-3.0"},
      {"Util::round", {R(2.5)}, "3"},
      {"Util::round", {R(-2.5)}, "-3"},
      {"Util::round", {R(2.4)}, "2"},
      {"Util::round", {R(-2147483648.4)}, "-2147483648"},
      {"Util::round", {R(2147483647.5)}, "-2147483648"},
      {"Util::round", {R(3e9)}, "-2147483648"},
      {"Util::round", {R(kNaN)}, "-2147483648"},
      // factorial: 0 for 0; wraps; 34 and more hold 2^32 and give 0 at once
      {"Util::factorial", {I(5)}, "120"},
      {"Util::F", {I(0)}, "0"},
      {"Util::factorial", {I(-3)}, "-6"},
      {"Util::factorial", {I(13)}, "1932053504"},
      {"Util::factorial", {I(34)}, "0"},
      {"Util::F", {I(kMax)}, "0"},
      {"Util::F", {I(kMin)}, "0"},
      // permutations
      {"Util::permutation", {I(5), I(2)}, "20"},
      {"Util::P", {I(5), I(0)}, "0"},
      {"Util::P", {I(5), I(-1)}, "0"},
      {"Util::P", {I(0), I(0)}, "cleared"},
      {"Util::P", {I(2), I(5)}, "cleared"},
      {"Util::P", {I(kMax), I(kMax)}, "0"},
      // combinations: the wrapped products divided; a k! that wraps to 0 is out of range
      {"Util::combination", {I(5), I(2)}, "10"},
      {"Util::C", {I(5), I(0)}, "0"},
      {"Util::C", {I(5), I(5)}, "1"},
      {"Util::C", {I(2), I(5)}, "cleared"},
      {"Util::C", {I(0), I(0)}, "cleared"},
      {"Util::C", {I(20), I(10)}, "117"},
      {"Util::C", {I(40), I(34)}, "cleared"},
      {"Util::C", {I(kMax), I(kMax - 1)}, "cleared"},
  });
}

// The expected values of expm1, log1p and cbrt are those of exp(x) - 1, log(1 + x) and a real
// power of 1/3. So 1e-10 loses digits to cancellation, 1e-20 vanishes when added to 1, and a
// negative base gives NaN.
TEST_F(MathTest, RealFunctions) {
  // A text argument, a missing second argument and a real exponent for ldexp are refused. Ints are
  // accepted wherever reals are taken, so exp reads I(0) as 0.0.
  runTable({
      {"Util::exp", {S("1")}, "refused"},
      {"Util::atan2", {I(1)}, "refused"},
      {"Util::ldexp", {R(1.0), R(2.0)}, "refused"},
      {"Util::exp", {I(0)}, "1.0"},
      {"Util::exp", {I(1)}, "2.718281828459045"},
      {"Util::expm1", {R(1e-10)}, "1.000000082740371e-10"},
      {"Util::log", {I(1)}, "0.0"},
      {"Util::log10", {I(1000)}, "3.0"},
      {"Util::log1p", {R(1e-20)}, "0.0"},
      {"Util::sqrt", {I(4)}, "2.0"},
      {"Util::sqrt", {R(-1.0)}, "cleared"},
      {"Util::cbrt", {I(8)}, "2.0"},
      {"Util::cbrt", {I(-8)}, "nan"},
      {"Util::ldexp", {R(0.75), I(3)}, "6.0"},
      {"Util::atan2", {I(1), I(-1)}, "2.356194490192345"},
      {"Util::hypot", {I(3), I(4)}, "5.0"},
      {"Util::cos", {I(0)}, "1.0"},
      {"Util::tanh", {I(0)}, "0.0"},
      // the six-term series, not the C library's lgamma
      {"Util::lgamma", {I(1)}, "-4.171596401647548e-11"},
      {"Util::lgamma", {R(0.5)}, "0.5723649429058018"},
      {"Util::gamma", {I(5)}, "23.999999996034877"},
      {"Util::gamma", {I(0)}, "inf"},
  });

  // frexp splits 8.0 as 0.5 × 2^4: the mantissa becomes the result, and the exponent is written
  // into the second argument, replacing its text.
  YUB_X x(8.0), exponent("old"), mantissa;
  EXPECT_EQ(call("Util::frexp", &mantissa, {&x, &exponent}), 1);
  EXPECT_EQ(show(mantissa), "0.5");
  EXPECT_EQ(show(exponent), "4");
  // With no result asked for, the second argument keeps its old text, so the exponent is written
  // only when there is a result.
  YUB_X untouched("old");
  EXPECT_EQ(call("Util::frexp", nullptr, {&x, &untouched}), 1);
  EXPECT_EQ(show(untouched), "'old'");
}

// Type tests go by the value's kind, not its worth: R(3.0) is no int and S("1") is no number.
// isNULL holds for a null object, a null method and a null ref, but not for an empty container or
// 0. isEmpty refuses a null object and holds for an empty text or an empty container.
TEST_F(MathTest, TypeTests) {
  YUB_X empty = newObject();
  YUB_X full = newObject();
  YUB_X one(1);
  // full holds one element, so isEmpty can tell it from the empty container.
  ASSERT_EQ(objmodel::sendCall(full.getObject(), "add", nullptr, {&one}), 1);
  YUB_X nullObject, method, nullMethod, nullRef;
  nullObject.setObject(nullptr);
  // A capture-free lambda serves as the method value; the rows test only its kind.
  method.setMethod([](YUB_IEntry*, YUB_CallRecord*) noexcept -> uint8_t { return 1; });
  nullMethod.setMethod(nullptr);
  nullRef.setRef(nullptr);

  runTable({
      {"Util::isPositive", {S("1")}, "refused"},
      {"Util::isNaN", {N()}, "refused"},
      {"Util::isEmpty", {nullObject}, "refused"},
      {"Util::isInt", {}, "refused"},
      {"Util::isNone", {N()}, "1"},
      {"Util::isNone", {I(0)}, "0"},
      {"Util::isNumber", {R(1.5)}, "1"},
      {"Util::isNumber", {S("1")}, "0"},
      {"Util::isInt", {I(3)}, "1"},
      {"Util::isInt", {R(3.0)}, "0"},
      {"Util::isReal", {R(3.0)}, "1"},
      {"Util::isString", {S("")}, "1"},
      {"Util::isMethod", {method}, "1"},
      {"Util::isObject", {nullObject}, "1"},
      {"Util::isObject", {empty}, "1"},
      {"Util::isNULL", {nullObject}, "1"},
      {"Util::isNULL", {nullMethod}, "1"},
      {"Util::isNULL", {nullRef}, "1"},
      {"Util::isNULL", {empty}, "0"},
      {"Util::isNULL", {I(0)}, "0"},
      {"Util::isEmpty", {S("")}, "1"},
      {"Util::isEmpty", {S("x")}, "0"},
      {"Util::isEmpty", {I(0)}, "0"},
      {"Util::isEmpty", {empty}, "1"},
      {"Util::isEmpty", {full}, "0"},
      {"Util::isPositive", {R(0.5)}, "1"},
      {"Util::isPositive", {I(0)}, "0"},
      {"Util::isNegtive", {I(-1)}, "1"},
      {"Util::isZero", {R(-0.0)}, "1"},
      {"Util::isZero", {R(kNaN)}, "0"},
      {"Util::isNaN", {R(kNaN)}, "1"},
      {"Util::isNaN", {I(3)}, "0"},
      {"Util::isInf", {R(kNaN)}, "1"},
      {"Util::isInf", {R(-kInf)}, "1"},
      {"Util::isInf", {R(1e308)}, "0"},
      {"Util::isInf", {I(kMax)}, "0"},
  });
}

}  // namespace
}  // namespace runtime_test
