// Borders: reading, the design lines and their round trip, clip shapes, and the outlines as
// an offscreen picture shows them.
#include <gtest/gtest.h>

#include <memory>

#include "gui/image_dc.h"
#include "records_support.h"
#include "scada/bricks/records/border.h"
#include "yubtest/review_picture.h"

namespace {

using records_test::memberOf;
using records_test::objectFromLdl;
using records_test::subObject;

// ARGB constants. kGreen has 0x80 in its green channel.
constexpr gui::Argb kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF,
                    kGreen = 0xFF008000;

// Checks that the read succeeds but returns the border either way, so the remaining cases still
// run.
scadaBorder borderOf(const char* ldl) {
  scadaBorder b;
  EXPECT_TRUE(scadaBorder::read(subObject(ldl, "border"), b)) << ldl;
  return b;
}

std::unique_ptr<gui::ImageDc> whiteCanvas(int w, int h) {
  auto dc = std::make_unique<gui::ImageDc>(w, h);
  dc->fillArgb({0, 0, double(w), double(h)}, kWhite);
  return dc;
}

TEST(BorderRead, ShapesEdgesAndOutlines) {
  scadaBorder none;
  // A number is not a property object, so read() fails and leaves the record equal to a default
  // one.
  EXPECT_FALSE(scadaBorder::read(YUB_X(5), none));
  EXPECT_EQ(none, scadaBorder{});

  struct Case {
    const char* ldl;
    int32_t type, edge, flags, width;
  } cases[] = {
      {"[border.type]\tcircle\r\n[border.color]\tRed", 0, 0, 0, 0},  // unknown name: none
      {"(border.type)\t25\r\n[border.color]\tRed", 0, 0, 0, 0},
      {"(border.type)\t12\r\n[border.color]\tRed", 12, 0, 0, 1},
      {"[border.type]\trect\r\n[border.color]\tRed\r\n[border.color2]\tBlue", 1, 0, 0, 2},
      // The third outline needs the first two.
      {"[border.type]\tcommon\r\n[border.color3]\tRed", 1, 0, 0, 0},
      {"[border.type]\tcommon\r\n[border.color]\tRed\r\n[border.color3]\tRed", 1, 0, 0, 1},
      {"[border.type]\ttopRoundRect\r\n[border.color]\tRed\r\n[border.color2]\tRed\r\n"
       "[border.color3]\tRed",
       3, 0, 0, 3},
      {"[border.type]\tcommon\r\n[border.edge]\traised\r\n[border.edgeFlags]\tRECT", 1, 5, 15, 0},
      {"[border.type]\tcommon\r\n(border.edge)\t3\r\n(border.edgeFlags)\t2048", 1, 3, 2048, 0},
  };
  // width() counts the outlines that take effect. Each outline needs every one before it: color3
  // alone gives 0, and color plus color3 without color2 gives 1. An unknown type name, or a
  // numeric type out of range like 25, reads as 0 and drops the colours. Edge names map to
  // numbers: raised to 5, RECT to 15.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ldl);
    scadaBorder b = borderOf(c.ldl);
    EXPECT_EQ(b.type, c.type);
    EXPECT_EQ(b.edge, c.edge);
    EXPECT_EQ(b.edgeFlags, c.flags);
    EXPECT_EQ(b.width(), c.width);
  }
  scadaBorder alpha = borderOf("[border.color]\tRed\r\n(border.colorAlpha)\t300\r\n"
                               "(border.roundSizeX)\t20\r\n(border.roundSizeY)\t4");
  // The alpha keeps only the low byte: 300 - 256 = 44.
  EXPECT_EQ(alpha.color.alpha, 300 & 0xFF);
  EXPECT_EQ(alpha.roundSizeX, 20);
  EXPECT_EQ(alpha.roundSizeY, 4);
}

