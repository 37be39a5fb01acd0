// The GBK text operations behind the string services, as tables. GBK characters used:
// 中 D6 D0, 昞 95 5C (trail byte "\"), 癆 B0 41 (trail "A"), 乤 81 61 (trail "a"),
// ， A3 AC (full-width comma).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/text/gbk_text.h"
#include "util/text/text_layout.h"
#include "util/text/text_search.h"

namespace {

using namespace util::text;
using Pieces = std::vector<std::string>;

constexpr const char* kZhong = "\xD6\xD0";
// Its trail byte equals the backslash, so a search or trim that steps byte by byte would mistake
// it for one; the cases below use it to show that a trail byte is never matched on its own.
constexpr const char* kSlashTrail = "\x95\x5C";
constexpr const char* kUpperATrail = "\xB0\x41";
// The trail bytes of kUpperATrail and kLowerATrail are ASCII letters, so a per-byte case change or
// case-folded comparison would alter them.
constexpr const char* kLowerATrail = "\x81\x61";

// The constants are pointers, not literals, so they cannot be joined by writing literals side by
// side; cat builds the std::string at run time.
std::string cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) out += p;
  return out;
}

// One table covers every case function through the shared Fn signature. The cases pin three rules.
// A lead byte carries its trail past the change. 0x80 and 0xFF lie outside GBK's lead range of
// 0x81 to 0xFE, so they are treated as single bytes. capitalize upper-cases the first letter of
// each letter run and lower-cases the rest, and a run starts after any non-letter: a digit, '_' or
// a double-byte character.
TEST(GbkText, CaseChangesTouchOnlySingleByteLetters) {
  using Fn = std::string (*)(std::string_view);
  struct Case {
    const char* label;
    Fn fn;
    std::string in, out;
  } cases[] = {
      {"upper", toUpper, "abcXYZ1_", "ABCXYZ1_"},
      {"upper keeps a letter trail", toUpper, cat({"a", kLowerATrail, "b"}), cat({"A", kLowerATrail, "B"})},
      {"lower keeps a letter trail", toLower, cat({"A", kUpperATrail, "B"}), cat({"a", kUpperATrail, "b"})},
      {"0x80 and 0xFF are single bytes", toUpper, "\x80" "a\xFF" "b", "\x80" "A\xFF" "B"},
      {"lead byte at the end", toUpper, "a\xB0", "A\xB0"},
      {"swap", swapCase, cat({"aB", kLowerATrail, "c"}), cat({"Ab", kLowerATrail, "C"})},
      {"capitalize words", capitalize, "hELLO wORLD", "Hello World"},
      {"capitalize after a double-byte character", capitalize, cat({kZhong, "abc"}), cat({kZhong, "Abc"})},
      {"capitalize after digits and marks", capitalize, "abc1def_gh", "Abc1Def_Gh"},
      {"capitalize: a letter trail starts no run", capitalize, cat({kLowerATrail, "bc"}), cat({kLowerATrail, "Bc"})},
      {"empty", capitalize, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.fn(c.in), c.out);
  }
}

// reverse moves whole characters. A lone lead byte at the end has no trail to keep: it comes out
// first with its high bit cleared, so 0xB0 & 0x7F gives 0x30.
TEST(GbkText, ReverseKeepsPairsAndSplitCharsCutsBetweenThem) {
  struct Case {
    std::string in, reversed;
  } cases[] = {
      {"", ""},
      {"abc", "cba"},
      {cat({"a", kZhong, "b"}), cat({"b", kZhong, "a"})},
      {cat({kSlashTrail, "x"}), cat({"x", kSlashTrail})},
      {"ab\xB0", "\x30" "ba"},  // a lone lead byte at the end loses its high bit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(reverse(c.in), c.reversed);
  }
  // Unlike reverse, splitChars returns the lone final lead byte unchanged, as its own piece.
  EXPECT_EQ(splitChars(cat({"a", kZhong, kSlashTrail, "b\xB0"})),
            (Pieces{"a", kZhong, kSlashTrail, "b", "\xB0"}));
  EXPECT_EQ(splitChars(""), Pieces{});
}

