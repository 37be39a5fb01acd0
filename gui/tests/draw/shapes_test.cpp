// GDI geometry of the shape primitives on an ImageDc: exclusive right and bottom edges, line
// end pixels, pen styles, XOR operations, arcs from radial points, 3-D edges, DC state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "draw_test_util.h"
#include "gui/image_dc.h"

using namespace gui;
using namespace drawtest;

// A fresh ImageDc has a solid 1-pixel black pen, a solid white brush, black text on an opaque
// white background, no clip and the default font; each select or set call returns the value it
// replaces.
TEST(DrawState, FreshDcAndSelectsReturnThePreviousValue) {
  ImageDc dc(4, 4);
  EXPECT_EQ(dc.pen(), (Pen{PS_SOLID, 1, kBlack}));
  EXPECT_EQ(dc.brush(), Brush::solid(kWhite));
  EXPECT_EQ(dc.textColor(), kBlack);
  EXPECT_EQ(dc.bkColor(), kWhite);
  EXPECT_EQ(dc.bkMode(), OPAQUE);
  EXPECT_FALSE(dc.clip().has_value());
  EXPECT_EQ(dc.font(), defaultFont());

  EXPECT_EQ(dc.selectPen({PS_DASH, 3, kRed}), (Pen{PS_SOLID, 1, kBlack}));
  // Returns the dashed pen chosen on the line before, not the fresh DC's pen, so the previous
  // value is tracked across calls.
  EXPECT_EQ(dc.selectPen({}), (Pen{PS_DASH, 3, kRed}));
  EXPECT_EQ(dc.selectBrush(Brush::null()), Brush::solid(kWhite));
  EXPECT_EQ(dc.setTextColor(kRed), kBlack);
  EXPECT_EQ(dc.setBkColor(kBlue), kWhite);
  EXPECT_EQ(dc.setBkMode(TRANSPARENT), OPAQUE);
  // 7 is neither mode: the call hands back the TRANSPARENT it replaces, and the stored mode then
  // reads as OPAQUE.
  EXPECT_EQ(dc.setBkMode(BkMode(7)), TRANSPARENT);  // anything else counts as opaque
  EXPECT_EQ(dc.bkMode(), OPAQUE);
  // Both the current position and the window origin start at (0, 0) on a fresh DC.
  EXPECT_EQ(dc.moveTo({3, 4}), (Point{0, 0}));
  EXPECT_EQ(dc.setWindowOrg({5, 6}), (Point{0, 0}));
  FontDesc big;
  big.height = 40;
  EXPECT_EQ(dc.selectFont(big), defaultFont());
}

