// Literal conversions: string escapes and saturating integers.
#include <gtest/gtest.h>

#include "script/literals.h"

namespace script {
namespace {

TEST(Literals, StringEscapes) {
  static const struct { const char* token; std::string value; } cases[] = {
      {"''", ""},
      {"'a\\nb\\tc\\rd'", "a\nb\tc\rd"},
      {"'\\a\\b\\f\\v'", "\a\b\f\v"},
      {"'\\\\ \\' \\\" \\?'", "\\ ' \" ?"},
      {"'\\x41 \\q'", "x41 q"},  // no hexadecimal escapes; unknown escapes give the byte
      {"'ab\\0cd'", "ab"},       // values are zero-terminated
      {"'end\\'", "end"},        // a backslash at the very end is dropped
      // A double-byte character travels whole, also when its trail byte is a backslash.
      {"'\x95\\n'", "\x95\\n"},
      {"'\\\xb4\xf2x'", "\xb4\xf2x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(decodeStringLiteral(c.token), c.value);
  }
}

TEST(Literals, IntegersSaturate) {
  EXPECT_EQ(scanDecimal("2147483646"), 2147483646);
  EXPECT_EQ(scanDecimal("2147483647"), 2147483647);
  EXPECT_EQ(scanDecimal("2147483648"), 2147483647);
  EXPECT_EQ(scanHex("7FFFFFFE"), 2147483646);
  EXPECT_EQ(scanHex("ffffffff"), 2147483647);
  EXPECT_EQ(scanHex("1234567890abcdef1234"), 2147483647);
}

}  // namespace
}  // namespace script