// An empty set means the default white space, which removes at least space, tab, CR, LF, VT and
// FF. Otherwise each character of the set is removed on its own, so "xy" strips any run of x and
// y. Trimming walks whole characters: a trail byte equal to a set byte stays, and left trimming
// stops at the first pair.
TEST(GbkText, TrimRemovesWholeCharactersOfTheSet) {
  using Fn = std::string (*)(std::string_view, std::string_view);
  struct Case {
    const char* label;
    Fn fn;
    std::string in, set, out;
  } cases[] = {
      {"default set", trim, "  \t a b \r\n\v\f", "", "a b"},
      {"only white space", trim, " \t ", "", ""},
      {"one-byte set", trim, ";a;", ";", "a"},
      {"two-byte set", trim, "xyaxyx", "xy", "a"},
      {"left only", trimLeft, "  a  ", "", "a  "},
      {"right only", trimRight, "  a  ", "", "  a"},
      {"right keeps a trail byte in the set", trimRight, cat({"a", kSlashTrail}), "\\", cat({"a", kSlashTrail})},
      {"left stops at a pair", trimLeft, cat({"\\\\", kSlashTrail}), "\\", kSlashTrail},
      {"a double-byte character in the set", trim, cat({kZhong, "a", kZhong, kZhong}), kZhong, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.fn(c.in, c.set), c.out);
  }
}

// Width counts bytes. Text at least as long as the width comes back unchanged, and a width of zero
// or less gives "". The pad repeats from its first byte and is cut at the width. Centring puts
// less fill before the text: width 8 with "abc" leaves 5 bytes, 2 before and 3 after. With pad
// "ab" around "x" at width 6, those 2 and 3 bytes read "ab" and "aba". If a double-byte pad would
// be cut in half, a space ends the fill instead: 3 fill bytes give one pair and a space.
TEST(TextLayout, PaddingFillsFromThePadStart) {
  using Fn = std::string (*)(std::string_view, std::string_view, int32_t);
  struct Case {
    const char* label;
    Fn fn;
    std::string text, pad;
    int32_t width;
    std::string out;
  } cases[] = {
      {"zero width", alignLeft, "abc", " ", 0, ""},
      {"negative width", alignCenter, "abc", " ", -4, ""},
      {"text as long as width", alignRight, "abc", "-", 3, "abc"},
      {"text longer than width", alignLeft, "abcdef", "-", 3, "abcdef"},
      {"empty pad", alignLeft, "ab", "", 5, "ab"},
      {"left, pad repeated and cut", alignLeft, "abcd", "xy", 9, "abcdxyxyx"},
      {"right", alignRight, "ab", "-", 5, "---ab"},
      {"centre: less before than after", alignCenter, "abc", " ", 8, "  abc   "},
      {"centre: each fill starts the pad anew", alignCenter, "x", "ab", 6, "abxaba"},
      {"double-byte pad, whole", alignLeft, "ab", kZhong, 6, cat({"ab", kZhong, kZhong})},
      {"double-byte pad never cut in half", alignRight, "ab", kZhong, 5, cat({kZhong, " ab"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.fn(c.text, c.pad, c.width), c.out);
  }
}

// hundred is a to z repeated. The dots count against the width: cutting 100 bytes to 80 keeps 77
// bytes at the end, 77 at the start (substr(23)), or 38 before and 39 after the dots in the
// middle. Below a width of 3, only dots are returned.
TEST(TextLayout, CuttingMarksTheCutWithDots) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('a' + i % 26);
  using Fn = std::string (*)(std::string_view, int32_t);
  struct Case {
    const char* label;
    Fn fn;
    std::string text;
    int32_t width;
    std::string out;
  } cases[] = {
      {"zero width", cutEnd, "abcdef", 0, ""},
      {"negative width", cutMiddle, "abcdef", -1, ""},
      {"fits", cutStart, "abc", 3, "abc"},
      {"end, 80 of 100", cutEnd, hundred, 80, hundred.substr(0, 77) + "..."},
      {"start, 80 of 100", cutStart, hundred, 80, "..." + hundred.substr(23)},
      {"middle, 80 of 100", cutMiddle, hundred, 80, hundred.substr(0, 38) + "..." + hundred.substr(61)},
      {"end, width below 3", cutEnd, "abcdef", 2, ".."},
      {"start, width below 3", cutStart, "abcdef", 2, ".."},
      {"middle, width 1", cutMiddle, "abcdef", 1, "."},
      {"end: dots on a trail take its lead", cutEnd, cat({"ab", kZhong, "xyzw"}), 6, "ab...."},
      {"end: trail byte \\", cutEnd, cat({"ab", kSlashTrail, "xyzw"}), 6, "ab...."},
      {"end: pair ends before the dots", cutEnd, cat({"abc", kZhong, "xyz"}), 6, "abc..."},
      {"end: a trail before the dots is no lead", cutEnd, cat({kZhong, kZhong, kZhong, "xx"}), 5, cat({kZhong, "..."})},
      {"start: dot on a lead takes its trail", cutStart, cat({"wxyz", kZhong, "ab"}), 6, "....ab"},
      {"start: trail byte \\", cutStart, cat({"wxyz", kSlashTrail, "ab"}), 6, "....ab"},
      {"start: first byte a trail", cutStart, cat({"w", kZhong, "xyzab"}), 6, "...zab"},
      {"middle: left part would end on a lead", cutMiddle,
       cat({"ab", kZhong, "cdefghijkl", "mn", kZhong, "op"}), 10, cat({"ab...n", kZhong, "op"})},
      {"middle: right part would begin on a trail", cutMiddle,
       cat({"abcdefghijklmno", kZhong, "pqr"}), 10, "abc....pqr"},
  };
  // Where a cut would split a pair, the loose byte becomes a dot, so the output still fills the
  // width exactly; the size check asserts this whenever a cut happens. For example, "ab", a pair
  // and "xyzw" at width 6 would keep "ab" and the lead, and that lead becomes a fourth dot. Three
  // pairs and "xx" at width 5 keep two bytes that form one whole pair: the cut is found by walking
  // characters, not by testing the byte's range. In the middle, a left part that would end on a
  // lead drops it and the right part takes one more byte, while a right part that would begin on a
  // trail turns that trail into a dot.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string out = c.fn(c.text, c.width);
    EXPECT_EQ(out, c.out);
    if (c.width > 0 && c.text.size() > static_cast<size_t>(c.width)) {
      EXPECT_EQ(out.size(), static_cast<size_t>(c.width));
    }
  }
}

