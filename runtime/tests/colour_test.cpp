// Colour values, their text forms, brightness and gradients, as tables.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "util/colours/colours.h"

namespace {

using namespace util::colour;

// A COLORREF back in the web's 0xRRGGBB order.
uint32_t webOrder(uint32_t c) { return redOf(c) << 16 | greenOf(c) << 8 | blueOf(c); }

// Swaps the case of each letter, so a name still matches only if parsing ignores case; the cast to
// unsigned char keeps bytes above 127 from reaching isupper as negative values, which the C
// library does not allow.
std::string caseFlipped(const char* name) {
  std::string s = name;
  for (char& c : s) c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
  return s;
}

// Rows 0 to 146 are the named colours in rising web order and rows 147 and 148 are two names for
// kNoColour; each named row is compared with the one before it after webOrder, so Red, stored as
// 0x0000FF, sorts as 0xFF0000, after every colour with less red.
TEST(ColourTable, OrderedByWebValueEndingWithTheNoColourNames) {
  std::span<const NamedColor> table = ColorTable();
  ASSERT_EQ(table.size(), 149u);
  for (size_t i = 1; i < 147; ++i) {
    SCOPED_TRACE(table[i].name);
    EXPECT_EQ(table[i].value >> 24, 0u);
    EXPECT_LE(webOrder(table[i - 1].value), webOrder(table[i].value));
  }
  EXPECT_STREQ(table[0].name, "Black");
  EXPECT_STREQ(table[146].name, "White");
  EXPECT_STREQ(table[147].name, "Transparent");
  EXPECT_STREQ(table[148].name, "NoColor");
  EXPECT_EQ(table[147].value, kNoColour);
  EXPECT_EQ(table[148].value, kNoColour);
}

// Several names share a value, and colorToText must give the earliest row's name: "grey" and
// "Gray" both parse to 0x808080, which writes as "Gray", and Transparent and NoColor both write as
// "Transparent".
TEST(ColourTable, EveryNameRoundTripsToTheFirstNameOfItsValue) {
  std::span<const NamedColor> table = ColorTable();
  for (const NamedColor& row : table) {
    SCOPED_TRACE(row.name);
    const char* first = nullptr;
    for (const NamedColor& other : table)
      if (other.value == row.value) {
        first = other.name;
        break;
      }
    EXPECT_EQ(parseColor(row.name), row.value);
    EXPECT_EQ(parseColor(caseFlipped(row.name)), row.value);
    EXPECT_EQ(colorToText(parseColor(row.name)), first);
  }
}

// Worked cases: "#123456" gives 0x563412 because the first hex pair goes to the low byte; rgb text
// clamps, so 300 becomes 255 and -5 becomes 0, giving 0x0700FF; a hex form without exactly six
// digits gives 0; the empty text is the no-colour value, while unknown names and plain numbers
// give 0.
TEST(ColourText, ParsingEveryForm) {
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"", 0xFF000000},
      {"#ff0000", 0x0000FF},
      {"#FF0000", 0x0000FF},
      {"#123456", 0x563412},
      {"#-10000", 0x0000FF},  // "-1" read as strtol reads it, low 8 bits kept
      {"# f0000", 0x00000F},
      {"#zz0000", 0x000000},
      {"#fff", 0},
      {"#12345", 0},
      {"#1234567x", 0},
      {"RGB(300,-5,7)", 0x0700FF},
      {"rgb 1,2,3", 0x030201},
      {"rgb(1,,2,3)", 0x030201},
      {"Rgb((4,5,6))", 0x060504},
      {"rgb(1,2)", 0},
      {"rgb(1,2,3,4)", 0},
      {"rgba(1,2,3,4)", 0},
      {"rgb", 0},
      {"grey", 0x808080},
      {"GREY", 0x808080},
      {"Gray", 0x808080},
      {"cyan", 0xFFFF00},
      {"mediumpurple", 0xD87093},
      {"palevioletred", 0x9370D8},
      {"transparent", 0xFF000000},
      {"NOCOLOR", 0xFF000000},
      {"255", 0},
      {"Reddish", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseColor(c.text), c.value);
  }
}

