// Fonts, pens, margins, shadows and the colour rule: reading from property objects made by
// the real LDL reader, writing design lines, and reading those lines back.
#include <gtest/gtest.h>

#include "gui/image_dc.h"
#include "records_support.h"
#include "scada/bricks/records/color.h"
#include "scada/bricks/records/edges.h"
#include "scada/bricks/records/font.h"
#include "scada/bricks/records/pen.h"
#include "scada/bricks/records/shadow.h"

namespace {

using records_test::memberOf;
using records_test::objectFromLdl;
using records_test::subObject;

constexpr const char* kSongTi = "\xCB\xCE\xCC\xE5";  // 宋体

// out starts with all three fields non-default. Every case expects alpha 255 afterwards, and
// colour values are stored as 0xBBGGRR: Red gives 0x0000FF, and #102030 gives 0x302010. A missing
// value or a real number returns false and leaves out unset.
TEST(ColorRule, NamesNumbersAndColoursWithAlpha) {
  YUB_X none;
  struct Case {
    const char* what;
    YUB_X value;
    bool answer;
    scadaColor colour;
  } cases[] = {
      {"no value", none, false, {1, 0, 255}},
      {"a real is no colour", YUB_X(1.5), false, {1, 0, 255}},
      {"name", YUB_X("Red"), true, {0, 0x0000FF, 255}},
      {"hex text", YUB_X("#102030"), true, {0, 0x302010, 255}},
      {"int", YUB_X(0x123456), true, {0, 0x123456, 255}},
      {"with alpha part: unset", YUB_X("Transparent"), true, {1, 0, 255}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    scadaColor out{0, 7, 9};
    EXPECT_EQ(scadaColorOf(c.value, out), c.answer);
    EXPECT_EQ(out.noColor, c.colour.noColor);
    EXPECT_EQ(out.color, c.colour.color);
    EXPECT_EQ(out.alpha, 255);
  }
}

// Weight names are matched regardless of case, and numeric text is kept: 650 stays 650. Each case
// also expects pitch-and-family 32.
TEST(FontRead, SizesWeightsAndFaces) {
  struct Case {
    const char* ldl;
    int height;
    int weight;
    const char* face;
  } cases[] = {
      {"(font.size)\t5", 8, 400, "sans-serif"},  // 1 to 7 read as 8
      {"(font.size)\t8\r\n(font.name)\t", 8, 400, "sans-serif"},
      {"(font.italic)\t1", 12, 400, "sans-serif"},  // absent size: 12
      {"(font.weight)\tBOLD", 12, 700, "sans-serif"},
      {"(font.weight)\tsemibold", 12, 600, "sans-serif"},
      {"(font.weight)\t650", 12, 650, "sans-serif"},
      {"(font.weight)\tabc", 12, 0, "sans-serif"},  // a text without digits
      {"(font.size)\t20\r\n(font.name)\t\xCB\xCE\xCC\xE5", 20, 400, kSongTi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ldl);
    scadaFont font;
    ASSERT_TRUE(font.read(subObject(c.ldl, "font")));
    ASSERT_NE(font.desc(), nullptr);
    EXPECT_EQ(font.autoSizeRecord(), nullptr);
    EXPECT_EQ(font.desc()->height, c.height);
    EXPECT_EQ(font.desc()->weight, c.weight);
    EXPECT_EQ(font.desc()->face, c.face);
    EXPECT_EQ(font.desc()->pitchAndFamily, 32);
  }
  // A failed read empties a font that setDefault() had filled. setDefault() then gives back
  // defaultDesc(), which has a height of 18.
  scadaFont font;
  font.setDefault();
  EXPECT_FALSE(font.read(YUB_X(3)));
  EXPECT_TRUE(font.empty());
  font.setDefault();
  EXPECT_EQ(*font.desc(), scadaFont::defaultDesc());
  EXPECT_EQ(font.desc()->height, 18);
  EXPECT_EQ(font.desc()->face, kSongTi);
}

// A size of 0, or -1 further down, marks auto-size: no description exists until autoSize()
// measures text against a box.
TEST(FontAutoSize, FitsTheBoxHeightThenTheTextWidth) {
  scadaFont font;
  ASSERT_TRUE(font.read(subObject("(font.size)\t0\r\n(font.name)\tArial", "font")));
  EXPECT_EQ(font.desc(), nullptr);  // no font until painted
  ASSERT_NE(font.autoSizeRecord(), nullptr);
  gui::ImageDc dc(10, 10);

  font.autoSize(dc, "Hi", 200, 30);  // 0.7 * 30 * 96 / 72
  ASSERT_NE(font.desc(), nullptr);
  EXPECT_EQ(font.desc()->height, 28);
  EXPECT_EQ(font.autoSizeRecord()->size, 28);

  const char* wide = "a text much wider than its box";
  // The text is too wide for 60 pixels, so the height drops below 28 until the text fits. The
  // extra 6 pixels allow for metric rounding.
  font.autoSize(dc, wide, 60, 30);
  int h = font.desc()->height;
  EXPECT_LT(h, 28);
  EXPECT_GT(h, 0);
  EXPECT_LE(gui::textExtent(*font.desc(), wide).cx, 60 + 6);  // rounding of the metrics

  // The same text and box keep the size; nothing happens for an empty box or text.
  font.autoSize(dc, wide, 60, 30);
  EXPECT_EQ(font.desc()->height, h);
  font.autoSize(dc, "", 60, 30);
  font.autoSize(dc, "x", 0, 30);
  EXPECT_EQ(font.desc()->height, h);

  // The rate multiplies the auto size: 0.5 of the 28 that a 30-pixel box gives is 14.
  scadaFont rated;
  ASSERT_TRUE(rated.read(subObject("(font.size)\t-1\r\n(font.autoSizeRate)\t0.5", "font")));
  rated.autoSize(dc, "Hi", 200, 30);
  EXPECT_EQ(rated.desc()->height, 14);
}

// Lines are written in this order: name, size, autoSizeRate (to four decimals), weight, then any
// flags that are set. Weight is always written as a number, so bold comes out as 700.
TEST(FontWrite, LinesAndRoundTrips) {
  struct Case {
    const char* ldl;
    const char* lines;
  } cases[] = {
      {"(font.size)\t20\r\n(font.name)\t\xCB\xCE\xCC\xE5\r\n(font.weight)\tbold",
       "(font.name)\t\xCB\xCE\xCC\xE5\r\n(font.size)\t20\r\n(font.weight)\t700\r\n"},
      {"(font.size)\t9\r\n(font.italic)\t1\r\n(font.underline)\t1\r\n(font.strikeOut)\t1",
       "(font.name)\tsans-serif\r\n(font.size)\t9\r\n(font.weight)\t400\r\n(font.italic)\t1\r\n"
       "(font.underline)\t1\r\n(font.strikeOut)\t1\r\n"},
      // A never-painted auto-size font is written from its record, rate included.
      {"(font.size)\t0\r\n(font.name)\tArial\r\n(font.autoSizeRate)\t0.5\r\n(font.italic)\t1",
       "(font.name)\tArial\r\n(font.size)\t0\r\n(font.autoSizeRate)\t0.5000\r\n"
       "(font.weight)\t400\r\n(font.italic)\t1\r\n"},
      {"(font.size)\t0", "(font.name)\tsans-serif\r\n(font.size)\t0\r\n(font.weight)\t400\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ldl);
    scadaFont font;
    ASSERT_TRUE(font.read(subObject(c.ldl, "font")));
    std::string lines = font.write();
    EXPECT_EQ(lines, c.lines);
    scadaFont again;
    ASSERT_TRUE(again.read(memberOf(objectFromLdl(lines), "font")));
    EXPECT_EQ(again.write(), lines);
    // A copy writes the same lines, so copying keeps the auto-size record as well.
    scadaFont copy(font);
    EXPECT_EQ(copy.write(), lines);
  }
  // A font that was never read writes no lines at all.
  EXPECT_EQ(scadaFont().write(), "");
}

// Pen style names are read regardless of case and written in lower case; DASHDOT is 3. Width
// defaults to 1, and a colour that is missing or Transparent is stored as 0 and written as Black.
TEST(PenEdgesShadow, ReadAndWrite) {
  struct PenCase {
    const char* ldl;
    scadaPen pen;
    const char* lines;
  } pens[] = {
      {"(pen.style)\tDASHDOT\r\n(pen.width)\t3\r\n(pen.color)\tRed", {3, 3, 0x0000FF},
       "(pen.style)\tdashdot\r\n(pen.width)\t3\r\n(pen.color)\tRed\r\n"},
      // a style without a name stays its number (an empty value would read back as solid)
      {"(pen.style)\t9", {9, 1, 0}, "(pen.style)\t9\r\n(pen.width)\t1\r\n(pen.color)\tBlack\r\n"},
      {"(pen.color)\tTransparent", {0, 1, 0}, "(pen.style)\tsolid\r\n(pen.width)\t1\r\n(pen.color)\tBlack\r\n"},
  };
  for (const PenCase& c : pens) {
    SCOPED_TRACE(c.ldl);
    scadaPen pen;
    ASSERT_TRUE(scadaPen::read(subObject(c.ldl, "pen"), pen));
    EXPECT_EQ(pen.style, c.pen.style);
    EXPECT_EQ(pen.width, c.pen.width);
    EXPECT_EQ(pen.color, c.pen.color);
    EXPECT_EQ(scadaPen::write(pen), c.lines);
  }

  // A style outside 0 to 5 is kept and drawn solid.
  scadaPen odd;
  ASSERT_TRUE(scadaPen::read(subObject("(pen.style)\t9\r\n(pen.color)\tRed", "pen"), odd));
  gui::ImageDc dc(12, 3);
  dc.selectPen(odd.toGui());
  dc.moveTo({0, 1});
  dc.lineTo({12, 1});
  for (int x = 0; x < 12; ++x) EXPECT_EQ(dc.image().pixel(x, 1), 0xFFFF0000u) << x;

  struct EdgeCase {
    const char* ldl;
    scadaEdges edges;
    const char* lines;
  } edges[] = {
      {"(margin.size)\t4\r\n(margin.left)\t10", {10, 4, 4, 4},
       "(margin.left)\t10\r\n(margin.right)\t4\r\n(margin.top)\t4\r\n(margin.bottom)\t4\r\n"},
      {"(margin.sizeX)\t5\r\n(margin.top)\t2", {5, 5, 2, 0},
       "(margin.left)\t5\r\n(margin.right)\t5\r\n(margin.top)\t2\r\n"},
      {"(margin.sizeY)\t-3", {0, 0, -3, -3}, "(margin.top)\t-3\r\n(margin.bottom)\t-3\r\n"},
  };
  for (const EdgeCase& c : edges) {
    SCOPED_TRACE(c.ldl);
    scadaEdges e;
    ASSERT_TRUE(scadaEdges::read(subObject(c.ldl, "margin"), e));
    EXPECT_EQ(e, c.edges);
    EXPECT_EQ(scadaEdges::write("margin", e), c.lines);
  }
  scadaEdges e{1, 2, 3, 4};
  // A failed read zeroes every side, not only the ones it would have set.
  EXPECT_FALSE(scadaEdges::read(YUB_X("x"), e));
  EXPECT_EQ(e, scadaEdges{});

  struct ShadowCase {
    const char* ldl;
    const char* lines;
  } shadows[] = {
      {"(shadow.x)\t3\r\n(shadow.color)\tBlue\r\n(shadow.colorAlpha)\t128",
       "(shadow.x)\t3\r\n(shadow.color)\tBlue\r\n(shadow.colorAlpha)\t128\r\n"},
      {"(shadow.x)\t3", ""},                       // no colour
      {"(shadow.color)\tBlue", ""},                // no offset
      {"(shadow.y)\t-2\r\n(shadow.color)\t#102030", "(shadow.y)\t-2\r\n(shadow.color)\t#102030\r\n"},
  };
  // A shadow is written only when it has both a colour and at least one non-zero offset; otherwise
  // the result is empty. The colour alpha line appears when it was read.
  for (const ShadowCase& c : shadows) {
    SCOPED_TRACE(c.ldl);
    scadaShadow s;
    ASSERT_TRUE(scadaShadow::read(subObject(c.ldl, "shadow"), s));
    EXPECT_EQ(scadaShadow::write(s, "shadow"), c.lines);
  }
}

}  // namespace