// Expected output puts the colour lines first, then the type, then the round sizes or edges. The
// last case shows that rect and common write the same type line.
TEST(BorderWrite, LinesOfEveryFieldAndRoundTrip) {
  struct Case {
    const char* ldl;
    const char* lines;
  } cases[] = {
      {"", "[border.type]\tnone\r\n"},
      {"[border.color]\tRed\r\n[border.type]\tcommon", "[border.color]\tRed\r\n[border.type]\tcommon\r\n"},
      {"[border.type]\troundRect\r\n[border.color]\tRed\r\n[border.color2]\tBlue\r\n"
       "(border.color2Alpha)\t128\r\n[border.color3]\t#102030\r\n(border.roundSizeX)\t20\r\n"
       "(border.roundSizeY)\t4",
       "[border.color]\tRed\r\n[border.color2]\tBlue\r\n(border.color2Alpha)\t128\r\n"
       "[border.color3]\t#102030\r\n[border.type]\troundRect\r\n(border.roundSizeX)\t20\r\n"
       "(border.roundSizeY)\t4\r\n"},
      {"[border.type]\tcommon\r\n[border.edge]\tSUNKEN\r\n[border.edgeFlags]\tTOP_BOTTOM",
       "[border.type]\tcommon\r\n[border.edge]\tSUNKEN\r\n[border.edgeFlags]\tTOP_BOTTOM\r\n"},
      // Values without a name are written as numbers, never as an empty value.
      {"[border.type]\tcommon\r\n(border.edge)\t3\r\n(border.edgeFlags)\t2063",
       "[border.type]\tcommon\r\n(border.edge)\t3\r\n(border.edgeFlags)\t2063\r\n"},
      {"[border.type]\trect", "[border.type]\tcommon\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ldl);
    scadaBorder b;
    // The empty case goes through objectFromLdl(""), and the result of read() is ignored because
    // only the written lines are checked.
    scadaBorder::read(*c.ldl ? subObject(c.ldl, "border") : objectFromLdl(""), b);
    const std::string lines = scadaBorder::write(b);
    EXPECT_EQ(lines, c.lines);
    scadaBorder back;
    ASSERT_TRUE(scadaBorder::read(memberOf(objectFromLdl(lines), "border"), back));
    // The round trip compares whole records, not text, so any field lost by the writer shows up
    // here.
    EXPECT_EQ(back, b);
  }
}

TEST(BorderClip, RegionsOfTheShapes) {
  const gui::Rect r{10, 10, 70, 50};
  // None of these type values, including a negative one, gives a clip shape, so callers paint
  // without a clip for them.
  for (int32_t type : {0, 1, 11, 21, -1}) {
    scadaBorder b;
    b.type = type;
    EXPECT_FALSE(scadaBorder::clipRegion(b, r).has_value()) << type;
  }
  struct Case {
    int32_t type;
    gui::Point in, out;
  } cases[] = {
      {scadaBorder::RoundRect, {40, 10}, {10, 10}},
      {scadaBorder::TopRoundRect, {10, 49}, {10, 10}},      // square bottom corners
      {scadaBorder::BottomRoundRectTopNone, {10, 10}, {10, 49}},
      {scadaBorder::LeftRoundRect, {69, 10}, {10, 10}},
      {scadaBorder::RightRoundRectLeftNone, {10, 49}, {69, 49}},
      {scadaBorder::Ellipse, {40, 30}, {12, 12}},
      {scadaBorder::Diamond, {40, 30}, {15, 15}},
      {scadaBorder::UpTriangle, {40, 45}, {15, 15}},
      {scadaBorder::RightTriangle, {15, 30}, {65, 15}},
      {scadaBorder::DownTriangle, {40, 15}, {15, 45}},
      {scadaBorder::LeftTriangle, {65, 30}, {15, 15}},
      {scadaBorder::Hexagon, {40, 12}, {11, 12}},
      {scadaBorder::HexagonVert, {11, 30}, {11, 11}},
      {scadaBorder::Octagon, {40, 11}, {11, 11}},
  };
  // For each shape within r = {10, 10, 70, 50}, one point must fall inside the region and one
  // corner-side point outside it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    scadaBorder b;
    b.type = c.type;
    std::optional<gui::Region> region = scadaBorder::clipRegion(b, r);
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(region->contains(c.in));
    EXPECT_FALSE(region->contains(c.out));
  }
  // roundSizeY changes nothing: the corners are roundSizeX both ways.
  scadaBorder a, b;
  a.type = b.type = scadaBorder::RoundRect;
  a.roundSizeX = b.roundSizeX = 20;
  b.roundSizeY = 4;
  EXPECT_EQ(*scadaBorder::clipRegion(a, r), *scadaBorder::clipRegion(b, r));
  EXPECT_EQ(*scadaBorder::clipRegion(a, r), gui::Region::roundRect(r, 20, 20));
}

// Three outlines nest one pixel apart: red on the outer ring at 2, blue at 3, green at 4, and
// white from 5 inward.
TEST(BorderPaint, CommonOutlinesNestAndEdges) {
  scadaBorder b = borderOf("[border.type]\tcommon\r\n[border.color]\tRed\r\n"
                           "[border.color2]\tBlue\r\n[border.color3]\tGreen");
  ASSERT_EQ(b.width(), 3);
  {
    auto canvas_dc = whiteCanvas(24, 24);
    gui::ImageDc& dc = *canvas_dc;
    scadaBorder::paint(dc, {2, 2, 20, 20}, b);
    const gui::Image& img = dc.image();
    img.savePng(yubtest::reviewPath("scada_records_border_common.png"));
    EXPECT_EQ(img.pixel(2, 2), kRed);
    EXPECT_EQ(img.pixel(20, 20), kRed);  // one past the exclusive corner
    EXPECT_EQ(img.pixel(3, 3), kBlue);
    EXPECT_EQ(img.pixel(19, 10), kBlue);
    EXPECT_EQ(img.pixel(4, 4), kGreen);
    EXPECT_EQ(img.pixel(18, 18), kGreen);
    EXPECT_EQ(img.pixel(5, 5), kWhite);
    EXPECT_EQ(img.pixel(21, 21), kWhite);
  }
  // An edge style alone does not replace the outlines; with its flags it does.
  b.edge = 5;
  {
    auto canvas_dc = whiteCanvas(24, 24);
    gui::ImageDc& dc = *canvas_dc;
    scadaBorder::paint(dc, {2, 2, 20, 20}, b);
    EXPECT_EQ(dc.image().pixel(2, 2), kRed);
  }
  // With flags of 15 the edge style is drawn in place of the outlines, starting with the system 3D
  // light colour at the outer corner.
  b.edgeFlags = 15;
  {
    auto canvas_dc = whiteCanvas(24, 24);
    gui::ImageDc& dc = *canvas_dc;
    scadaBorder::paint(dc, {2, 2, 20, 20}, b);
    EXPECT_NE(dc.image().pixel(2, 2), kRed);
    EXPECT_EQ(dc.image().pixel(2, 2), gui::argbOf(gui::kColor3dLight, 255));
    EXPECT_EQ(b.width(), 3);  // the content inset still counts the outlines
  }
  // The third colour alone draws nothing.
  scadaBorder third = borderOf("[border.type]\tcommon\r\n[border.color3]\tRed");
  auto canvas_dc = whiteCanvas(24, 24);
    gui::ImageDc& dc = *canvas_dc;
  scadaBorder::paint(dc, {2, 2, 20, 20}, third);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(dc.image().pixel(x, y), kWhite) << x << "," << y;
}

