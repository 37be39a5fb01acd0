// Layout values, the line writers' escaping and the kind tables: plain functions, no runtime.
#include <gtest/gtest.h>

#include "scada/bricks/brick.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/records/ldl_lines.h"

namespace {

// Terms are added up. An integer counts as it is, and a number followed by % counts as that share
// of the extent. Reading stops at the first unreadable term and keeps the sum so far. For example
// "50%+10" over 300 gives 150 + 10 = 160, "12.5%" of 80 gives 10, "50%" of 101 gives 50.5 cut to
// 50, and in "-10 20" the minus also applies to 20, giving -30.
TEST(LayoutValue, TextsAreSumsOfIntegersAndPercentages) {
  struct Case {
    const char* text;
    int32_t extent;
    int32_t expected;
  } cases[] = {
      // nothing readable, or reading stops at once
      {"", 300, 0},
      {"abc", 300, 0},
      {"1.5", 300, 0},  // a decimal number is only a percentage
      {".5%", 300, 0},
      {"%", 300, 0},
      // the sum so far stands where reading stops
      {"20abc", 300, 20},
      {"10 1.5 20", 300, 10},
      {"100%-20", 300, 280},
      {"50%+10", 300, 160},
      {"10 20", 300, 30},
      {"-10 20", 300, -30},  // the minus stays in force
      {"-5", 300, -5},
      {"- 10 + 5", 300, -5},
      {"12.5%", 80, 10},
      {"50%", 101, 50},  // truncated towards zero
      {"-50%", 101, -50},
      {"50%", 0, 0},
      {"\t7\r\n", 300, 7},
      // far beyond any page: held at the int range, never wrapped
      {"99999999999999999999999", 300, INT32_MAX},
      {"-99999999999999999999999", 300, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScadaBrick::parseLayoutTerms(c.text, c.extent), c.expected);
    // Reading a text value must give the same result as parsing its characters directly.
    EXPECT_EQ(ScadaBrick::evalLayoutValue(YUB_X(c.text), c.extent), c.expected);
  }
  // A null text pointer reads as 0.
  EXPECT_EQ(ScadaBrick::parseLayoutTerms(nullptr, 300), 0);
}

// Only int and text values count. A real such as 12.7 and an empty value both give 0.
TEST(LayoutValue, OnlyIntegersAndTextsCount) {
  EXPECT_EQ(ScadaBrick::evalLayoutValue(YUB_X(), 300), 0);
  EXPECT_EQ(ScadaBrick::evalLayoutValue(YUB_X(12.7), 300), 0);
  EXPECT_EQ(ScadaBrick::evalLayoutValue(YUB_X(int32_t{-12}), 300), -12);
}

// CRLF, a lone LF and a lone CR each become CRLF and a tab, so "\n\r" counts as two breaks. A
// trailing break still leaves its tab, and all other bytes pass through unchanged.
TEST(LdlWriter, ValuesWithLineBreaksContinueOnTabbedLines) {
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a\r\nb", "a\r\n\tb"},
      {"a\nb", "a\r\n\tb"},
      {"a\rb", "a\r\n\tb"},
      {"a\n\rb", "a\r\n\t\r\n\tb"},  // LF then a lone CR: two breaks
      {"a\r\n\r\n%\tx", "a\r\n\t\r\n\t%\tx"},
      {"end\r\n", "end\r\n\t"},
      {"\xD6\xD0\n\xCE\xC4", "\xD6\xD0\r\n\t\xCE\xC4"},  // GBK bytes pass unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(scadaLDL::lineValue(c.value), c.expected);
  }
  std::string line = "old";
  // Replaces what the line held ("old" is gone). The name goes in parentheses, then a tab, the
  // escaped value and CRLF.
  scadaLDL::writeLine("a\nb", line, "tip");
  EXPECT_EQ(line, "(tip)\ta\r\n\tb\r\n");
  // The text form puts the name in square brackets.
  scadaLDL::writeTextLine("brick", line, "type");
  EXPECT_EQ(line, "[type]\tbrick\r\n");
}

// Unknown codes, whether negative, 20 or 9999, are all named "brick".
TEST(BrickKinds, TypeNamesAndTheFactory) {
  struct Case {
    int32_t code;
    const char* name;
  } cases[] = {
      {-1, "brick"}, {0, "brick"}, {20, "brick"}, {9999, "brick"},
      {1, "brick_text"}, {2, "brick_line"}, {5, "brick_HTML"}, {11, "brick_TabControl"},
      {13, "brick_SliderControl"}, {16, "brick_ScadaWnd"}, {17, "brick_GoWnd"},
      {18, "brick_bezier"}, {19, "brick_arc"}, {10000, "brick_combination"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string name;
    ScadaBrick::typeNameOf(c.code, name);
    EXPECT_EQ(name, c.name);
  }
  // -1 is the only listed code with no brick. The other unknown codes give a plain brick of type 0
  // that is visible and can be hit-tested.
  EXPECT_EQ(ScadaBrick::newBrickOfType(-1), nullptr);
  for (int32_t code : {0, 77, -2}) {
    ScadaBrick* brick = ScadaBrick::newBrickOfType(code);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->getType(), 0);
    EXPECT_EQ(brick->visible, 1);
    EXPECT_EQ(brick->canHitTest, 1);
    delete brick;
  }
  ScadaBrick* group = ScadaBrick::newBrickOfType(10000);
  EXPECT_EQ(group->getType(), 10000);
  delete group;
}

// Case does not matter, but the rest of the name must match exactly. A trailing space, an empty
// name or an unknown name all give 0.
TEST(BrickKinds, TheReaderTakesTypeNamesWithoutRegardToCase) {
  struct Case {
    const char* name;
    int32_t code;
  } cases[] = {
      {"", 0},           {"brick", 0},         {"nonsense", 0},         {"brick_text ", 0},
      {"BRICK_TEXT", 1}, {"brick_arc", 19},    {"Brick_Combination", 10000},
      {"brick_scadaWnd", 16}, {"brick_goWnd", 17}, {"brick_html", 5}, {"brick_treecontrol", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScadaBrick_Combination::typeCodeOfName(c.name), c.code);
  }
}

}  // namespace
