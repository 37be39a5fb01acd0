// The 12-byte tab-text rule.
#include <gtest/gtest.h>

#include "browser/desktop/tab_text.h"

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

// A path is cut from the left: the file name and what fits of its folder stay, so two files
// of one name in different folders differ; the unsaved-edits mark stays in front.
TEST(TabText, PathsKeepTheirEnd) {
  const struct {
    const char* name;
    browser::ShownTitle title;
    std::string shown;
  } cases[] = {
      {"fits", {"", "/tmp/x/a.txt", true}, "/tmp/x/a.txt"},
      {"short", {"", "/a.txt", true}, "/a.txt      "},
      {"one folder", {"", "/tmp/xy/a.txt", true}, "\xa1\xadp/xy/a.txt"},
      {"first of two", {"", "/home/u/project1/a.txt", true}, "\xa1\xad" "ect1/a.txt"},
      {"second of two", {"", "/home/u/project2/a.txt", true}, "\xa1\xad" "ect2/a.txt"},
      {"marked", {"*", "/tmp/xy/a.txt", true}, "*\xa1\xad/xy/a.txt"},
      {"marked, fits", {"*", "/tmp/a.txt", true}, "*/tmp/a.txt "},
      {"name fills the room", {"", "/tmp/abcdefghij", true}, "\xa1\xad" "abcdefghij"},
      {"name too long", {"", "/tmp/averylongname.txt", true}, "averylong..."},
      {"marked name too long", {"*", "/tmp/averylongname.txt", true}, "*averylon..."},
      // 中文 whole in what is kept; a cut inside 中 keeps only 文.
      {"double-byte folder", {"", "/tmp/\xd6\xd0\xce\xc4/a.txt", true},
       "\xa1\xad\xd6\xd0\xce\xc4/a.txt"},
      {"cut at a character", {"", "/tmp/\xd6\xd0\xce\xc4x/a.txt", true},
       "\xa1\xad\xce\xc4x/a.txt "},
      {"no path", {"", "/tmp/xy/a.txt", false}, "/tmp/xy/a..."},
      {"no path, marked", {"*", "abcdefghijklmn", false}, "*abcdefgh..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(browser::tabText(c.title), c.shown);
    EXPECT_EQ(browser::tabText(c.title).size(), 12u);
  }
}

}  // namespace
