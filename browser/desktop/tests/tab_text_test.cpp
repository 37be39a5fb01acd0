// The 12-byte tab-text rule.
#include <gtest/gtest.h>

#include "desktop/tab_text.h"

namespace {

TEST(TabText, TwelveBytesEveryTime) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"empty", "", "            "},
      {"20 ASCII bytes", "abcdefghijklmnopqrst", "abcdefghi..."},
      {"5 bytes padded", "abcde", "abcde       "},
      {"exactly 12", "abcdefghijkl", "abcdefghijkl"},
      {"13 bytes", "abcdefghijklm", "abcdefghi..."},
      // 啊 (B0 A1) from byte 8: byte 8 is a lead byte.
      {"9th byte a lead byte", "abcdefgh\xb0\xa1xyzw", "abcdefgh...."},
      // 啊 from byte 7: byte 8 is its trail byte.
      {"9th byte a trail byte", "abcdefg\xb0\xa1xyzwv", "abcdefg\xb0\xa1..."},
      // 正在加载...: 11 bytes and one blank.
      {"loading", "\xd5\xfd\xd4\xda\xbc\xd3\xd4\xd8...", "\xd5\xfd\xd4\xda\xbc\xd3\xd4\xd8... "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(browser::tabText(c.text), c.shown);
    EXPECT_EQ(browser::tabText(c.text).size(), 12u);
  }
}

}  // namespace