// Each case draws with a red brush on a fresh white 60 x 50 DC and compares the box around all
// non-white pixels, exclusive at right and bottom just like Rect.
TEST(DrawShapes, RightAndBottomEdgesAreExcluded) {
  struct Case {
    const char* name;
    std::function<void(ImageDc&)> draw;
    Rect ink;
  };
  const std::vector<Case> cases = {
      {"empty rectangle draws nothing",
       [](ImageDc& dc) {
         // left == right: no width, so nothing may be drawn.
         dc.rectangle({10, 10, 10, 20});
       },
       {}},
      {"inverted rectangle is normalised",
       [](ImageDc& dc) {
         // {30, 25, 10, 10} swaps to {10, 10, 30, 25} and must ink the same box as the plain
         // rectangle below.
         dc.rectangle({30, 25, 10, 10});
       },
       {10, 10, 30, 25}},
      {"rectangle",
       [](ImageDc& dc) {
         dc.rectangle({10, 10, 30, 25});
       },
       {10, 10, 30, 25}},
      {"rectangle with null pen fills one pixel less",
       [](ImageDc& dc) {
         // With no outline the fill covers columns 10..28 and rows 10..23, so the ink box ends at
         // 29, 24: one short of the outlined rectangle.
         dc.selectPen({PS_NULL, 1, kBlack});
         dc.rectangle({10, 10, 30, 25});
       },
       {10, 10, 29, 24}},
      {"ellipse",
       [](ImageDc& dc) {
         dc.ellipse({10, 10, 40, 30});
       },
       {10, 10, 40, 30}},
      {"round rect",
       [](ImageDc& dc) {
         dc.roundRect({10, 10, 40, 30}, 8, 8);
       },
       {10, 10, 40, 30}},
      {"wide pen reaches outside",
       [](ImageDc& dc) {
         // The outline columns 10 and 29 and rows 10 and 24 each spread 2 pixels both ways: 10 - 2
         // = 8, 29 + 2 = 31 (exclusive 32), 24 + 2 = 26 (exclusive 27).
         dc.selectPen({PS_SOLID, 5, kBlack});
         dc.selectBrush(Brush::null());
         dc.rectangle({10, 10, 30, 25});
       },
       {8, 8, 32, 27}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDc dc(60, 50);
    paintWhite(dc);
    dc.selectBrush(Brush::solid(kRed));
    c.draw(dc);
    EXPECT_EQ(str(inkBox(dc)), str(c.ink));
  }
}

// The pen outline holds the first and last pixels inside the rectangle, (2, 2) and (11, 9); the
// brush fills inside it; (12, 10) lies outside the exclusive edges.
TEST(DrawShapes, RectangleOutlinesWithPenAndFillsWithBrush) {
  ImageDc dc(20, 20);
  paintWhite(dc);
  dc.selectBrush(Brush::solid(kRed));
  dc.rectangle({2, 2, 12, 10});
  EXPECT_EQ(at(dc, 2, 2), kBlack);
  EXPECT_EQ(at(dc, 11, 9), kBlack);
  EXPECT_EQ(at(dc, 10, 8), kRed);
  EXPECT_EQ(at(dc, 3, 3), kRed);
  EXPECT_EQ(at(dc, 12, 10), kWhite);
  dc.selectBrush(Brush::null());
  dc.rectangle({14, 2, 19, 8});
  // With a null brush the inside of the second rectangle keeps the white it had.
  EXPECT_EQ(at(dc, 16, 4), kWhite);
}

// For each line: the current position moves to the end, the pixel count equals the longer axis
// length, the end pixel stays white, and the start pixel is drawn unless the line has no length.
TEST(DrawLines, EndPixelIsNotDrawn) {
  struct Case {
    Point from, to;
  };
  const std::vector<Case> cases = {
      {{5, 5}, {5, 5}},    // zero length: nothing
      {{2, 5}, {20, 5}},   // horizontal
      {{20, 6}, {2, 6}},   // backwards
      {{4, 2}, {4, 20}},   // vertical
      {{2, 2}, {18, 18}},  // diagonal
      {{2, 10}, {23, 3}},  // shallow, upwards
      {{8, 2}, {11, 22}},  // steep
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y) + " to " +
                 std::to_string(c.to.x) + "," + std::to_string(c.to.y));
    ImageDc dc(30, 30);
    paintWhite(dc);
    dc.moveTo(c.from);
    dc.lineTo(c.to);
    EXPECT_EQ(dc.currentPosition(), c.to);
    // For (2, 10) to (23, 3): dx = 21 and dy = 7, so exactly 21 black pixels.
    int dx = std::abs(c.to.x - c.from.x), dy = std::abs(c.to.y - c.from.y);
    EXPECT_EQ(countColor(dc, kBlack), std::max(dx, dy));
    EXPECT_EQ(at(dc, c.to.x, c.to.y), kWhite);
    if (dx || dy) {
      EXPECT_EQ(at(dc, c.from.x, c.from.y), kBlack);
    }
    // Bresenham: one pixel per step of the major axis, never more than half a pixel off.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x)
        if (at(dc, x, y) == kBlack) {
          // Distance from the ideal line along the minor axis at this pixel. The division runs
          // only for a black pixel, which a zero-length line never draws, so the chosen divisor is
          // not zero: dx >= dy with dx = 0 would mean dy = 0 too.
          double off =
              dx >= dy ? std::abs(c.from.y + double(x - c.from.x) * (c.to.y - c.from.y) / dx - y)
                       : std::abs(c.from.x + double(y - c.from.y) * (c.to.x - c.from.x) / dy - x);
          EXPECT_LE(off, 0.5) << x << "," << y;
        }
  }
}

