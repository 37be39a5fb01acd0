// Arrow heads: reading from property objects, the design lines, the geometry of every drawn
// type, and the pixels of a filled head.
#include <gtest/gtest.h>

#include "gui/image_dc.h"
#include "records_support.h"
#include "scada/bricks/records/arrow.h"
#include "yubtest/review_picture.h"

namespace {

using records_test::subObject;
using Stroke = scadaArrow::Stroke;

// Each case starts from 7, 7, 7, so every expected zero shows that read resets all three fields,
// even when it returns false for a non-object.
TEST(ArrowRecord, ReadsTypesByNameOrNumber) {
  struct Case {
    const char* ldl;
    bool answer;
    int32_t type, length, width;
  } cases[] = {
      {"(a)\t1", false, 0, 0, 0},  // not an object
      {"(a.type)\tHOLLOWTRIANGLE", true, 2, 0, 0},
      {"(a.type)\tarrow", true, -1, 0, 0},
      {"(a.type)\t40", true, 0, 0, 0},
      {"(a.type)\t35\r\n(a.length)\t12\r\n(a.width)\t9", true, 35, 12, 9},
      {"(a.type)\tthreeDots", true, 35, 0, 0},
      {"(a.type)\tfilledtriangle\r\n(a.length)\t-3", true, 3, -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ldl);
    scadaArrow a{7, 7, 7};
    EXPECT_EQ(scadaArrow::read(subObject(c.ldl, "a"), a), c.answer);
    EXPECT_EQ((std::vector<int32_t>{a.type, a.length, a.width}),
              (std::vector<int32_t>{c.type, c.length, c.width}));
  }
}

// Type 0 appends nothing and leaves out unchanged. Any other type appends exactly three lines
// after the text already there.
TEST(ArrowRecord, WritesThreeLinesUnlessNone) {
  std::string out = "x";
  scadaArrow::write(out, "endArrow", scadaArrow{0, 12, 9});
  EXPECT_EQ(out, "x");
  scadaArrow::write(out, "startArrow", scadaArrow{3, 12, 9});
  EXPECT_EQ(out, "x(startArrow.type)\tfilledTriangle\r\n(startArrow.length)\t12\r\n"
                 "(startArrow.width)\t9\r\n");
  // read back
  scadaArrow back;
  // substr(1) drops the leading "x", so only the written lines are parsed.
  EXPECT_TRUE(scadaArrow::read(subObject(out.substr(1), "startArrow"), back));
  EXPECT_EQ((std::vector<int32_t>{back.type, back.length, back.width}),
            (std::vector<int32_t>{3, 12, 9}));
}

// Gives braced point lists a vector type, so they can form a Stroke's points inside the case
// table.
std::vector<gui::Point> pts(std::initializer_list<gui::Point> p) { return p; }

// Length 0 and width 0 act as a head 10 long and 8 wide (points at x 90, y ±4 for a tip at 100).
// The 12 by 9 case traces the rounding: 110 minus 12 gives 98, and 20 ± 4.5 gives 24.5 and 15.5,
// which round up to 25 and 16.
TEST(ArrowGeometry, EveryDrawnType) {
  const gui::Point o{0, 0}, e{100, 0};
  struct Case {
    const char* what;
    scadaArrow arrow;
    gui::Point tip, from;
    std::vector<Stroke> strokes;
  } cases[] = {
      {"none", {0, 0, 0}, e, o, {}},
      {"unknown name", {-1, 0, 0}, e, o, {}},
      {"named but not drawn", {10, 0, 0}, e, o, {}},
      {"code without a name", {6, 0, 0}, e, o, {}},
      {"end head, minimum size", {3, 0, 0}, e, o, {{Stroke::Filled, pts({{90, 4}, {100, 0}, {90, -4}})}}},
      {"start head", {2, 0, 0}, o, e, {{Stroke::Hollow, pts({{10, -4}, {0, 0}, {10, 4}})}}},
      {"12 by 9, rounded half up", {3, 12, 9}, {110, 20}, {10, 20},
       {{Stroke::Filled, pts({{98, 25}, {110, 20}, {98, 16}})}}},
      {"zero-length line points along +x", {2, 0, 0}, {5, 5}, {5, 5},
       {{Stroke::Hollow, pts({{-5, 9}, {5, 5}, {-5, 1}})}}},
      {"lines", {1, 0, 0}, e, o,
       {{Stroke::Line, pts({{100, 0}, {90, 4}})}, {Stroke::Line, pts({{100, 0}, {90, -4}})}}},
      {"diamond", {5, 0, 0}, e, o, {{Stroke::Filled, pts({{100, 0}, {95, 4}, {90, 0}, {95, -4}})}}},
      {"hollow diamond downwards", {4, 0, 0}, {0, 100}, o,
       {{Stroke::Hollow, pts({{0, 100}, {-4, 95}, {0, 90}, {4, 95}})}}},
      {"half diamond", {7, 0, 0}, e, o,
       {{Stroke::Line, pts({{90, 0}, {95, 4}})}, {Stroke::Line, pts({{90, 0}, {95, -4}})}}},
      {"half head without width", {8, 0, 0}, e, o,
       {{Stroke::Hollow, pts({{90, 4}, {100, 0}, {100, 0}})}}},
      // e = 1 / cos(atan(10 / 4.5)) = 2.44
      {"half head with width", {8, 0, 9}, e, o,
       {{Stroke::Hollow, pts({{90, 5}, {100, 0}, {98, 0}})}}},
      {"slashed cross", {9, 0, 0}, e, o,
       {{Stroke::Line, pts({{100, 0}, {105, 0}})},
        {Stroke::Line, pts({{105, -4}, {95, 4}})},
        {Stroke::Line, pts({{100, -4}, {100, 4}})}}},
      {"double filled", {13, 0, 0}, e, o,
       {{Stroke::Filled, pts({{90, 4}, {100, 0}, {90, -4}})},
        {Stroke::Filled, pts({{80, 4}, {90, 0}, {80, -4}})}}},
      {"double on a short line turns back", {12, 0, 0}, {15, 0}, {0, 0},
       {{Stroke::Hollow, pts({{5, 4}, {15, 0}, {5, -4}})},
        {Stroke::Hollow, pts({{15, -4}, {5, 0}, {15, 4}})}}},
  };
  // Types that draw nothing, whether unknown, without a name or named but not drawn, must give an
  // empty stroke list rather than a default head.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(scadaArrow::strokes(c.arrow, c.tip, c.from), c.strokes);
  }
}