// findText returns the byte offset of the first match that begins on a character, or npos. An
// empty pattern matches at 0, even in empty text. A byte match at a trail is passed over: a pair
// with trail '\\' followed by '\\' gives 2, and bytes D0 D6 inside two D6 D0 pairs start on a
// trail and give npos.
TEST(TextSearch, MatchesBeginOnCharacters) {
  constexpr size_t npos = std::string::npos;
  struct Case {
    std::string text, pattern;
    size_t at;
  } finds[] = {
      {"hello world", "o", 4},
      {"abc", "", 0},
      {"", "", 0},
      {"abc", "x", npos},
      {"ab", "abc", npos},
      {cat({kSlashTrail, "\\"}), "\\", 2},
      {cat({kUpperATrail, "A"}), "A", 2},
      {cat({"a", kZhong, kZhong}), "\xD0\xD6", npos},  // straddles two characters
      {cat({"a", kZhong, kZhong}), kZhong, 1},
  };
  for (const Case& c : finds) {
    SCOPED_TRACE(c.text + " / " + c.pattern);
    EXPECT_EQ(findText(c.text, c.pattern), c.at);
  }

  struct Match {
    std::string text, pattern;
    bool head, tail;
  } matches[] = {
      {"Hello", "He", true, false},
      {"Hello", "llo", false, true},
      {"lo", "hello", false, false},
      {"x", "", true, true},
      {"", "", true, true},
      {cat({"a", kSlashTrail}), "\\", false, false},
      {"a\\", "\\", false, true},
      {"hello", "HE", false, false},
  };
  // endsWith also rejects a match whose first byte is a trail. So "a" followed by the pair ending
  // in '\\' does not end with "\\", though its last byte is one. Both checks are case-sensitive,
  // and an empty pattern matches at either end.
  for (const Match& m : matches) {
    SCOPED_TRACE(m.text + " / " + m.pattern);
    EXPECT_EQ(startsWith(m.text, m.pattern), m.head);
    EXPECT_EQ(endsWith(m.text, m.pattern), m.tail);
  }
}

