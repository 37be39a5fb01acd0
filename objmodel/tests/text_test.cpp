// The byte-wise text helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "objmodel/text.h"
#include "test_helpers.h"
#include "yubtest/fake_runtime.h"

using namespace objmodel;
using namespace objmodel_test;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

namespace {

// "\xb1\xed" is 表, "\xd6\xd0" is 中, "\x81\x5c" a character whose second byte is "\".
constexpr const char* kUnchanged = "(unchanged)";

// Each case starts the output as "old", so every expected result shows that replaceAll overwrites
// its output rather than appending. A null text, pattern or replacement acts as empty.
// Replacements are not rescanned: "aaa" with "aa"→"aab" matches at 0, giving "aab", then resumes
// at byte 2, copying the lone "a" to give "aaba".
TEST(Text, ReplaceAll) {
  struct {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expect;
  } cases[] = {
      {"a\\b\\c", "\\", "/", "a/b/c"},
      {"aaaa", "aa", "b", "bb"},           // left to right, no overlap
      {"aaa", "aa", "aab", "aaba"},
      {"abc", "", "x", "abc"},             // empty pattern: unchanged, no endless loop
      {"abc", nullptr, "x", "abc"},
      {"abc", "b", "", "ac"},
      {"abc", "b", nullptr, "ac"},
      {"", "a", "b", ""},
      {nullptr, "a", "b", ""},
      {"xyz", "q", "r", "xyz"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    std::string out = "old";
    // The argument order is output, replacement, text, then pattern.
    replaceAll(out, c.replacement, c.text, c.pattern);
    EXPECT_EQ(out, c.expect);
  }
}

// trim and trimLeft return 1 in every case here, null text included. A null or empty set strips
// whitespace: with the set "", "\v\f x" still comes out as "x". trimLeft leaves trailing
// characters, as in "a b \r\n".
TEST(Text, TrimAndTrimLeft) {
  struct {
    const char* text;
    const char* set;
    const char* both;
    const char* left;
  } cases[] = {
      {" \t a b \r\n", nullptr, "a b", "a b \r\n"},
      {"\v\f x", "", "x", "x"},
      {" \t \t", nullptr, "", ""},
      {";a;", ";", "a", "a;"},
      {";;;", ";", "", ""},
      {"abc", "xyz", "abc", "abc"},
      {"", nullptr, "", ""},
      {nullptr, nullptr, "", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    std::string both = "old", left = "old";
    EXPECT_EQ(trim(c.text, c.set, both), 1);
    EXPECT_EQ(trimLeft(c.text, c.set, left), 1);
    EXPECT_EQ(both, c.both);
    EXPECT_EQ(left, c.left);
  }
}

// Each run starts on a string holding kUnchanged. Expecting kUnchanged means the helper left its
// output untouched instead of clearing it.
TEST(Text, Parts) {
  struct {
    const char* what;
    std::function<void(std::string&)> run;
    const char* expect;
  } cases[] = {
      {"left 0", [](std::string& o) { leftPart(0, "abc", o); }, kUnchanged},
      {"left -1", [](std::string& o) { leftPart(-1, "abc", o); }, kUnchanged},
      {"left null", [](std::string& o) { leftPart(2, nullptr, o); }, kUnchanged},
      {"left 2", [](std::string& o) { leftPart(2, "abc", o); }, "ab"},
      {"left beyond", [](std::string& o) { leftPart(9, "abc", o); }, "abc"},
      {"right 0", [](std::string& o) { rightPart(0, "abc", o); }, kUnchanged},
      {"right 2", [](std::string& o) { rightPart(2, "abc", o); }, "bc"},
      {"right beyond", [](std::string& o) { rightPart(9, "abc", o); }, "abc"},
      {"mid null", [](std::string& o) { midPart(2, 0, nullptr, o); }, kUnchanged},
      {"mid empty", [](std::string& o) { midPart(2, 0, "", o); }, kUnchanged},
      {"mid 1..3", [](std::string& o) { midPart(3, 1, "abcdef", o); }, "bc"},
      {"mid last three", [](std::string& o) { midPart(6, -3, "abcdef", o); }, "def"},
      {"mid negative to", [](std::string& o) { midPart(-1, 0, "abcdef", o); }, "abcde"},
      {"mid from below 0 after adding", [](std::string& o) { midPart(2, -9, "abcdef", o); }, "ab"},
      {"mid to clamped", [](std::string& o) { midPart(99, 4, "abcdef", o); }, "ef"},
      {"mid from at length", [](std::string& o) { midPart(9, 6, "abcdef", o); }, kUnchanged},
      {"mid from not below to", [](std::string& o) { midPart(2, 2, "abcdef", o); }, kUnchanged},
      {"mid extreme positions", [](std::string& o) { midPart(INT32_MAX, INT32_MIN, "abc", o); }, "abc"},
      {"spaces 3", [](std::string& o) { makeSpaces(3, o); }, "   "},
      {"spaces 0", [](std::string& o) { makeSpaces(0, o); }, kUnchanged},
      {"pad", [](std::string& o) { padRight(5, o, "ab"); }, "ab   "},
      {"pad longer kept whole", [](std::string& o) { padRight(2, o, "abcd"); }, "abcd"},
      {"pad null", [](std::string& o) { padRight(5, o, nullptr); }, kUnchanged},
      {"pad 0", [](std::string& o) { padRight(0, o, "ab"); }, kUnchanged},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = kUnchanged;
    c.run(out);
    EXPECT_EQ(out, c.expect);
  }
}

TEST(Text, ShortenText) {
  struct {
    const char* text;
    const char* expect;
  } cases[] = {
      {nullptr, kUnchanged},
      {"", ""},
      {"abcdefghijkl", "abcdefghijkl"},                       // 12 bytes: as it is
      {"abcdefghijklmnopqrst", "abcdefghi..."},               // 20 single bytes
      {"abcdefgh\xd6\xd0xyzw", "abcdefgh...."},               // byte 8 starts 中
      {"abcdefg\xd6\xd0xyzwv", "abcdefg\xd6\xd0..."},         // byte 8 ends 中: kept whole
      {"\xb1\xed\xb1\xed\xb1\xed\xb1\xed\xb1\xed\xb1\xed\xb1\xed",  // seven times 表
       "\xb1\xed\xb1\xed\xb1\xed\xb1\xed...."},
      {"a\xb1\xed\xb1\xed\xb1\xed\xb1\xed\xb1\xed\xb1\xed", "a\xb1\xed\xb1\xed\xb1\xed\xb1\xed..."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    std::string out = kUnchanged;
    shortenText(c.text, out);
    EXPECT_EQ(out, c.expect);
    if (c.text && std::strlen(c.text) > 12) {
      EXPECT_EQ(out.size(), 12u);
    }
  }
}

// findChar gives the byte index of the first match, or -1 when there is none or the text is null.
TEST(Text, FindCharAndSplitCallName) {
  EXPECT_EQ(findChar(':', "Util::trim"), 4);
  EXPECT_EQ(findChar('q', "Util::trim"), -1);
  EXPECT_EQ(findChar(':', nullptr), -1);

  struct {
    const char* name;
    bool ok;
    const char* nameSpace;
    const char* function;
  } cases[] = {
      {"Util::trim", true, "Util", "trim"},
      {"Util::\xb4\xf2\xd3\xa1\xd0\xd0", true, "Util", "\xb4\xf2\xd3\xa1\xd0\xd0"},  // Util::打印行
      {"::trim", true, "ns?", "trim"},        // empty namespace leaves its out
      {"A::b::c", true, "A", "b::c"},         // the first "::"
      {"Util:trim", false, "ns?", "fn?"},
      {"getSize", false, "ns?", "fn?"},
      {nullptr, false, "ns?", "fn?"},
  };
  // splitCallName splits at the first "::" and returns true when it finds one. An empty namespace
  // leaves ns at its old value but still succeeds. Every failure leaves both outputs untouched.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    std::string ns = "ns?", fn = "fn?";
    EXPECT_EQ(splitCallName(c.name, ns, fn), c.ok);
    EXPECT_EQ(ns, c.nameSpace);
    EXPECT_EQ(fn, c.function);
  }
}

// normalizeLineEnds returns how many bytes it dropped. When CRLF pairs outnumber lone line ends,
// each lone LF or CR is removed, so "d\ne" becomes "de". Otherwise the text is copied as it is. A
// double-byte character's second byte is never taken as a line end, even when it is a CR or LF
// byte.
TEST(Text, NormalizeLineEnds) {
  struct {
    const char* what;
    const char* text;
    int32_t dropped;
    const char* expect;
  } cases[] = {
      {"pairs outnumber one lone LF", "a\r\nb\r\nc\r\nd\ne", 1, "a\r\nb\r\nc\r\nde"},
      {"lone CR at the very end", "a\r\nb\r\nc\r", 1, "a\r\nb\r\nc"},
      {"only lone LFs", "a\nb\nc\n", 0, "a\nb\nc\n"},
      {"only pairs", "a\r\nb\r\n", 0, "a\r\nb\r\n"},
      {"pairs do not outnumber", "a\r\nb\nc\n", 0, "a\r\nb\nc\n"},
      {"LF after a double-byte character's second byte",
       "\xb1\xed\n\r\n\r\n\r\n", 1, "\xb1\xed\r\n\r\n\r\n"},
      {"second byte never read as a line end", "\x81\r\r\n\r\nx\n", 1, "\x81\r\r\n\r\nx"},
      {"empty", "", 0, ""},
      {"null", nullptr, 0, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "old";
    EXPECT_EQ(normalizeLineEnds(c.text, out), c.dropped);
    EXPECT_EQ(out, c.expect);
  }
}

// splitText appends to the list, keeping "kept". Any byte of the separator set splits the text,
// and empty pieces are skipped.
TEST(Text, SplitText) {
  std::vector<std::string> list = {"kept"};
  splitText(";a;;b c;", list, "; ");
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "a", "b", "c"}));
  list.clear();
  splitText("line1\nline2", list, nullptr);  // no separators: the whole text
  EXPECT_EQ(list, (std::vector<std::string>{"line1\nline2"}));
  list.clear();
  splitText(nullptr, list, ";");
  EXPECT_TRUE(list.empty());
}

// Every target first gets a junk element through "add". Because no expected tree holds it, both
// split helpers must empty the target first.
TEST(Text, SplitIntoObjects) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  struct {
    const char* what;
    std::function<bool(YUB_X*)> run;
    const char* expect;
  } cases[] = {
      {"pieces", [](YUB_X* t) { return splitToObject(t, ";a;;b;", ";"); }, "{'a' 'b'}"},
      {"lines", [](YUB_X* t) { return splitLinesToObject("a\r\nb\r\n", t); }, "{'a' 'b' ''}"},
      {"lines keep empty ones", [](YUB_X* t) { return splitLinesToObject("\r\nx\r\n\r\ny", t); },
       "{'' 'x' '' 'y'}"},
      {"lines normalised first", [](YUB_X* t) { return splitLinesToObject("a\r\nb\r\nc\nd", t); },
       "{'a' 'b' 'cd'}"},
      {"empty text", [](YUB_X* t) { return splitLinesToObject("", t); }, "{''}"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_X target = newObject(rt);
    YUB_X junk(1);
    call(target.getObject(), "add", nullptr, {junk});
    EXPECT_TRUE(c.run(&target));
    EXPECT_EQ(tree(target.getObject()), c.expect);
  }

  // A value holding nothing is turned into a new object, so splitting still succeeds.
  YUB_X fresh;  // made an object through "Util::assureObject"
  EXPECT_TRUE(splitToObject(&fresh, "x y", " "));
  EXPECT_EQ(tree(fresh.getObject()), "{'x' 'y'}");
}

// With no runtime installed, a value that is not an object can't become one. Both helpers then
// fail and leave the value an int, and a null target also fails.
TEST(Text, SplitIntoObjectsNeedsAnObject) {
  YUB_X number(3);  // no runtime: it cannot be made an object
  EXPECT_FALSE(splitToObject(&number, "a;b", ";"));
  EXPECT_FALSE(splitLinesToObject("a", &number));
  EXPECT_TRUE(number.isInt());
  EXPECT_FALSE(splitToObject(nullptr, "a", ";"));
}

}  // namespace
