// Pen caps drawn by the graphics object: each line cap and anchor at either end of lines in
// the four directions, turned along the line, the other end left flat; an anchor at the end of
// an arc; dash caps on every dash but not on the line's own ends.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "gdip_test_support.h"

namespace {

using gfx_test::call;

constexpr uint32_t kInk = 0xFFFF0000u;

// A pixel given by its centre in the end's own frame: `along` the line beyond the end
// (negative: back along the line), `across` to one side, in units; whether the pen inks it.
struct Probe {
  double along, across;
  bool ink;
};

class PenCapsTest : public gfx_test::GdipTest {
protected:
  // The pixel whose centre lies at (x, y): both are half-integers here.
  bool inked(YUB_IEntry* graphics, double x, double y) {
    return at(graphics, int(std::floor(x)), int(std::floor(y))) != 0;
  }
  // Saves the graphics' picture as a PNG in the folder YUB_GRAPHICS_GRAB names, if any.
  void grab(YUB_IEntry* graphics, const std::string& name) {
    if (const char* folder = std::getenv("YUB_GRAPHICS_GRAB")) {
      EXPECT_TRUE(bitmapOf(graphics).save(QString::fromStdString(std::string(folder) + "/" +
                                                                  name + ".png")));
    }
  }
};

// A pen 6 wide: caps reach 3 beyond the end; anchors are 12 across (the arrow 12 long, its
// tip on the end, the line stopping 6 short of the tip).
TEST_F(PenCapsTest, EachCapAtEitherEndTurnsWithTheLine) {
  struct Case {
    const char* cap;
    std::vector<Probe> probes;
  } cases[] = {
      {"flat", {{-0.5, 0.5, true}, {0.5, 0.5, false}, {-0.5, 3.5, false}}},
      {"noAnchor", {{-0.5, 2.5, true}, {0.5, 0.5, false}}},
      {"square", {{2.5, 2.5, true}, {2.5, -2.5, true}, {3.5, 0.5, false}, {0.5, 3.5, false}}},
      {"round", {{1.5, 1.5, true}, {2.5, 0.5, true}, {2.5, 2.5, false}, {3.5, 0.5, false}}},
      {"triangle", {{1.5, 0.5, true}, {0.5, -1.5, true}, {2.5, 1.5, false}, {1.5, 2.5, false}}},
      {"squareAnchor",
       {{5.5, 5.5, true}, {-5.5, -5.5, true}, {6.5, 0.5, false}, {0.5, 6.5, false}}},
      {"roundAnchor",
       {{4.5, 3.5, true}, {-3.5, -4.5, true}, {4.5, 4.5, false}, {6.5, 0.5, false}}},
      {"diamondAnchor",
       {{4.5, 0.5, true}, {-1.5, 3.5, true}, {3.5, 3.5, false}, {-2.5, -4.5, false}}},
      {"arrowAnchor",
       {{-1.5, 0.5, true},
        {-10.5, 4.5, true},
        {-10.5, -4.5, true},
        {-0.5, 0.5, false},
        {0.5, 0.5, false},
        {-4.5, 2.5, false},
        {-12.5, 4.5, false},
        {-13.5, 0.5, true}}},
  };
  const std::pair<int, int> directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const double ex = 32, ey = 32;  // the end that has the cap
  for (const Case& c : cases)
    for (const auto& [dx, dy] : directions)
      for (const char* end : {"setStartCap", "setEndCap"}) {
        SCOPED_TRACE(std::string(c.cap) + " by " + end + " towards " + std::to_string(dx) +
                     "," + std::to_string(dy));
        YUB_X g, p;
        YUB_IEntry* graphics = memGraphics(g, 64, 64);
        YUB_IEntry* thick = pen(p, kInk, 6);
        ASSERT_EQ(send(thick, end, {YUB_X(c.cap)}), 1);
        // The capped end is (ex, ey) and the line leaves it going (dx, dy); the far end is
        // 20 back.
        const double fx = ex - 20 * dx, fy = ey - 20 * dy;
        std::vector<YUB_X> line = {p, YUB_X(fx), YUB_X(fy), YUB_X(ex), YUB_X(ey)};
        if (std::string(end) == "setStartCap")
          line = {p, YUB_X(ex), YUB_X(ey), YUB_X(fx), YUB_X(fy)};
        ASSERT_EQ(send(graphics, "drawLine", line), 1);
        const double nx = -dy, ny = dx;
        for (const Probe& probe : c.probes)
          EXPECT_EQ(inked(graphics, ex + dx * probe.along + nx * probe.across,
                          ey + dy * probe.along + ny * probe.across),
                    probe.ink)
              << "at " << probe.along << " along, " << probe.across << " across";
        // The other end keeps the flat cap.
        EXPECT_TRUE(inked(graphics, fx + dx * 0.5 + nx * 2.5, fy + dy * 0.5 + ny * 2.5));
        EXPECT_FALSE(inked(graphics, fx - dx * 0.5 + nx * 0.5, fy - dy * 0.5 + ny * 0.5));
        if (dx == 1 && std::string(end) == "setEndCap") grab(graphics, c.cap);
      }
}

// A quarter of the circle of radius 20 round (32, 32), clockwise from the right to the bottom:
// it ends at (32, 52) going left, and its arrow points that way.
TEST_F(PenCapsTest, AnAnchorFollowsTheArcAtItsEnd) {
  YUB_X g, p, rect;
  YUB_IEntry* graphics = memGraphics(g, 64, 64);
  YUB_IEntry* thick = pen(p, kInk, 6);
  ASSERT_EQ(send(thick, "setEndCap", {YUB_X("ArrowAnchor")}), 1);
  make(rect, "GDI::newRect", {YUB_X(12), YUB_X(12), YUB_X(40), YUB_X(40)});
  ASSERT_EQ(send(graphics, "drawArc", {p, rect, YUB_X(0), YUB_X(90)}), 1);
  EXPECT_TRUE(inked(graphics, 42.5, 56.5));   // the arrow's barb outside the circle
  EXPECT_FALSE(inked(graphics, 31.5, 52.5));  // beyond the tip
  EXPECT_TRUE(inked(graphics, 52.5, 32.5));   // the flat start on the right, going down
  EXPECT_FALSE(inked(graphics, 52.5, 31.5));
  grab(graphics, "arc-arrow");
}

// A translucent pen covers each pixel once where a cap overlaps its line.
TEST_F(PenCapsTest, ATranslucentCapBlendsOnceWithItsLine) {
  YUB_X g, p;
  YUB_IEntry* graphics = memGraphics(g, 64, 64);
  YUB_IEntry* glass = pen(p, 0x80FF0000u, 6);
  ASSERT_EQ(send(glass, "setEndCap", {YUB_X("RoundAnchor")}), 1);
  ASSERT_EQ(send(graphics, "drawLine", {p, YUB_X(10), YUB_X(32), YUB_X(32), YUB_X(32)}), 1);
  const uint32_t once = at(graphics, 20, 32);
  EXPECT_NE(once, 0u);
  EXPECT_EQ(at(graphics, 31, 32), once);  // under the anchor and the line
  EXPECT_EQ(at(graphics, 32, 37), once);  // under the anchor alone
}

// A pen 4 wide with dashes of 12 and gaps of 4 from x = 10 to 60 on y = 30: dashes 10-22,
// 26-38, 42-54 and 58-60. A dash cap closes part of each gap; the line's own ends keep their
// flat caps.
TEST_F(PenCapsTest, TheDashCapEndsEveryDash) {
  struct Case {
    const char* dashCap;
    std::vector<std::pair<double, bool>> probes;  // x of a pixel centre on y = 30.5: inked?
  } cases[] = {
      {"flat", {{21.5, true}, {22.5, false}, {23.5, false}, {25.5, false}, {9.5, false}}},
      {"round",
       {{22.5, true}, {23.5, true}, {24.5, true}, {39.5, true}, {9.5, false}, {60.5, false}}},
      {"triangle", {{22.5, true}, {25.5, true}, {38.5, true}, {9.5, false}, {60.5, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dashCap);
    YUB_X g, p;
    YUB_IEntry* graphics = memGraphics(g, 64, 40);
    YUB_IEntry* dashed = pen(p, kInk, 4);
    ASSERT_EQ(send(dashed, "setDashStyle", {YUB_X("dash")}), 1);
    ASSERT_EQ(send(dashed, "setDashCap", {YUB_X(c.dashCap)}), 1);
    ASSERT_EQ(send(graphics, "drawLine", {p, YUB_X(10), YUB_X(30), YUB_X(60), YUB_X(30)}), 1);
    for (const auto& [x, ink] : c.probes) EXPECT_EQ(inked(graphics, x, 30.5), ink) << x;
    grab(graphics, std::string("dash-") + c.dashCap);
  }
}

// A dashed line far longer than the surface makes only the dashes the surface shows, placed
// as the pattern runs from the line's start; dashes too fine to tell apart draw as a solid
// line. (Drawn with the caps Qt does not have, where the dashes are walked one by one.)
TEST_F(PenCapsTest, OnlyTheDashesTheSurfaceShowsAreMade) {
  auto row = [&](YUB_IEntry* graphics) {
    std::vector<bool> ink;
    for (int x = 0; x < 64; ++x) ink.push_back(inked(graphics, x + 0.5, 30.5));
    return ink;
  };
  // The pattern (12 on, 4 off) is in phase at every multiple of 16, so a line from -16 and
  // one from -2^29 dash alike over the surface.
  std::vector<bool> shortLine, longLine;
  for (double from : {-16.0, -536870912.0}) {
    YUB_X g, p;
    YUB_IEntry* graphics = memGraphics(g, 64, 40);
    YUB_IEntry* dashed = pen(p, kInk, 4);
    ASSERT_EQ(send(dashed, "setDashStyle", {YUB_X("dash")}), 1);
    ASSERT_EQ(send(dashed, "setStartCap", {YUB_X("round")}), 1);
    ASSERT_EQ(send(graphics, "drawLine", {p, YUB_X(from), YUB_X(30), YUB_X(-from + 64), YUB_X(30)}),
              1);
    (from == -16.0 ? shortLine : longLine) = row(graphics);
  }
  EXPECT_EQ(longLine, shortLine);
  EXPECT_NE(std::count(shortLine.begin(), shortLine.end(), false), 0);

  YUB_X g, p;
  YUB_IEntry* graphics = memGraphics(g, 64, 40);
  YUB_IEntry* fine = pen(p, kInk, 4);
  ASSERT_EQ(send(fine, "setDashPattern", {YUB_X(0.0001), YUB_X(0.0001)}), 1);
  ASSERT_EQ(send(fine, "setStartCap", {YUB_X("round")}), 1);
  ASSERT_EQ(send(graphics, "drawLine", {p, YUB_X(10), YUB_X(30), YUB_X(60), YUB_X(30)}), 1);
  for (double x : {12.5, 30.5, 58.5}) EXPECT_TRUE(inked(graphics, x, 30.5)) << x;
}

}  // namespace