// Matches that begin on trail bytes are passed over in one sweep: a text of "\x81A"
// characters holds "A\x81...A" at every trail byte and at no character, so searching again
// after each such byte match (each costing the pattern's length) took text x pattern steps.
// Only the results are checked here; the time is in bench/.
TEST(TextSearch, TrailByteMatchesArePassedInOneSweep) {
  // pairs is 2^21 bytes and pattern is 1 + 2^19 bytes; appending pattern to pairs puts the one
  // aligned match at pairs.size(). With a limit of npos, replaceAll is unbounded. splitAtFirst
  // reports whether it found the pattern and leaves before empty when it did not.
  constexpr size_t npos = std::string::npos;
  std::string pairs, pattern = "A";
  for (int i = 0; i < (1 << 20); ++i) pairs += "\x81" "A";  // 2 MiB, 1 Mi characters
  for (int i = 0; i < (1 << 18); ++i) pattern += "\x81" "A";  // 512 KiB
  const std::string ending = pairs + pattern;  // the one match on a character, at the end
  struct Case {
    const char* what;
    const std::string& text;
    size_t at;
  } cases[] = {
      {"only trail matches", pairs, npos},
      {"a match on a character after them", ending, pairs.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(findText(c.text, pattern), c.at);
    const std::optional<std::string> replaced = replaceAll(c.text, pattern, "=", npos);
    EXPECT_EQ(replaced, c.at == npos ? c.text : pairs + "=");
    std::string before, after;
    EXPECT_EQ(splitAtFirst(c.text, pattern, before, after), c.at != npos);
    EXPECT_EQ(before.size(), c.at == npos ? 0 : pairs.size());
  }
}

// sign folds any result to -1, 0 or 1, so the table accepts any magnitude; the last check pins
// compareBytes itself to exactly 1.
int sign(int v) { return (v > 0) - (v < 0); }

// compareBytes compares bytes as unsigned, so 0x80 orders after 'a'. compareNoCase folds to lower
// case: '_' is 0x5F, above 'A' at 0x41 but below 'a' at 0x61, hence -1. Trail letters are not
// folded, so 0x41 stays below 0x61. A count of zero compares nothing, and a negative count
// compares the whole strings.
TEST(TextSearch, Comparisons) {
  struct Case {
    const char* label;
    int result;
    int sign;
  } cases[] = {
      {"bytes equal", compareBytes("a", "a"), 0},
      {"bytes unsigned", compareBytes("\x80", "a"), 1},
      {"bytes: a prefix orders first", compareBytes("a", "ab"), -1},
      {"no case equal", compareNoCase("ABC", "abc"), 0},
      {"no case folds to lower", compareNoCase("_", "A"), -1},
      {"no case keeps letter trails", compareNoCase(kUpperATrail, "\xB0\x61"), -1},
      {"n: equal prefix", compareN("abcx", "abcy", 3), 0},
      {"n: differs within count", compareN("abcx", "abcy", 4), -1},
      {"n: count beyond both", compareN("ab", "ab", 10), 0},
      {"n: zero count", compareN("a", "b", 0), 0},
      {"n: negative count compares all", compareN("ab", "ac", -1), -1},
      {"n no case", compareNoCaseN("ABcx", "abCY", 3), 0},
      {"n no case differs", compareNoCaseN("ABcx", "abCY", 4), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(sign(c.result), c.sign);
  }
  EXPECT_EQ(compareBytes("b", "a"), 1);  // strcmp's form: exactly -1, 0 or 1
}

// Replacement scans left to right without overlap, so "aaa" with "aa" gives "ba". An empty from
// leaves the text unchanged, and a trail byte equal to from is not replaced.
TEST(TextSearch, ReplaceDecomposeAndEscape) {
  struct Replace {
    std::string text, from, to, out;
  } replaces[] = {
      {"aXXbXX", "XX", "-", "a-b-"},
      {"xAAAAy", "AA", "b", "xbby"},
      {"aaa", "aa", "b", "ba"},
      {"abc", "", "z", "abc"},
      {"", "a", "b", ""},
      {cat({kSlashTrail, "\\"}), "\\", "/", cat({kSlashTrail, "/"})},
  };
  for (const Replace& r : replaces) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(replaceAll(r.text, r.from, r.to, std::string::npos), r.out);
  }
  // A result longer than the limit is given up as soon as it would pass it; one exactly as
  // long is made.
  struct Bounded {
    // The limit is the largest result size in bytes: "a--b--" is 6 bytes, so a limit of 6 gives it
    // and 5 gives nullopt. The limit also applies with no match or with an empty from, so "abc"
    // with a limit of 2 gives nullopt.
    std::string text, from, to;
    std::size_t limit;
    std::optional<std::string> out;
  } bounded[] = {
      {"aXXbXX", "XX", "--", 6, "a--b--"},
      {"aXXbXX", "XX", "--", 5, std::nullopt},
      {"aXXbXX", "XX", "---", 4, std::nullopt},  // past it at the first match already
      {"abcdef", "XX", "-", 5, std::nullopt},    // no match, the text itself too long
      {"abc", "", "z", 2, std::nullopt},
  };
  for (const Bounded& b : bounded) {
    SCOPED_TRACE(b.text + " " + std::to_string(b.limit));
    EXPECT_EQ(replaceAll(b.text, b.from, b.to, b.limit), b.out);
  }

  struct Split {
    std::string text, separator, before, after;
  } splits[] = {
      {"key=value=x", "=", "key", "value=x"},
      {"abc", "=", "", ""},
      {"=abc", "=", "", "abc"},
      {"abc", "", "", ""},
      {cat({"a", kSlashTrail, "b\\c"}), "\\", cat({"a", kSlashTrail, "b"}), "c"},
  };
  for (const Split& s : splits) {
    SCOPED_TRACE(s.text);
    // before and after start as "x" and "y" to show that both are overwritten, each with "", when
    // the separator is missing or empty; the split is at the first separator that begins on a
    // character.
    std::string before = "x", after = "y";
    splitAtFirst(s.text, s.separator, before, after);
    EXPECT_EQ(before, s.before);
    EXPECT_EQ(after, s.after);
  }

  // Each of & < > " ' is escaped, and "&amp;" is escaped again rather than recognised as an
  // entity.
  EXPECT_EQ(toHtml("&<"), "&amp;&lt;");
  EXPECT_EQ(toHtml("a\"b'c>d&amp;"), "a&quot;b&#039;c&gt;d&amp;amp;");
  EXPECT_EQ(toHtml("\xB0<"), "\xB0&lt;");  // escaped whatever byte stands before it
}

// splitLines breaks only at CRLF. A lone LF or CR stays inside its piece, a trailing CRLF adds an
// empty last piece, and empty text gives one empty piece.
TEST(TextSearch, Splitting) {
  struct Lines {
    std::string text;
    Pieces pieces;
  } lines[] = {
      {"a\r\nb\r\n", {"a", "b", ""}},
      {"", {""}},
      {"a\nb\n", {"a\nb\n"}},
      {"a\rb\r\nc", {"a\rb", "c"}},
  };
  for (const Lines& l : lines) {
    SCOPED_TRACE(l.text);
    EXPECT_EQ(splitLines(l.text), l.pieces);
  }

  // Runs of delimiters yield no empty tokens, so text made only of delimiters gives none. The
  // order of the delimiters does not matter, a trail byte equal to a delimiter does not split, and
  // a double-byte delimiter matches as a whole character.
  struct Tokens {
    std::string text, delimiters;
    Pieces pieces;
  } tokens[] = {
      {"a b,,c\t\r\nd ", std::string(kTokenDelimiters), {"a", "b", "c", "d"}},
      {"", std::string(kTokenDelimiters), {}},
      {" , ", std::string(kTokenDelimiters), {}},
      {"a;b|c", ";|", {"a", "b", "c"}},
      {"a;|b", "|;", {"a", "b"}},
      {cat({"x", kSlashTrail, "y\\z"}), "\\", {cat({"x", kSlashTrail, "y"}), "z"}},
      {"a\xA3\xAC" "b", "\xA3\xAC", {"a", "b"}},
  };
  for (const Tokens& t : tokens) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(splitTokens(t.text, t.delimiters), t.pieces);
  }
}

}  // namespace