// For the full shapes, each outline sits one pixel inside the one before it, along a line through
// the middle of a side. The centre stays unfilled.
TEST(BorderPaint, ShapesDrawNestedOutlinesInward) {
  const char* three = "[border.color]\tRed\r\n[border.color2]\tBlue\r\n[border.color3]\tGreen\r\n";
  struct Case {
    const char* type;
    gui::Point first, second, third;
  } cases[] = {
      {"roundRect", {40, 10}, {40, 11}, {40, 12}},
      {"ellipse", {10, 30}, {11, 30}, {12, 30}},
      {"diamond", {40, 10}, {40, 11}, {40, 12}},
      {"upTriangle", {40, 10}, {40, 11}, {40, 12}},
      {"octagon", {40, 10}, {40, 11}, {40, 12}},
      {"hegagonVert", {10, 30}, {11, 30}, {12, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The colour lines come before the type line, which shows that key order in the LDL does not
    // matter to the reader.
    scadaBorder b = borderOf((std::string(three) + "[border.type]\t" + c.type).c_str());
    auto canvas_dc = whiteCanvas(80, 60);
    gui::ImageDc& dc = *canvas_dc;
    scadaBorder::paint(dc, {10, 10, 70, 50}, b);
    dc.image().savePng(yubtest::reviewPath(std::string("scada_records_border_") + c.type + ".png"));
    EXPECT_EQ(dc.image().pixel(c.first.x, c.first.y), kRed);
    EXPECT_EQ(dc.image().pixel(c.second.x, c.second.y), kBlue);
    EXPECT_EQ(dc.image().pixel(c.third.x, c.third.y), kGreen);
    EXPECT_EQ(dc.image().pixel(40, 30), kWhite);  // hollow
  }
}

// topRoundRect draws only the first outline, and width() still counts all three. For the google
// type, the top edge takes the first colour and the left, bottom and right edges take the second.
TEST(BorderPaint, HalfRoundedShapesDrawOneOutline) {
  scadaBorder b = borderOf("[border.type]\ttopRoundRect\r\n[border.color]\tRed\r\n"
                           "[border.color2]\tBlue\r\n[border.color3]\tGreen");
  auto canvas_dc = whiteCanvas(80, 60);
    gui::ImageDc& dc = *canvas_dc;
  scadaBorder::paint(dc, {10, 10, 70, 50}, b);
  const gui::Image& img = dc.image();
  img.savePng(yubtest::reviewPath("scada_records_border_topRoundRect.png"));
  EXPECT_EQ(img.pixel(40, 10), kRed);   // top edge
  EXPECT_EQ(img.pixel(10, 30), kRed);   // left edge
  EXPECT_EQ(img.pixel(69, 30), kRed);   // right edge at right - 1
  EXPECT_EQ(img.pixel(40, 49), kRed);   // bottom edge at bottom - 1
  EXPECT_EQ(img.pixel(10, 10), kWhite); // rounded corner
  EXPECT_EQ(img.pixel(40, 11), kWhite); // no second outline
  EXPECT_EQ(b.width(), 3);

  scadaBorder google = borderOf("[border.type]\tgoogle\r\n[border.color]\tRed\r\n"
                                "[border.color2]\tBlue");
  auto canvas_g = whiteCanvas(80, 60);
    gui::ImageDc& g = *canvas_g;
  scadaBorder::paint(g, {10, 10, 70, 50}, google);
  EXPECT_EQ(g.image().pixel(40, 10), kRed);
  EXPECT_EQ(g.image().pixel(10, 30), kBlue);
  EXPECT_EQ(g.image().pixel(40, 49), kBlue);
  EXPECT_EQ(g.image().pixel(69, 30), kBlue);
}

}  // namespace
