// Constants, conversions, the text of values and formatted numbers, radix texts, angles
// and random numbers through the real kernel.
#include <cmath>
#include <limits>
#include <string>

#include "platform/crtrand.h"
#include "yubtest/util_calls.h"

namespace runtime_test {
namespace {

// kMin checks that toInt and toString keep the int32 minimum, and kInf feeds getUlp and the
// formatted infinity.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
const double kInf = std::numeric_limits<double>::infinity();

using NumberTest = RuntimeHost;

// An object that answers "toString" with a fixed text.
class Named final : public YUB_IEntry {
public:
  // Answers only a toString call that has a result to fill. Any other name, or a null result, is
  // answered 0; otherwise the answer is whatever setString returns.
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (std::string(r->name) != "toString" || r->result == nullptr) return 0;
    return r->result->setString("named");
  }
};

// toReal and toInt read a leading number after spaces and stop at the first other character, so "
// -2.5xyz" gives -2.5 and " -12ab" gives -12. Words such as inf, Infinity and nan read as 0.0.
TEST_F(NumberTest, ConstantsAndConversions) {
  // toInt rounds reals half away from zero and gives kMin for 1e10, but a text past the range
  // stops at kMax. The radix texts show the 32-bit pattern of a negative: -1 is ffffffff in hex,
  // 32 ones in binary and 37777777777 in octal, while toDec keeps the sign.
  runTable({
      {"Util::getE", {I(1)}, "refused"},
      {"Util::getUlp", {S("1")}, "refused"},
      {"Util::toReal", {N()}, "refused"},
      {"Util::toInt", {N()}, "refused"},
      {"Util::getE", {}, "2.718281828459045"},
      {"Util::getPI", {}, "3.141592653589793"},
      {"Util::getSqrt2", {}, "1.41421356"},
      {"Util::getMinReal", {}, "2.2250738585072014e-308"},
      {"Util::getMaxReal", {}, "1.7976931348623157e+308"},
      {"Util::getMinInt", {}, "-2147483648"},
      {"Util::getMaxInt", {}, "2147483647"},
      {"Util::getUlp", {R(1.0)}, "2.220446049250313e-16"},
      {"Util::getUlp", {I(1)}, "2.220446049250313e-16"},
      {"Util::getUlp", {R(1e20)}, "0.0"},
      {"Util::getUlp", {R(kInf)}, "0.0"},  // adding 0.1 leaves an infinity as it is
      {"Util::getUlp", {R(-kInf)}, "0.0"},
      {"Util::toReal", {S("1e3")}, "1000.0"},
      {"Util::toReal", {I(7)}, "7.0"},
      {"Util::toReal", {S("  -2.5xyz")}, "-2.5"},
      {"Util::toReal", {S("abc")}, "0.0"},
      {"Util::toReal", {S("inf")}, "0.0"},  // words are no numbers
      {"Util::toReal", {S(" -Infinity")}, "0.0"},
      {"Util::toReal", {S("nan")}, "0.0"},
      {"Util::toInt", {S(" -12ab")}, "-12"},
      {"Util::toInt", {R(2.5)}, "3"},
      {"Util::toInt", {R(-2.5)}, "-3"},
      {"Util::toInt", {R(1e10)}, "-2147483648"},
      {"Util::toInt", {S("99999999999")}, "2147483647"},
      {"Util::toInt", {I(kMin)}, "-2147483648"},
      {"Util::toHex", {R(255.0)}, "refused"},
      {"Util::toHex", {I(255)}, "'ff'"},
      {"Util::toHex", {I(-1)}, "'ffffffff'"},
      {"Util::toBin", {I(5)}, "'101'"},
      {"Util::toBin", {I(0)}, "'0'"},
      {"Util::toBin", {I(-1)}, "'11111111111111111111111111111111'"},
      {"Util::toOct", {I(-1)}, "'37777777777'"},
      {"Util::toDec", {I(-5)}, "'-5'"},
      {"Util::toDegrees", {R(3.141592653589793)}, "180.0"},
      {"Util::toDegrees", {I(1)}, "57.29577951308232"},
      {"Util::toRadians", {I(180)}, "3.141592653589793"},
  });
}

// Reals print with four decimals, except large and tiny ones, which take six in exponent form with
// three exponent digits. 999999.99996 still prints in fixed form and rounds up to 1000000.0000,
// while 1e6 itself goes to exponent form. At the small end, 9.999999747378752e-06 and 1e-5 print
// as 0.0000, while 9.9999995e-6 takes exponent form.
TEST_F(NumberTest, TextOfValues) {
  // named lives on the stack and is wrapped as an object value, so toString is sent to it and its
  // text is the answer.
  Named named;
  YUB_X namedValue(static_cast<YUB_IEntry*>(&named)), nullObject, method;
  // A null object and a none value both print as an empty text; a method has no text and is
  // refused.
  nullObject.setObject(nullptr);
  method.setMethod([](YUB_IEntry*, YUB_CallRecord*) noexcept -> uint8_t { return 1; });
  runTable({
      {"Util::toString", {method}, "refused"},
      {"Util::toString", {}, "refused"},
      {"Util::toString", {I(3)}, "'3'"},
      {"Util::toString", {I(kMin)}, "'-2147483648'"},
      {"Util::toString", {R(2.5)}, "'2.5000'"},
      {"Util::toString", {R(0.0)}, "'0.0000'"},
      {"Util::toString", {R(-0.0)}, "'0.0000'"},
      {"Util::toString", {R(123456.78)}, "'123456.7800'"},
      {"Util::toString", {R(-0.5)}, "'-0.5000'"},
      {"Util::toString", {R(999999.99996)}, "'1000000.0000'"},
      {"Util::toString", {R(1e6)}, "'1.000000e+006'"},
      {"Util::toString", {R(0.000001)}, "'1.000000e-006'"},
      {"Util::toString", {R(9.999999747378752e-06)}, "'0.0000'"},
      {"Util::toString", {R(1e-5)}, "'0.0000'"},
      {"Util::toString", {R(9.9999995e-6)}, "'9.999999e-006'"},
      {"Util::toString", {R(1e300)}, "'1.000000e+300'"},
      {"Util::toString", {R(-1e300)}, "'-1.000000e+300'"},
      {"Util::toString", {R(kInf)}, "'inf'"},
      {"Util::toString", {S("abc")}, "'abc'"},
      {"Util::toString", {N()}, "''"},
      {"Util::toString", {namedValue}, "'named'"},
      {"Util::toString", {nullObject}, "''"},
  });
}

TEST_F(NumberTest, FormattedNumbers) {
  Named named;
  YUB_X namedValue(static_cast<YUB_IEntry*>(&named));
  // A single valid %d after 1100 letters, so only the format's length can make this row refused.
  const std::string longFormat = std::string(1100, 'a') + "%d";
  // Int values print as 32 bits whatever the length flag says: %lu of -1 is 4294967295, and %hd of
  // 70000 is 70000 - 65536 = 4464. An int format on a real and a real format on an int are
  // refused. Zero padding leaves an infinity padded with spaces.
  runTable({
      // formats that are not exactly one conversion of the value's kind never reach printf
      {"Util::toStringWithFormat", {I(3)}, "refused"},
      {"Util::toStringWithFormat", {I(3), I(7)}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%s")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%n")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%p")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%d %d")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%*d")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%.*d")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%f")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%lld")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%lc")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("no conversion")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S("%99999d")}, "refused"},
      {"Util::toStringWithFormat", {I(3), S(longFormat.c_str())}, "refused"},
      {"Util::toStringWithFormat", {R(2.5), S("%d")}, "refused"},
      {"Util::toStringWithFormat", {R(2.5), S("%Lf")}, "refused"},
      {"Util::toStringWithFormat", {R(2.5), S("%.1000f")}, "refused"},
      {"Util::toStringWithFormat", {R(2.5), I(7)}, "refused"},
      // ints
      {"Util::toStringWithFormat", {I(3), S("%d")}, "'3'"},
      {"Util::toStringWithFormat", {I(3), S("[%5d]")}, "'[    3]'"},
      {"Util::toStringWithFormat", {I(3), S("[%-4d]")}, "'[3   ]'"},
      {"Util::toStringWithFormat", {I(3), S("%03d%%")}, "'003%'"},
      {"Util::toStringWithFormat", {I(3), S("100%%: %d")}, "'100%: 3'"},
      {"Util::toStringWithFormat", {I(-1), S("%x")}, "'ffffffff'"},
      {"Util::toStringWithFormat", {I(-1), S("%lx")}, "'ffffffff'"},
      {"Util::toStringWithFormat", {I(-1), S("%lu")}, "'4294967295'"},
      {"Util::toStringWithFormat", {I(-7), S("%ld")}, "'-7'"},
      {"Util::toStringWithFormat", {I(70000), S("%hd")}, "'4464'"},
      {"Util::toStringWithFormat", {I(255), S("%#X")}, "'0XFF'"},
      {"Util::toStringWithFormat", {I(65), S("%c")}, "'A'"},
      // reals: three exponent digits, no sign on negative zero, the C locale
      {"Util::toStringWithFormat", {R(2.5), S("%.2f")}, "'2.50'"},
      {"Util::toStringWithFormat", {R(2.5), S("%lf")}, "'2.500000'"},
      {"Util::toStringWithFormat", {R(-0.0), S("%.1f")}, "'0.0'"},
      {"Util::toStringWithFormat", {R(1e6), S("%e")}, "'1.000000e+006'"},
      {"Util::toStringWithFormat", {R(1e6), S("%.2E")}, "'1.00E+006'"},
      {"Util::toStringWithFormat", {R(1e6), S("[%15e]")}, "'[  1.000000e+006]'"},
      {"Util::toStringWithFormat", {R(1e6), S("[%-15e]")}, "'[1.000000e+006  ]'"},
      {"Util::toStringWithFormat", {R(1e6), S("%015e")}, "'001.000000e+006'"},
      {"Util::toStringWithFormat", {R(-1e6), S("%+015e")}, "'-01.000000e+006'"},
      {"Util::toStringWithFormat", {R(1e-5), S("%g")}, "'1e-005'"},
      {"Util::toStringWithFormat", {R(0.5), S("%g")}, "'0.5'"},
      {"Util::toStringWithFormat", {R(1e300), S("%g")}, "'1e+300'"},
      {"Util::toStringWithFormat", {R(kInf), S("%08.2f")}, "'     inf'"},
      {"Util::toStringWithFormat", {I(2), S("%5.1f")}, "refused"},
      // texts, none and objects give their plain text; the format is not read
      {"Util::toStringWithFormat", {S("abc"), I(7)}, "'abc'"},
      {"Util::toStringWithFormat", {N(), S("%d")}, "''"},
      {"Util::toStringWithFormat", {namedValue, S("%d")}, "'named'"},
  });
}

TEST_F(NumberTest, RandomNumbersComeFromTheCRuntimeGenerator) {
  // The Windows C runtime's sequence for seed 1: 41, 18467, 6334, 26500.
  platform::crtSrand(1);
  // Both names draw from the one generator, each taking the next value of the sequence.
  EXPECT_EQ(run("Util::randomInt", {}), "41");
  EXPECT_EQ(run("Util::rand", {}), "18467");
  EXPECT_EQ(call("Util::randomInt", nullptr), 1);  // no result: the generator is not drawn
  YUB_X real;
  // randomReal takes the third value, 6334, divided by 32767, because the call without a result
  // drew nothing.
  ASSERT_EQ(call("Util::randomReal", &real), 1);
  double r = 0;
  real.getReal(r);
  EXPECT_DOUBLE_EQ(r, 6334 / 32767.0);
  // randomInt takes no arguments; any argument makes the call refused.
  EXPECT_EQ(run("Util::randomInt", {I(1)}), "refused");
}

}  // namespace
}  // namespace runtime_test