// A 60 by 30 white image with a red pen. The filled head runs from x 25 back to 5, and the hollow
// one points left from x 35 to 55.
TEST(ArrowGeometry, FilledHeadsInThePenColourHollowOnesKeepTheBrush) {
  gui::ImageDc dc(60, 30);
  dc.selectBrush(gui::Brush::solid(0xFFFFFF));
  dc.patBlt({0, 0, 60, 30}, gui::PatRop::PatCopy);
  dc.selectPen({gui::PS_SOLID, 1, 0x0000FF});  // red
  const gui::Brush white = gui::Brush::solid(0xFFFFFF);
  scadaArrow::draw(scadaArrow{3, 20, 16}, {25, 15}, {0, 15}, dc);  // filled, pointing right
  scadaArrow::draw(scadaArrow{2, 20, 16}, {35, 15}, {59, 15}, dc);  // hollow, pointing left
  // Drawing must leave the selected brush as it was: white, even after a filled head.
  EXPECT_EQ(dc.brush(), white);
  // Saved for looking at by eye; nothing here checks the file.
  dc.image().savePng(yubtest::reviewPath("arrow_heads.png"));
  // The pen's red is given in blue-green-red order (0x0000FF) but read back from the image as ARGB
  // 0xFFFF0000.
  EXPECT_EQ(dc.image().pixel(15, 15), 0xFFFF0000u);  // inside the filled head: pen colour
  EXPECT_EQ(dc.image().pixel(45, 15), 0xFFFFFFFFu);  // inside the hollow head: untouched
  EXPECT_EQ(dc.image().pixel(35, 15), 0xFFFF0000u);  // its tip
}

}  // namespace
