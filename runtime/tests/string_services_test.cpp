// The string services through the real library: argument checks, results, and the lists
// the split services fill. The text rules themselves are tabled in text_test.cpp.
// GBK characters used: 中 D6 D0, 昞 95 5C (trail byte "\"), 乤 81 61 (trail "a").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service_calls.h"

namespace runtime_test {
namespace {

// Each overload picks the value's kind by the argument's C++ type, so X(5) is an int, X(5.0) a
// real and X("5") a text; the width and count rows depend on that difference, for example X(5.4)
// and X("8").
YUB_X X(const char* text) { return YUB_X(text); }
YUB_X X(const std::string& text) { return YUB_X(text); }
YUB_X X(int32_t value) { return YUB_X(value); }
YUB_X X(double value) { return YUB_X(value); }

// One hundred letters cycling through the alphabet, so position k holds 'a' + k % 26 and position
// 26 is 'a' again; being longer than the default cut width of 80, it makes every trancXxx row
// actually cut.
const std::string kHundred = [] {
  std::string s;
  for (int k = 0; k < 100; ++k) s += static_cast<char>('a' + k % 26);
  return s;
}();

using StringServices = ServiceTest;

// Each row goes through runAnswerTable, whose result starts as the text "untouched", so a refused
// row (answer 0) proves the service left the result alone. Default widths come from the rows
// themselves: toLeft of "ab" pads to 79, "ab" plus 77 spaces. trancRight of kHundred cuts to 80,
// its first 77 letters plus "...". trancCenter keeps 38 letters at the front and the last 39
// (substr(61)), 38 + 3 + 39 = 80. trancLeft with the text "10" keeps "..." plus the last 7
// letters.
TEST_F(StringServices, Table) {
  // As show() writes a string, so it equals the "untouched" value that runAnswerTable starts each
  // result with.
  const std::string untouched = S("untouched");
  // Some rows pin down byte rules. strcmp of "\x80" against "a" answers 1, so bytes compare as
  // unsigned (0x80 > 0x61). findSubstringAddr of "\\" in "\x95\x5C\\" answers 2, not 1, because
  // the 5C at offset 1 is the trail byte of a GBK pair. For the same reason isTailMatch of
  // "a\x95\x5C" against "\\" answers 0, and isHeadMatchNoCase does not fold the trail byte 41 to
  // 61.
  runAnswerTable({
      // Refused: wrong counts, missing or wrongly kinded arguments.
      {"Util::getLetters", {X(1)}, 0, untouched},
      {"Util::toUpper", {}, 0, untouched},
      {"Util::toUpper", {X(5)}, 0, untouched},
      {"Util::toUpper", {X("a"), X("b")}, 0, untouched},
      {"Util::trim", {X("a"), X(1)}, 0, untouched},
      {"Util::toLeft", {X("a"), X(1)}, 0, untouched},
      {"Util::toLeft", {X("a"), X(" "), YUB_X()}, 0, untouched},
      {"Util::toLeft", {X("a"), X(" "), X(5), X(5)}, 0, untouched},
      {"Util::trancLeft", {X(12), X(5)}, 0, untouched},
      {"Util::strcmp", {X("a"), X(1)}, 0, untouched},
      {"Util::strncmp", {X("a"), X("b"), X(1.0)}, 0, untouched},
      {"Util::strnicmp", {X("a"), X("b"), X("1")}, 0, untouched},
      {"Util::findSubstringAddr", {X("a"), X(1)}, 0, untouched},
      {"Util::replaceSubStrings", {X("a"), X("b")}, 0, untouched},
      {"Util::decompose", {X("a")}, 0, untouched},
      {"Util::joinStrings", {X(","), }, 0, untouched},
      {"Util::joinStrings", {X(1), X(2)}, 0, untouched},
      {"Util::mergeToString", {X("x")}, 0, untouched},
      {"Util::spliteToLines", {X(3)}, 0, untouched},
      // Character classes.
      {"Util::getLetters", {}, 1, S("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")},
      {"Util::getLowercase", {}, 1, S("abcdefghijklmnopqrstuvwxyz")},
      {"Util::getUppercase", {}, 1, S("ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
      {"Util::getDigits", {}, 1, S("0123456789")},
      {"Util::getHexdigits", {}, 1, S("0123456789abcdefABCDEF")},
      {"Util::getOctdigits", {}, 1, S("01234567")},
      {"Util::getPunctuation", {}, 1, S("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")},
      {"Util::getWhitespace", {}, 1, S("\t\n\v\f\r ")},
      {"Util::getPrintable", {}, 1,
       S("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
         "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\t\n\v\f\r ")},
      // Case, reversing, escaping.
      {"Util::toUpper", {X("a\x81\x61" "b")}, 1, S("A\x81\x61" "B")},
      {"Util::toLower", {X("AbC")}, 1, S("abc")},
      {"Util::swapCase", {X("aBc")}, 1, S("AbC")},
      {"Util::toCapitalize", {X("hELLO wORLD")}, 1, S("Hello World")},
      {"Util::toCapitalize", {X("\xD6\xD0" "abc")}, 1, S("\xD6\xD0" "Abc")},
      {"Util::reverse", {X("a\x95\x5C" "b")}, 1, S("b\x95\x5C" "a")},
      {"Util::toHtmlString", {X("&<")}, 1, S("&amp;&lt;")},
      // Trimming.
      {"Util::trim", {X(" \t a b \r\n")}, 1, S("a b")},
      {"Util::trim", {X(" a "), X("")}, 1, S("a")},
      {"Util::trim", {X("xyaxyx"), X("xy")}, 1, S("a")},
      {"Util::trimLeft", {X("  a  ")}, 1, S("a  ")},
      {"Util::trimRight", {X("  a  ")}, 1, S("  a")},
      // Widths: the width read as an int, a rounded real or a decimal text; defaults from
      // the module's line width (79 to pad, 80 to cut).
      {"Util::toLeft", {X("abcd"), X("xy"), X(9)}, 1, S("abcdxyxyx")},
      {"Util::toCenter", {X("abc"), X(" "), X("8")}, 1, S("  abc   ")},
      {"Util::toRight", {X("ab"), X("-"), X(5.4)}, 1, S("---ab")},
      {"Util::toLeft", {X("ab")}, 1, S("ab" + std::string(77, ' '))},
      {"Util::toRight", {X("ab"), X("*")}, 1, S(std::string(77, '*') + "ab")},
      {"Util::toLeft", {X("ab"), X(" "), X(-3)}, 1, S("")},
      // A padded text longer than 64 MiB is refused as a failed allocation.
      {"Util::toLeft", {X("ab"), X(" "), X((64 << 20) + 1)}, 0, untouched},
      {"Util::toCenter", {X("ab"), X(" "), X(2000000000)}, 0, untouched},
      {"Util::toRight", {X("ab"), X("xy"), X(INT32_MAX)}, 0, untouched},
      {"Util::trancRight", {X(kHundred)}, 1, S(kHundred.substr(0, 77) + "...")},
      {"Util::trancLeft", {X(kHundred)}, 1, S("..." + kHundred.substr(23))},
      {"Util::trancCenter", {X(kHundred)}, 1, S(kHundred.substr(0, 38) + "..." + kHundred.substr(61))},
      {"Util::trancLeft", {X(kHundred), X("10")}, 1, S("..." + kHundred.substr(93))},
      {"Util::trancRight", {X("abc"), X(3)}, 1, S("abc")},
      // Comparing.
      {"Util::strcmp", {X("\x80"), X("a")}, 1, I(1)},
      {"Util::strcmp", {X("a"), X("b")}, 1, I(-1)},
      {"Util::strcmp", {X("a"), X("a")}, 1, I(0)},
      {"Util::compareNoCase", {X("ABC"), X("abc")}, 1, I(0)},
      {"Util::stricmp", {X("ABC"), X("abc")}, 1, I(0)},
      {"Util::strncmp", {X("abcx"), X("abcy"), X(3)}, 1, I(0)},
      {"Util::strnicmp", {X("ABcx"), X("abCx"), X(4)}, 1, I(0)},
      // Searching and matching.
      {"Util::findSubstringAddr", {X("hello"), X("l")}, 1, I(2)},
      {"Util::findSubstringAddr", {X("hello"), X("z")}, 1, I(-1)},
      {"Util::findSubstringAddr", {X("hello"), X("")}, 1, I(0)},
      {"Util::findSubstringAddr", {X("\x95\x5C\\"), X("\\")}, 1, I(2)},
      {"Util::findSubstringAddrNoCase", {X("Hello"), X("LL")}, 1, I(2)},
      {"Util::isHeadMatch", {X("Hello"), X("He")}, 1, I(1)},
      {"Util::isHeadMatch", {X("Hello"), X("he")}, 1, I(0)},
      {"Util::isHeadMatchNoCase", {X("Hello"), X("hE")}, 1, I(1)},
      {"Util::isHeadMatchNoCase", {X("\x81\x41"), X("\x81\x61")}, 1, I(0)},
      {"Util::isTailMatch", {X("lo"), X("hello")}, 1, I(0)},
      {"Util::isTailMatch", {X("a\x95\x5C"), X("\\")}, 1, I(0)},
      {"Util::isTailMatchNoCase", {X("Hello"), X("LO")}, 1, I(1)},
      {"Util::isContain", {X("ab"), X("")}, 1, I(1)},
      {"Util::isContain", {X("abc"), X("d")}, 1, I(0)},
      {"Util::isContainNoCase", {X("Hello"), X("ELL")}, 1, I(1)},
      // Replacing, decomposing, joining.
      {"Util::replaceSubStrings", {X("xAAAAy"), X("AA"), X("b")}, 1, S("xbby")},
      {"Util::replaceSubStrings", {X("abc"), X(""), X("b")}, 1, S("abc")},
      {"Util::decompose", {X("key=value"), X("=")}, 1, S("key")},
      {"Util::decompose", {X("key"), X("=")}, 1, S("")},
      {"Util::joinStrings", {X(", "), X(1), X(2.5)}, 1, S("1, 2.5000")},
      {"Util::joinStrings", {X("-"), X("a"), YUB_X(), X("b")}, 1, S("a--b")},
  });
}

// handlerOf must find a handler for every service name, including the ones with odd spellings,
// which must stay exactly as they are.
TEST_F(StringServices, EveryNameIsRegistered) {
  for (const char* name :
       {"Util::getLetters", "Util::getLowercase", "Util::getUppercase", "Util::getDigits",
        "Util::getHexdigits", "Util::getOctdigits", "Util::getPunctuation", "Util::getPrintable",
        "Util::getWhitespace", "Util::toUpper", "Util::toLower", "Util::toCapitalize",
        "Util::toCenter", "Util::toLeft", "Util::toRight", "Util::trancCenter", "Util::trancLeft",
        "Util::trancRight", "Util::mergeToString", "Util::trim", "Util::trimLeft",
        "Util::trimRight", "Util::reverse", "Util::swapCase", "Util::spliteToLines",
        "Util::spliteToTokens", "Util::spliteToChars", "Util::joinStrings",
        "Util::spliteToSubStrings", "Util::toHtmlString", "Util::compareNoCase", "Util::strcmp",
        "Util::stricmp", "Util::strncmp", "Util::strnicmp", "Util::decompose",
        "Util::findSubstringAddr", "Util::findSubstringAddrNoCase", "Util::isHeadMatch",
        "Util::isHeadMatchNoCase", "Util::isTailMatch", "Util::isTailMatchNoCase",
        "Util::isContain", "Util::isContainNoCase", "Util::replaceSubStrings"})
    EXPECT_NE(handlerOf(name), nullptr) << name;
  // Both names are bound to a single handler, so compareNoCase and stricmp cannot give different
  // answers.
  EXPECT_EQ(handlerOf("Util::stricmp"), handlerOf("Util::compareNoCase"));
}

// With a null result pointer the services check only the argument count, not the kinds. toUpper
// with an int answers 1 here but 0 in the table, while toUpper with no argument still answers 0.
TEST_F(StringServices, WithoutAResultOnlyTheCountIsChecked) {
  const struct {
    const char* name;
    Args args;
    uint8_t answer;
  } cases[] = {
      {"Util::toUpper", {X(5)}, 1},
      {"Util::toLeft", {X(5), X(5), X(5)}, 1},
      {"Util::spliteToChars", {X(5)}, 1},
      {"Util::toUpper", {}, 0},
      {"Util::decompose", {X(5), X(5)}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Copied because send may write into its arguments, as decompose does with its third.
    Args args = c.args;
    EXPECT_EQ(send(c.name, nullptr, args), c.answer);
  }
}

// decompose splits at the first delimiter that is not the trail byte of a GBK pair. In "a\x95\x5C"
// "b\\c" the 5C inside the pair is skipped, so the head "a", pair, "b" is the result and "c"
// replaces the int 7 in the third argument.
TEST_F(StringServices, DecomposeWritesTheRestIntoItsThirdArgument) {
  Args args{X("a\x95\x5C" "b\\c"), X("\\"), YUB_X(7)};
  YUB_X result;
  ASSERT_EQ(send("Util::decompose", &result, args), 1);
  EXPECT_EQ(show(result), S("a\x95\x5C" "b"));
  EXPECT_EQ(show(args[2]), S("c"));

  // With an empty delimiter the rest is an empty text, and it is written even though no result is
  // asked for.
  Args missing{X("abc"), X(""), YUB_X(7)};
  ASSERT_EQ(send("Util::decompose", nullptr, missing), 1);  // the out argument is an effect
  EXPECT_EQ(show(missing[2]), S(""));
}

// spliteToLines splits only at "\r\n": a trailing "\r\n" leaves an empty last piece, an empty text
// gives one empty piece, and "\n" alone does not split. spliteToTokens drops empty runs between
// separators and gives no pieces for an empty text. spliteToChars keeps each GBK pair as one
// piece.
TEST_F(StringServices, SplitsFillAList) {
  using List = std::vector<std::string>;
  const struct {
    const char* name;
    Args args;
    List pieces;
  } cases[] = {
      {"Util::spliteToLines", {X("a\r\nb\r\n")}, {S("a"), S("b"), S("")}},
      {"Util::spliteToLines", {X("")}, {S("")}},
      {"Util::spliteToLines", {X("a\nb\n")}, {S("a\nb\n")}},
      {"Util::spliteToTokens", {X("a b,,c\r\n")}, {S("a"), S("b"), S("c")}},
      {"Util::spliteToTokens", {X("")}, {}},
      {"Util::spliteToSubStrings", {X("a;b|c"), X(";|")}, {S("a"), S("b"), S("c")}},
      {"Util::spliteToChars", {X("a\xD6\xD0\x95\x5C")}, {S("a"), S("\xD6\xD0"), S("\x95\x5C")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Args args = c.args;
    // An int rather than an object, so the service must make a new list and store it in the
    // result.
    YUB_X result(12);  // not an object yet: a new list is made
    ASSERT_EQ(send(c.name, &result, args), 1);
    EXPECT_EQ(elementsOf(result), c.pieces);
  }

  // A result that already holds a list keeps that list, emptied first.
  YUB_X list = newObject({X("old"), X("older")});
  // The object's address is kept so the test can check that the same list object is reused and not
  // replaced.
  YUB_IEntry* before = list.getObject();
  Args args{X("x y")};
  ASSERT_EQ(send("Util::spliteToTokens", &list, args), 1);
  EXPECT_EQ(list.getObject(), before);
  // Both old elements are gone and only the new tokens remain, so the list is emptied before it is
  // filled.
  EXPECT_EQ(elementsOf(list), (List{S("x"), S("y")}));
}

// Each element is written as text the way joinStrings writes it: an int plainly, a real with four
// decimals (2.5 gives "2.5000"), a text as it is.
TEST_F(StringServices, MergeJoinsTheElementTexts) {
  YUB_X list = newObject({X(1), X("x"), X(2.5)});
  const struct {
    Args args;
    std::string result;
  } cases[] = {
      {{list, X("+")}, S("1+x+2.5000")},
      {{list}, S("1x2.5000")},
      {{list, X(7)}, S("1x2.5000")},  // a separator that is no text is empty
  };
  for (const auto& c : cases) {
    Args args = c.args;
    YUB_X result;
    ASSERT_EQ(send("Util::mergeToString", &result, args), 1);
    EXPECT_EQ(show(result), c.result);
  }
  // A list with no elements merges to an empty text and still answers 1.
  Args empty{newObject({}), X(",")};
  YUB_X result;
  ASSERT_EQ(send("Util::mergeToString", &result, empty), 1);
  EXPECT_EQ(show(result), S(""));
}

}  // namespace
}  // namespace runtime_test
