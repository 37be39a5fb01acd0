// The canonical-number rule: a field is a number only when the runtime would write that
// number with exactly the same characters.
#include <gtest/gtest.h>

#include "../src/scalar.h"

namespace {

using datastore::readScalar;
using datastore::realText;

// Labels the alternative the variant holds, so int 5 and text '5' differ, and prints reals through
// realText, the same form readScalar compares against.
std::string kindAndText(const datastore::Scalar& s) {
  if (auto* i = std::get_if<int32_t>(&s)) return "int " + std::to_string(*i);
  if (auto* d = std::get_if<double>(&s)) return "real " + realText(*d);
  return "text '" + std::get<std::string>(s) + "'";
}

// A text becomes a number only when writing that number back gives the same characters. 1.5 stays
// text because a real is written with four decimals, -0 and 007 because those ints are written 0
// and 7, and 2147483648 because it does not fit in 32 bits.
TEST(Scalar, OnlyCanonicalNumberTextBecomesANumber) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      // texts: every one of these would come back from a save with other characters
      {"", "text ''"},
      {"007", "text '007'"},
      {"+5", "text '+5'"},
      {"-0", "text '-0'"},
      {" 5", "text ' 5'"},
      {"5 ", "text '5 '"},
      {"1.5", "text '1.5'"},
      {"1.50000", "text '1.50000'"},
      {"-0.0000", "text '-0.0000'"},
      {"1e3", "text '1e3'"},
      {"0x10", "text '0x10'"},
      {"50%", "text '50%'"},
      {"2147483648", "text '2147483648'"},
      {"-2147483649", "text '-2147483649'"},
      {"1000000.0000", "text '1000000.0000'"},
      {"1.000000e+06", "text '1.000000e+06'"},
      {"inf", "text 'inf'"},
      {"nan", "text 'nan'"},
      {"-", "text '-'"},
      {"Red", "text 'Red'"},
      {"\xD6\xD0", "text '\xD6\xD0'"},  // 中
      // numbers
      {"0", "int 0"},
      {"5", "int 5"},
      {"-12", "int -12"},
      {"2147483647", "int 2147483647"},
      {"-2147483648", "int -2147483648"},
      {"1.5000", "real 1.5000"},
      {"0.0000", "real 0.0000"},
      {"-2.2500", "real -2.2500"},
      {"123456.7800", "real 123456.7800"},
      {"1.000000e+006", "real 1.000000e+006"},
      {"-1.500000e-007", "real -1.500000e-007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kindAndText(readScalar(c.text)), c.expected);
  }
}

// Reals get four decimals, and -0.0 is written 0.0000. 1000000 and 0.000001 switch to an exponent
// of three digits, while 1e-5 stays in fixed form and rounds to 0.0000.
TEST(Scalar, RealTextFollowsTheRuntimeBounds) {
  EXPECT_EQ(realText(2.5), "2.5000");
  EXPECT_EQ(realText(-0.0), "0.0000");
  EXPECT_EQ(realText(1000000.0), "1.000000e+006");
  EXPECT_EQ(realText(0.000001), "1.000000e-006");
  EXPECT_EQ(realText(5e-6), "5.000000e-006");
  EXPECT_EQ(realText(1e-5), "0.0000");
}

}  // namespace