// A value with a name writes as its first name, any other as lowercase hex in web order, so
// 0x0A0B0C writes as "#0c0b0a"; a top byte other than kNoColour's is dropped, so 0x01000000 writes
// as "#000000", not "Black".
TEST(ColourText, WritingTheFirstNameOrHex) {
  struct Case {
    uint32_t value;
    const char* text;
  } cases[] = {
      {0xFF000000, "Transparent"}, {0x0000FF, "Red"},        {0x563412, "#123456"},
      {0x01000000, "#000000"},     {0x808080, "Gray"},       {0xFFFF00, "Aqua"},
      {0xFF00FF, "Fuchsia"},       {0xD87093, "MediumPurple"}, {0x008CFF, "Darkorange"},
      {0x0A0B0C, "#0c0b0a"},       {0x00000000, "Black"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(colorToText(c.value), c.text);
  }
}

// The top byte is cleared, then each channel is multiplied by 255 over the largest channel and
// truncated; with all channels 0 the answer is white, so 0x01000000 also gives 0xFFFFFF.
TEST(ColourMath, Brightest) {
  struct Case {
    uint32_t in, out;
  } cases[] = {
      {0x000000, 0xFFFFFF},
      {0x000080, 0x0000FF},
      {0xFF0000FF, 0x0000FF},  // largest already 255: only the top byte goes
      {0x204080, 0x3F7FFF},    // 128 -> 255, 64 -> 127, 32 -> 63 (truncated)
      {0x01000000, 0xFFFFFF},
      {0x000019, 0x0000FF},    // 25 reaches 255 exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(brightestColor(c.in), c.out);
  }
}

// Each channel is multiplied by the factor; when any product passes 255 all three are multiplied
// by 255 over the largest, so 0x808080 times 4 gives 512 each and ends at 255 each; with an
// infinite factor the zero channels give not-a-number, which reads as 0.
TEST(ColourMath, ScaleByFactor) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    uint32_t in;
    double factor;
    uint32_t out;
  } cases[] = {
      {0x203040, 0.5, 0x101820},
      {0x102030, 2.0, 0x204060},
      {0x808080, 4.0, 0xFFFFFF},    // all past 255: scaled down together
      {0x000080, 3.0, 0x0000FF},
      {0x402080, 4.0, 0x7F3FFF},    // 512, 128, 256 scaled by 512/255
      {0x010203, -1.0, 0xFFFEFD},   // negative products wrap to their low byte
      {0xFF000010, 1.0, 0x000010},  // the top byte is cleared
      {0x000001, 263.0, 0x0000FF},  // 263 scaled back reaches 255 exactly
      // Huge factors scale down like any other; products below the int range read as the
      // original 32-bit conversion gave them (low byte 0), and so does not-a-number.
      {0x000010, 1e300, 0x0000FF},
      {0x000010, inf, 0x0000FF},
      {0x100000, inf, 0xFF0000},
      {0x000010, -1e300, 0},
      {0x000010, std::nan(""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    EXPECT_EQ(scaleColor(c.in, c.factor), c.out);
  }
}

// The step count is the smallest nonzero channel difference, top byte ignored, and step k moves
// each channel k times its difference over that count, truncated: from 0 to 0x000806 the count is
// 6 and step 1 is 0x000101; a last step still differing from the second colour in the top byte
// gets that colour appended.
TEST(ColourMath, Gradient) {
  std::vector<uint32_t> grey = makeColorGradient(0x000000, 0xFFFFFF);
  ASSERT_EQ(grey.size(), 256u);
  for (uint32_t k = 0; k < 256; ++k) EXPECT_EQ(grey[k], k * 0x010101) << k;

  std::vector<uint32_t> down = makeColorGradient(0xFFFFFF, 0x000000);
  ASSERT_EQ(down.size(), 256u);
  EXPECT_EQ(down[1], 0xFEFEFEu);
  EXPECT_EQ(down.back(), 0u);

  struct Case {
    const char* label;
    uint32_t from, to;
    std::vector<uint32_t> list;
  } cases[] = {
      {"equal", 5, 5, {5}},
      {"differ in the top byte only", 0xFF000000, 0, {0xFF000000, 0}},
      {"steps by the smallest difference", 0x000000, 0x000302, {0x000000, 0x000101, 0x000302}},
      {"last step lands on the second colour", 0x000000, 0x000806,
       {0x000000, 0x000101, 0x000202, 0x000403, 0x000504, 0x000605, 0x000806}},
      {"last step misses the top byte", 0x000000, 0x01000002, {0x000000, 0x000001, 0x000002, 0x01000002}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(makeColorGradient(c.from, c.to), c.list);
  }
}

}  // namespace