TEST(DrawShapes, ExtremeCoordinatesDrawWhatIsVisible) {
  // Scripts can pass any int: nothing may overflow, hang or draw outside the visible part.
  ImageDc dc(20, 20);
  paintWhite(dc);
  dc.selectBrush(Brush::solid(kRed));
  // Logical minus origin overflows int at this origin, so the mapping must not wrap into the
  // visible area.
  dc.setWindowOrg({INT32_MIN, INT32_MAX});
  dc.rectangle({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
  dc.setWindowOrg({0, 0});
  dc.rectangle({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
  EXPECT_EQ(at(dc, 10, 10), kRed);
  paintWhite(dc);
  dc.moveTo({-2000000000, 10});
  dc.lineTo({2000000000, 10});  // far longer than any screen
  EXPECT_EQ(countColor(dc, kBlack), 20);
  dc.moveTo({INT32_MAX, INT32_MAX});
  dc.lineTo({INT32_MAX - 5, INT32_MAX});
  dc.patBlt({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, PatRop::PatInvert);
  // PatInvert with the red brush XORs the white picture, giving kWhite ^ kRed at every visible
  // pixel.
  EXPECT_EQ(at(dc, 0, 0), kWhite ^ kRed);
  dc.drawFocusRect({INT32_MIN, 0, INT32_MAX, 5});
  dc.drawEdge({INT32_MIN, 0, INT32_MAX, 5}, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  dc.arc({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0}, {INT32_MAX, 0});
  dc.arc({0, 0, 10, 10}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN});
  const Point far[] = {{INT32_MIN, 0}, {INT32_MAX, 5}, {0, INT32_MAX}};
  dc.polygon(far);
  dc.polyBezier(std::span(far, 3));
  dc.textOut({INT32_MAX, INT32_MIN}, "x");
  // Translating by INT32_MAX a rectangle that already reaches INT32_MAX; with the calls above,
  // only the absence of faults is required.
  Region r = Region::rect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}).translated(INT32_MAX, 0);
  dc.selectClip(&r);
  // Doubles far beyond int range under that clip; no pixel is checked.
  dc.fillArgb({-1e300, -1e300, 1e300, 1e300}, 0xFF00FF00);
}

// The line from x 2 to 50 covers 48 pixels, its end excluded; black counts pen pixels and blue
// counts background pixels, which only gaps of an opaque style can show.
TEST(DrawLines, PenStylesAndBackgroundMode) {
  struct Case {
    const char* name;
    Pen pen;
    BkMode mode;
    int black, blue;  // pixels of a 48-pixel line
  };
  const std::vector<Case> cases = {
      {"null pen draws nothing", {PS_NULL, 1, kBlack}, OPAQUE, 0, 0},
      {"unknown style is solid", {9, 1, kBlack}, OPAQUE, 48, 0},
      {"dot, transparent gaps", {PS_DOT, 1, kBlack}, TRANSPARENT, 24, 0},
      {"dot, opaque gaps", {PS_DOT, 1, kBlack}, OPAQUE, 24, 24},
      {"dash 18 on 6 off", {PS_DASH, 1, kBlack}, OPAQUE, 36, 12},
      {"styles do not apply to wide pens", {PS_DOT, 3, kBlack}, OPAQUE, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDc dc(60, 10);
    paintWhite(dc);
    dc.selectPen(c.pen);
    dc.setBkMode(c.mode);
    dc.setBkColor(kBlue);
    dc.moveTo({2, 5});
    dc.lineTo({50, 5});
    if (c.black >= 0)
      EXPECT_EQ(countColor(dc, kBlack), c.black);
    else
      EXPECT_GT(countColor(dc, kBlack), 48 * 3 - 10);
    EXPECT_EQ(countColor(dc, kBlue), c.blue);
  }
}

// Over a filled ellipse, the first draw must change some pixel and a second identical draw must
// bring every ARGB value back.
TEST(DrawXor, DrawingTwiceRestoresThePicture) {
  struct Case {
    const char* name;
    std::function<void(ImageDc&)> draw;
  };
  const std::vector<Case> cases = {
      {"patBlt invert",
       [](ImageDc& dc) {
         dc.patBlt({3, 3, 30, 20}, PatRop::PatInvert);
       }},
      {"patBlt invert inverted rect",
       [](ImageDc& dc) {
         // The inverted rectangle is normalised, so both calls cover the same pixels.
         dc.patBlt({30, 20, 3, 3}, PatRop::PatInvert);
       }},
      {"focus rect",
       [](ImageDc& dc) {
         dc.drawFocusRect({2, 2, 35, 25});
       }},
      {"handles under a clip",
       [](ImageDc& dc) {
         // The clip is selected inside the lambda, so both calls run under the same clip.
         Region r = Region::rect({0, 0, 20, 40});
         dc.selectClip(&r);
         dc.patBlt({10, 10, 30, 18}, PatRop::PatInvert);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDc dc(40, 30);
    paintWhite(dc);
    dc.selectBrush(Brush::solid(0x3366CC));
    dc.ellipse({5, 5, 30, 25});
    Image before = dc.image();  // a copy: it keeps this moment's pixels
    c.draw(dc);
    EXPECT_NE(dc.image().toArgb(), before.toArgb());
    c.draw(dc);
    EXPECT_EQ(dc.image().toArgb(), before.toArgb());
  }
}

// PatInvert XORs only the colour channels with the brush and keeps the alpha byte at 0xFF; pixels
// outside the rectangle stay white.
TEST(DrawXor, PatInvertXorsTheBrushColourAndKeepsAlpha) {
  ImageDc dc(10, 10);
  paintWhite(dc);
  dc.selectBrush(Brush::solid(0x0000FF));
  dc.patBlt({0, 0, 5, 5}, PatRop::PatInvert);
  EXPECT_EQ(dc.image().pixel(1, 1), 0xFF00FFFFu);  // white ^ red = cyan, still opaque
  EXPECT_EQ(dc.image().pixel(5, 5), 0xFFFFFFFFu);
  dc.selectBrush(Brush::null());
  // With a null brush PatInvert leaves every pixel as it was.
  dc.patBlt({0, 0, 5, 5}, PatRop::PatInvert);
  EXPECT_EQ(dc.image().pixel(1, 1), 0xFF00FFFFu);
}

// The outline of {2, 2, 12, 8}: two rows of 10 and two sides of 4 remaining rows make 28 pixels;
// every other one is inverted, starting with the corner (2, 2).
TEST(DrawXor, FocusRectInvertsEveryOtherOutlinePixel) {
  ImageDc dc(20, 20);
  paintWhite(dc);
  dc.drawFocusRect({2, 2, 12, 8});
  int black = countColor(dc, kBlack);
  EXPECT_EQ(black, (2 * 10 + 2 * 4) / 2);  // 28 outline pixels, half of them
  EXPECT_EQ(at(dc, 2, 2), kBlack);
  EXPECT_EQ(at(dc, 3, 2), kWhite);
  EXPECT_EQ(at(dc, 5, 5), kWhite);
}

// A ray is the direction from the centre (21, 21) to a point, not the point itself: (61, 1) and
// (101, -19) give (40, -20) and (80, -40), the same ray, hence the whole ellipse. Each quadrant
// box leaves out the band 17..24 around the axes.
TEST(DrawArc, RunsCounterClockwiseFromTheStartRay) {
  struct Case {
    const char* name;
    Point start, end;
    bool upperRight, upperLeft, lowerLeft, lowerRight;
  };
  // A circle in the box 0..42 with its centre at (21, 21).
  const std::vector<Case> cases = {
      {"right to top: a quarter", {60, 21}, {21, -30}, true, false, false, false},
      {"top to right: three quarters", {21, -30}, {60, 21}, false, true, true, true},
      {"left to right: the lower half", {-10, 21}, {60, 21}, false, false, true, true},
      {"equal rays: the whole ellipse", {61, 1}, {101, -19}, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDc dc(42, 42);
    paintWhite(dc);
    dc.arc({0, 0, 42, 42}, c.start, c.end);
    // Quadrants, leaving a margin around the axes where the arc's ends lie.
    EXPECT_EQ(countColor(dc, kBlack, {24, 0, 42, 17}) > 0, c.upperRight);
    EXPECT_EQ(countColor(dc, kBlack, {0, 0, 17, 17}) > 0, c.upperLeft);
    EXPECT_EQ(countColor(dc, kBlack, {0, 24, 17, 42}) > 0, c.lowerLeft);
    EXPECT_EQ(countColor(dc, kBlack, {24, 24, 42, 42}) > 0, c.lowerRight);
    // The arc is an outline only: the square 10..31 around the centre is never drawn.
    EXPECT_EQ(countColor(dc, kBlack, {10, 10, 31, 31}), 0);  // never filled
  }
}

// The five points, joined in order, draw a self-crossing star; the vertices are pen pixels of the
// outline.
TEST(DrawPolygon, AlternateFillAndVertices) {
  ImageDc dc(60, 60);
  paintWhite(dc);
  dc.selectBrush(Brush::solid(kRed));
  // A pentagram: its centre is covered twice and stays empty under the alternate rule.
  const Point star[] = {{30, 2}, {47, 55}, {3, 21}, {57, 21}, {13, 55}};
  dc.polygon(star);
  // (30, 32) lies in the inner pentagon, covered twice and left white under the alternate rule;
  // (30, 12) lies in the top spike, covered once and filled red.
  EXPECT_EQ(at(dc, 30, 32), kWhite);
  EXPECT_EQ(at(dc, 30, 12), kRed);
  for (const Point& p : star) EXPECT_EQ(at(dc, p.x, p.y), kBlack) << p.x << "," << p.y;
}

// The first four points make one cubic; a single leftover point cannot start another, so the fifth
// is ignored.
TEST(DrawBezier, CurveStaysWithinItsControlHull) {
  ImageDc dc(50, 50);
  paintWhite(dc);
  const Point pts[] = {{2, 40}, {10, 2}, {40, 2}, {48, 40}, /* extra, ignored: */ {0, 0}};
  dc.polyBezier(pts);
  Rect ink = inkBox(dc);
  EXPECT_EQ(ink.left, 2);
  // With both inner controls at y 2 and both ends at y 40, the curve's top is at t = 0.5: (40 + 3
  // * 2 + 3 * 2 + 40) / 8 = 11.5.
  EXPECT_GE(ink.top, 10);  // a cubic never reaches its control points here
  EXPECT_LE(ink.right, 49);
  EXPECT_EQ(at(dc, 25, 25), kWhite);
}

// On a 10 x 10 rectangle the outer ring lies at columns 0 and 9, the inner ring at 1 and 8, and
// the middle at 5; column 10 lies outside and stays white. Without BF_MIDDLE the middle keeps the
// white underneath.
TEST(DrawEdge, RaisedAndSunkenRingsFromTheFixedPalette) {
  struct Case {
    const char* name;
    unsigned edge, flags;
    ColorRef outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight, middle;
  };
  const std::vector<Case> cases = {
      {"raised", EDGE_RAISED, BF_RECT | BF_MIDDLE, kColor3dLight, kColor3dDarkShadow,
       kColor3dHighlight, kColor3dShadow, kColor3dFace},
      {"sunken", EDGE_SUNKEN, BF_RECT, kColor3dShadow, kColor3dHighlight, kColor3dDarkShadow,
       kColor3dLight, kWhite},
      {"etched", EDGE_ETCHED, BF_RECT, kColor3dShadow, kColor3dHighlight, kColor3dHighlight,
       kColor3dShadow, kWhite},
      {"flat", EDGE_SUNKEN, BF_RECT | BF_FLAT, kColor3dShadow, kColor3dShadow, kColor3dFace,
       kColor3dFace, kWhite},
      {"mono", EDGE_RAISED, BF_RECT | BF_MONO | BF_MIDDLE, kColorWindowFrame, kColorWindowFrame,
       kColorWindow, kColorWindow, kColor3dFace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDc dc(12, 12);
    paintWhite(dc);
    EXPECT_TRUE(dc.drawEdge({0, 0, 10, 10}, c.edge, c.flags));
    EXPECT_EQ(at(dc, 0, 5), c.outerTopLeft);
    EXPECT_EQ(at(dc, 9, 5), c.outerBottomRight);
    EXPECT_EQ(at(dc, 1, 5), c.innerTopLeft);
    EXPECT_EQ(at(dc, 8, 5), c.innerBottomRight);
    EXPECT_EQ(at(dc, 5, 5), c.middle);
    EXPECT_EQ(at(dc, 10, 5), kWhite);
  }
  ImageDc dc(12, 12);
  paintWhite(dc);
  // A rectangle with no width makes drawEdge fail.
  EXPECT_FALSE(dc.drawEdge({5, 5, 5, 9}, EDGE_RAISED, BF_RECT));
  // BF_LEFT alone draws the left side: the top row and the right column stay white.
  EXPECT_TRUE(dc.drawEdge({0, 0, 10, 10}, EDGE_RAISED, BF_LEFT));  // left side only
  EXPECT_EQ(at(dc, 0, 5), kColor3dLight);
  EXPECT_EQ(at(dc, 5, 0), kWhite);
  EXPECT_EQ(at(dc, 9, 5), kWhite);
}

// Diagonal edges on a green 6 x 6 picture, the edge in (0, 0, 5, 5) unless the case names
// another rectangle: each map row is one pixel row (L light, H highlight, D dark shadow,
// S shadow, F face, g untouched).
TEST(DrawEdge, DiagonalEdgesRunCornerToCornerWithTheInnerLineOnTheFacedSide) {
  // The edge rectangle defaults to {0, 0, 5, 5}, while the map covers the whole 6 x 6 picture, so
  // its last row and column prove nothing is drawn past the exclusive edges.
  struct Case {
    const char* name;
    unsigned flags;
    std::vector<std::string> map;
    Rect r = {0, 0, 5, 5};
  };
  const std::vector<Case> cases = {
      {"end top right, middle filled",
       BF_DIAGONAL_ENDTOPRIGHT | BF_MIDDLE,
       {"ggggLg", "gggLHg", "ggLHFg", "gLHFFg", "LHFFFg", "gggggg"}},
      {"end bottom left", BF_DIAGONAL_ENDBOTTOMLEFT,
       {"gggSDg", "ggSDgg", "gSDggg", "SDgggg", "Dggggg", "gggggg"}},
      {"end top left", BF_DIAGONAL_ENDTOPLEFT,
       {"Lggggg", "HLgggg", "gHLggg", "ggHLgg", "gggHLg", "gggggg"}},
      {"end bottom right, middle filled", BF_DIAGONAL_ENDBOTTOMRIGHT | BF_MIDDLE,
       {"DSFFFg", "gDSFFg", "ggDSFg", "gggDSg", "ggggDg", "gggggg"}},
      {"lone top ends top right", BF_DIAGONAL | BF_TOP,
       {"ggggLg", "gggLHg", "ggLHgg", "gLHggg", "LHgggg", "gggggg"}},
      {"lone left ends top left", BF_DIAGONAL | BF_LEFT,
       {"Lggggg", "HLgggg", "gHLggg", "ggHLgg", "gggHLg", "gggggg"}},
      {"lone right ends bottom right", BF_DIAGONAL | BF_RIGHT,
       {"DSgggg", "gDSggg", "ggDSgg", "gggDSg", "ggggDg", "gggggg"}},
      {"lone bottom ends bottom left", BF_DIAGONAL | BF_BOTTOM,
       {"gggSDg", "ggSDgg", "gSDggg", "SDgggg", "Dggggg", "gggggg"}},
      {"no side ends bottom left", BF_DIAGONAL,
       {"gggSDg", "ggSDgg", "gSDggg", "SDgggg", "Dggggg", "gggggg"}},
      {"a tall edge moves its inner line sideways",
       BF_DIAGONAL_ENDTOPRIGHT,
       {"ggLggg", "ggLggg", "gLHggg", "gLHggg", "LHgggg", "gggggg"},
       {0, 0, 3, 5}},
  };
  const std::map<char, ColorRef> colours = {{'L', kColor3dLight},      {'H', kColor3dHighlight},
                                            {'D', kColor3dDarkShadow}, {'S', kColor3dShadow},
                                            {'F', kColor3dFace},       {'g', kGreen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDc dc(6, 6);
    // Green marks untouched pixels (the 'g' in the maps), so the check can tell them apart from
    // any palette colour the edge draws.
    dc.fillArgb({0, 0, 6, 6}, 0xFF00FF00);
    EXPECT_TRUE(dc.drawEdge(c.r, EDGE_RAISED, c.flags));
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(at(dc, x, y), colours.at(c.map[y][x])) << "pixel " << x << "," << y;
  }
  // A picture to look at: the four corners, raised and sunken, with their middles.
  if (const char* grab = std::getenv("YUB_GUI_GRAB_DIAGONALS")) {
    // Drawn only when the variable is set, and its value is used as the file path for the saved
    // picture.
    ImageDc dc(200, 100);
    dc.fillArgb({0, 0, 200, 100}, 0xFF00FF00);
    const unsigned corners[] = {BF_DIAGONAL_ENDTOPRIGHT, BF_DIAGONAL_ENDTOPLEFT,
                                BF_DIAGONAL_ENDBOTTOMLEFT, BF_DIAGONAL_ENDBOTTOMRIGHT};
    for (int i = 0; i < 4; ++i) {
      // Four boxes 40 wide at a 48-pixel step, from x 10 up to 194, within the 200-pixel width:
      // the raised row has its middle filled, the sunken row does not.
      dc.drawEdge({10 + 48 * i, 10, 50 + 48 * i, 40}, EDGE_RAISED, corners[i] | BF_MIDDLE);
      dc.drawEdge({10 + 48 * i, 55, 50 + 48 * i, 95}, EDGE_SUNKEN, corners[i]);
    }
    EXPECT_TRUE(dc.image().savePng(grab));
  }
}
