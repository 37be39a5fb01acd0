/*
 * Checks conversion between GBK, Big5, UTF-8 and UTF-16, covering success, failure and lossy
 * replacement. On success `convert` fills its output and sets the optional stop offset to the
 * input length. On failure it returns false, leaves the converted prefix in the output, and sets
 * stop to the offset of the first input it could not convert. The lossy variants never fail and
 * put one replacement mark in place of each bad character. Further tests cover a round trip of
 * every GBK two-byte code, the private-use mappings at block edges, and conversions running on
 * several threads at once.
 */
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using platform::CodePage;

namespace {

// Short aliases that keep the case tables to one line each.
constexpr CodePage Gbk = CodePage::Gbk;
constexpr CodePage Big5 = CodePage::Big5;
constexpr CodePage Utf8 = CodePage::Utf8;

// Renders bytes as uppercase two-digit hex, each followed by a space: "ab" becomes "61 62 ". The
// high nibble comes from `c >> 4` and the low one from `c & 15`. Trace labels use this because raw
// bytes may not print.
std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15], ' '};
  return out;
}

}  // namespace

TEST(Codec, ConvertsTable) {
  struct Case {
    const char* in;
    CodePage from, to;
    const char* out;
  } cases[] = {
      {"", Gbk, Utf8, ""},
      {"abc\r\n", Gbk, Utf8, "abc\r\n"},
      {"\xD6\xD0\xCE\xC4", Gbk, Utf8, "中文"},  // 中文
      {"中文", Utf8, Gbk, "\xD6\xD0\xCE\xC4"},
      {"\xA4\xA4\xA4\xE5", Big5, Utf8, "中文"},
      {"\xD6\xD0\xCE\xC4", Gbk, Big5, "\xA4\xA4\xA4\xE5"},
      {"\x80", Gbk, Utf8, "€"},  // the Windows euro sign
      {"\xAA\xA1", Gbk, Utf8, "\uE000"},  // first user-defined code
      {"\xAA\xA1", Gbk, Gbk, "\xAA\xA1"},
      {"\xAA\xA1", Gbk, Big5, "\xFA\x40"},  // same private-use character in both code pages
      {"x\uE765y", Utf8, Gbk, "x\xA7\xA0y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.in));
    // The output and stop start with junk so that a successful conversion is seen to replace the
    // whole output and to set stop itself.
    std::string out = "stale";
    std::size_t stop = 99;
    EXPECT_TRUE(platform::convert(c.in, c.from, c.to, out, &stop));
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(stop, std::string_view(c.in).size());
  }
}

// For example, in "ab" followed by a lone lead byte, the lead byte sits at offset 2, so stop is 2
// and the output holds "ab". The last case is built with an explicit length so that its zero byte
// counts as data: the conversion passes it and stops at offset 2.
TEST(Codec, ReportsWhereConversionStops) {
  struct Case {
    std::string_view in;
    CodePage from, to;
    std::size_t stop;
    std::string_view converted;
  } cases[] = {
      {"\xFF", Gbk, Utf8, 0, ""},
      {"ab\x81", Gbk, Utf8, 2, "ab"},              // lead byte cut off by the end
      {"a\x81\x20z", Gbk, Utf8, 1, "a"},           // lead byte without a trail
      {"\xD6\xD0\x81\x7F", Gbk, Utf8, 2, "中"},
      {"\xA4\xA4\xA4", Big5, Utf8, 2, "中"},
      {"\xA4\xA4\xA3\xC0", Big5, Utf8, 2, "中"},  // unassigned code
      {"a\xC3", Utf8, Gbk, 1, "a"},                // truncated UTF-8
      {"\xC0\xAF", Utf8, Gbk, 0, ""},              // overlong
      {"a\xED\xA0\x80", Utf8, Gbk, 1, "a"},        // encoded surrogate
      {"ab\xF0\x9F\x98\x80" "c", Utf8, Gbk, 2, "ab"},  // no GBK code for U+1F600
      {"\xD6\xD0\xC3\xC7", Gbk, Big5, 2, "\xA4\xA4"},  // 们 has no Big5 code
      {std::string_view("a\0\xFF", 3), Gbk, Utf8, 2, std::string_view("a\0", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.in));
    std::string out;
    std::size_t stop = 99;
    EXPECT_FALSE(platform::convert(c.in, c.from, c.to, out, &stop));
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(out, c.converted);
  }
}

// Covers lead bytes 0x81 to 0xFE and trail bytes 0x40 to 0xFE, except 0x7F: 126 * 190 = 23940
// codes. Each code must survive GBK to UTF-8 and back, and GBK to a single UTF-16 unit and back.
TEST(Codec, EveryGbkTwoByteCodeRoundTrips) {
  int failures = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      std::string utf8, back;
      std::u16string utf16;
      // The `&&` chain stops at the first failed step, so `back` is compared only after the
      // conversion that filled it has succeeded.
      bool ok = platform::convert(code, Gbk, Utf8, utf8) &&
                platform::convert(utf8, Utf8, Gbk, back) && back == code &&
                platform::toUtf16(code, Gbk, utf16) && utf16.size() == 1 &&
                platform::fromUtf16(utf16, Gbk, back) && back == code;
      // Only the first nine failures are reported individually; the rest are only counted, which
      // keeps a broken table from flooding the log.
      if (!ok && ++failures < 10) ADD_FAILURE() << "code " << hex(code);
    }
  }
  EXPECT_EQ(failures, 0);
}

