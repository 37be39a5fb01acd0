// The form of a text file from its bytes alone: which encoding a text page reads it in, and
// its line ends.
#include <gtest/gtest.h>

#include <string>

#include "browser/pages/text_form.h"

namespace {

using browser::LineEnd;

TEST(TextForm, TheEncodingIsUtf8UnlessTheGbkReadingIsLikelier) {
  const struct {
    const char* what;
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"ASCII", "plain text\r\n", false},
      {"empty", "", false},
      {"marked", "\xef\xbb\xbfplain", true},
      {"Chinese in UTF-8", "\xe4\xb8\xad\xe6\x96\x87", true},
      {"GBK Chinese, not UTF-8", "\xd6\xd0\xce\xc4", false},
      {"Russian", "\xd0\xb4\xd0\xb0 \xd0\xb3\xd0\xb4\xd0\xb5 \xd0\xb2\xd0\xbe\xd0\xb4\xd0\xb0\n", true},
      {"one Russian word", "\xd0\xb4\xd0\xb0", true},
      {"Greek", "\xce\xb1\xce\xb2\xce\xb3 \xce\xb4\xce\xad\xce\xbb\xce\xb1", true},
      {"French", "caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e\n", true},
      {"German", "Gr\xc3\xbc\xc3\x9f" "e", true},
      {"only a grave", "\xc3\xa0", true},
      // GBK Chinese whose bytes are also UTF-8: Latin letters without ASCII ones beside them
      // (猫茅), an accent without its letter (支), a letter and a combining mark (茅台), one
      // word in two alphabets (学习 as a Cyrillic and a Greek letter).
      {"cat reed", "\xc3\xa8\xc3\xa9\n", false},
      {"branch", "\xd6\xa7", false},
      {"maotai", "\xc3\xa9\xcc\xa8", false},
      {"study", "\xd1\xa7\xcf\xb0", false},
      // UTF-8 whose GBK reading is not Chinese text (Cyrillic's row in GBK, a rare pair).
      {"Hebrew", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", true},
      {"not UTF-8 at all", "a\xff\xfe", false},
      {"cut short", "caf\xc3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(browser::fileIsUtf8(c.bytes), c.utf8);
    EXPECT_EQ(browser::textFormOf(c.bytes).utf8, c.utf8);
  }
  // Read as GBK, yet valid UTF-8: a save that ends that asks.
  EXPECT_TRUE(browser::textFormOf("\xc3\xa9\xcc\xa8").alsoUtf8);
  EXPECT_FALSE(browser::textFormOf("\xd6\xd0\xce\xc4").alsoUtf8);
  EXPECT_FALSE(browser::textFormOf("plain").alsoUtf8);
}

TEST(TextForm, TheCommonLineEndIsTheMostFrequentOrTheFirstAmongEquals) {
  const struct {
    const char* what;
    std::string bytes;
    LineEnd common;
    bool mixed;
    std::size_t lines;
  } cases[] = {
      {"none", "abc", LineEnd::CrLf, false, 1},
      {"CR LF", "a\r\nb\r\n", LineEnd::CrLf, false, 3},
      {"LF", "a\nb", LineEnd::Lf, false, 2},
      {"lone CR", "a\rb\r", LineEnd::Cr, false, 3},
      {"mostly CR LF", "line one\r\nline two\nline three\r\n", LineEnd::CrLf, true, 4},
      {"mostly LF", "a\nb\r\nc\n", LineEnd::Lf, true, 4},
      {"equals: the first", "a\nb\r\n", LineEnd::Lf, true, 3},
      {"CR then CR LF", "a\r\r\n", LineEnd::Cr, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const browser::TextForm form = browser::textFormOf(c.bytes);
    EXPECT_EQ(form.lineEnd, c.common);
    EXPECT_EQ(form.mixedLineEnds, c.mixed);
    EXPECT_EQ(form.lines, c.lines);
  }
}

}  // namespace

namespace {

}  // namespace