// The private-use characters Windows gives the codes glibc rejects, at the edges of each block.
TEST(Codec, WindowsPrivateUseMappings) {
  struct Case {
    CodePage cp;
    const char* code;
    char16_t expected;
  } cases[] = {
      {Gbk, "\xAA\xA1", 0xE000}, {Gbk, "\xAF\xFE", 0xE233}, {Gbk, "\xF8\xA1", 0xE234},
      {Gbk, "\xFE\xFE", 0xE4C5}, {Gbk, "\xA1\x40", 0xE4C6}, {Gbk, "\xA1\x80", 0xE505},
      {Gbk, "\xA7\xA0", 0xE765}, {Gbk, "\xA2\xAB", 0xE766}, {Gbk, "\xA8\xBC", 0xE7C7},
      {Gbk, "\xFE\x50", 0xE815}, {Gbk, "\xFE\xA0", 0xE864},
      {Big5, "\xFA\x40", 0xE000}, {Big5, "\xFA\xA1", 0xE03F}, {Big5, "\xFE\xFE", 0xE310},
      {Big5, "\x8E\x40", 0xE311}, {Big5, "\xA0\xFE", 0xEEB7}, {Big5, "\x81\x40", 0xEEB8},
      {Big5, "\x8D\xFE", 0xF6B0}, {Big5, "\xC6\xA1", 0xF6B1},
  };
  // Each case is checked in both directions: code to one UTF-16 unit, then back to the same bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.code));
    std::u16string utf16;
    ASSERT_TRUE(platform::toUtf16(c.code, c.cp, utf16));
    EXPECT_EQ(utf16, std::u16string(1, c.expected));
    std::string back;
    ASSERT_TRUE(platform::fromUtf16(utf16, c.cp, back));
    EXPECT_EQ(back, c.code);
  }
  // Past the last mapped character nothing is invented.
  std::string out;
  std::size_t stop = 99;
  EXPECT_FALSE(platform::fromUtf16(u"a\uE865", Gbk, out, &stop));
  // For `fromUtf16`, stop counts UTF-16 units: the 'a' converts, and the unmapped unit at index 1
  // ends the conversion.
  EXPECT_EQ(stop, 1u);
}

TEST(Codec, Utf16SurrogatesAndStops) {
  std::u16string utf16;
  // A four-byte UTF-8 sequence becomes a surrogate pair in UTF-16.
  ASSERT_TRUE(platform::toUtf16("a\xF0\x9F\x98\x80", Utf8, utf16));
  EXPECT_EQ(utf16, u"a\U0001F600");
  std::size_t stop = 99;
  EXPECT_FALSE(platform::toUtf16("ab\x81", Gbk, utf16, &stop));
  EXPECT_EQ(stop, 2u);
  // The failed conversion replaced the earlier contents of `utf16` with the prefix it could
  // convert.
  EXPECT_EQ(utf16, u"ab");
  std::string out;
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  // A high surrogate followed by an ordinary unit is rejected at its own index, 1.
  EXPECT_FALSE(platform::fromUtf16(lone, Utf8, out, &stop));
  EXPECT_EQ(stop, 1u);
  EXPECT_EQ(out, "a");
}

// Bad input becomes U+FFFD when the target is UTF-8 or UTF-16, and "?" when it is GBK or Big5. The
// replacement is made once per bad character, however many bytes that character took.
TEST(Codec, LossyReplacesEachBadCharacterOnce) {
  struct Case {
    std::string_view in;
    CodePage from, to;
    const char* out;
  } cases[] = {
      {"a\x81", Gbk, Utf8, "a\uFFFD"},
      {"a\x81\x20z", Gbk, Utf8, "a\uFFFD z"},       // the space after a bad lead survives
      {"\xFF\xD6\xD0", Gbk, Utf8, "\uFFFD中"},
      {"\xD6\xD0\xC3\xC7!", Gbk, Big5, "\xA4\xA4?!"},  // one "?" for the whole 们
      {"a\xF0\x9F\x98\x80z", Utf8, Gbk, "a?z"},
      {"\xE4\xB8z", Utf8, Gbk, "?z"},                // truncated 中: one replacement
      {"\x80\x80", Utf8, Gbk, "??"},                 // stray continuation bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.in));
    EXPECT_EQ(platform::convertLossy(c.in, c.from, c.to), c.out);
  }
  const char16_t lone[] = {u'a', 0xDC00, u'b', 0};
  EXPECT_EQ(platform::fromUtf16Lossy(lone, Gbk), "a?b");
  EXPECT_EQ(platform::toUtf16Lossy("\xFF" "a", Gbk), u"\uFFFDa");
  // Many failures cost linear time: a quadratic loop would not finish this promptly.
  const std::string junk(1 << 18, '\xFF');
  // Each of the 262144 bytes is rejected on its own and becomes the three-byte UTF-8 form of
  // U+FFFD, giving exactly three times the input size.
  EXPECT_EQ(platform::convertLossy(junk, Gbk, Utf8).size(), 3u * junk.size());
}

TEST(Codec, ThreadsConvertIndependently) {
  std::vector<std::thread> threads;
  // Each thread increments only its own element of `wrong`, so the counters need no lock, and a
  // failure shows which thread went wrong.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&wrong, t] {
      for (int i = 0; i < 2000; ++i) {
        std::string out;
        bool ok = platform::convert("\xD6\xD0\xAA\xA1", Gbk, Utf8, out) && out == "中\uE000";
        if (!ok) ++wrong[t];
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}
