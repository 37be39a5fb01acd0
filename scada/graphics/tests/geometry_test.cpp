// Geometry of the pixel image through its entry: scaling, mirroring, rotation and
// distortion, with the transform's rounding rules checked on the record itself.
#include <limits>
#include <set>

#include "geometry.h"
#include "graphics_test_support.h"

namespace {

using gfx_test::call;
using gfx_test::intOf;
using gfx_test::Rows;

class GeometryTest : public gfx_test::RealRuntime {
protected:
  // The rows of the image a producer gives.
  Rows produced(YUB_IEntry* image, const char* name, std::vector<YUB_X*> args) {
    YUB_X out;
    EXPECT_EQ(call(image, name, &out, std::move(args)), 1) << name;
    EXPECT_TRUE(out.isObject()) << name;
    return out.isObject() ? rowsOf(out.getObject()) : Rows{{999}};
  }
};

const Rows k3x3 = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};

TEST_F(GeometryTest, Scaling) {
  Rows ten(10, std::vector<uint32_t>(10));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ten[y][x] = 100 * y + x + 1;
  Rows doubled(10, std::vector<uint32_t>(20));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) doubled[y][x] = ten[y][x / 2];
  YUB_X tenHeld, threeHeld, emptyHeld;
  YUB_IEntry* image10 = imageOf(tenHeld, ten);
  YUB_IEntry* image3 = imageOf(threeHeld, k3x3);
  YUB_IEntry* empty = newImage(emptyHeld);
  struct Case {
    const char* what;
    YUB_IEntry* image;
    const char* name;
    YUB_X a, b;
    Rows expected;
  } cases[] = {
      {"scaleTo 20 x 10 doubles columns", image10, "scaleTo", YUB_X(20), YUB_X(10), doubled},
      {"zoom 0.5 of 3 x 3", image3, "zoom", YUB_X(0.5), YUB_X(0.5), {{1}}},
      {"zoom 1 keeps", image3, "zoom", YUB_X(1), YUB_X("1"), k3x3},
      {"zoom 2, 1",
       image3,
       "zoom",
       YUB_X(2.0),
       YUB_X(1),
       {{1, 1, 2, 2, 3, 3}, {4, 4, 5, 5, 6, 6}, {7, 7, 8, 8, 9, 9}}},
      {"scaleTo 0 x 5", image3, "scaleTo", YUB_X(0), YUB_X(5), {}},
      {"scaleTo 2 x 2", image3, "scaleTo", YUB_X(2), YUB_X(2), {{1, 2}, {4, 5}}},
      {"scaleTo past the limit", image3, "scaleTo", YUB_X(70000), YUB_X(70000), {}},
      {"scaleTo of an empty image", empty, "scaleTo", YUB_X(2), YUB_X(2), {}},
      {"zoom by NaN", image3, "zoom", YUB_X("nan"), YUB_X(1), {}},
      {"zoom by infinity", image3, "zoom", YUB_X(1), YUB_X("inf"), {}},
      {"zoom by a huge factor", image3, "zoom", YUB_X(1e300), YUB_X(1e300), {}},
      {"zoom by a negative factor", image3, "zoom", YUB_X(-1.0), YUB_X(1), {}},
      {"reserve 1, 0", image3, "reserve", YUB_X(1), YUB_X(0), {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}},
      {"reserve 0, 1", image3, "reserve", YUB_X(0), YUB_X(1), {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}}},
      {"reserve 1, 1", image3, "reserve", YUB_X(1), YUB_X(1), {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}},
      {"reserve 0, 0", image3, "reserve", YUB_X(0), YUB_X(0), k3x3},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(produced(c.image, c.name, {&c.a, &c.b}), c.expected);
  }
  EXPECT_EQ(rowsOf(image3), k3x3);  // the source is left alone
}

TEST_F(GeometryTest, RotationKeepsWhatAngleZeroAndOnePixelKeep) {
  YUB_X held, oneHeld;
  YUB_IEntry* image = imageOf(held, {{1, 2, 3}, {4, 5, 6}});
  YUB_IEntry* one = imageOf(oneHeld, {{0xFF123456u}});
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    YUB_X zero(0), m(mode);
    EXPECT_EQ(produced(image, "rotate", {&zero, &m}), (Rows{{1, 2, 3}, {4, 5, 6}}));
    for (double angle : {13.0, 45.0, 90.0, 180.0, -77.5, 1e9}) {
      SCOPED_TRACE(angle);
      YUB_X a(angle);
      EXPECT_EQ(produced(one, "rotate", {&a, &m}), (Rows{{0xFF123456u}}));
    }
  }
  // No mode argument means mode 0.
  YUB_X zero(0);
  EXPECT_EQ(produced(image, "rotate", {&zero}), (Rows{{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(GeometryTest, RotationEdgeCases) {
  YUB_X held;
  YUB_IEntry* image = imageOf(held, {{1, 2, 3}, {4, 5, 6}});
  struct Case {
    const char* what;
    YUB_X angle, mode;
    Rows expected;
  } cases[] = {
      // Real values: the texts "nan" and "inf" are no numbers and read as 0.0.
      {"NaN angle", YUB_X(std::numeric_limits<double>::quiet_NaN()), YUB_X(0), {}},
      {"infinite angle", YUB_X(-std::numeric_limits<double>::infinity()), YUB_X(1), {}},
      // Corners round as trunc(v + 0.5), towards zero: the corner at x = -2 counts as -1 and
      // the one at y = -1 as 0, so a right-angle turn loses a column or a row (and sin 180
      // degrees in single precision is not 0).
      {"180 degrees", YUB_X(180), YUB_X(0), {{2, 1}}},
      {"90 degrees", YUB_X(90), YUB_X(0), {{1}, {2}, {3}}},
      {"-90 degrees", YUB_X(-90), YUB_X(0), {{2, 5}, {1, 4}}},
      // A mode other than 0 and 1 gives the computed size with no pixel written.
      {"mode 2", YUB_X(180), YUB_X(2), {{0, 0}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(produced(image, "rotate", {&c.angle, &c.mode}), c.expected);
  }
}

TEST_F(GeometryTest, SmoothedRotationBlendsOnlyWhereNeighboursDiffer) {
  const uint32_t colour = 0xFF336699u;
  YUB_X held, out, angle(30), mode(1);
  YUB_IEntry* image = uniform(held, 21, 21, colour);
  ASSERT_EQ(call(image, "rotate", &out, {&angle, &mode}), 1);
  const Rows rows = rowsOf(out.getObject());
  ASSERT_FALSE(rows.empty());
  // Inside, away from the border, every pixel keeps the colour exactly.
  const std::size_t cy = rows.size() / 2, cx = rows[0].size() / 2;
  for (std::size_t y = cy - 5; y <= cy + 5; ++y)
    for (std::size_t x = cx - 5; x <= cx + 5; ++x) EXPECT_EQ(rows[y][x], colour) << x << ", " << y;
  // Along the border the 0 pixels outside are mixed in.
  std::set<uint32_t> seen;
  for (const auto& row : rows) seen.insert(row.begin(), row.end());
  EXPECT_GT(seen.size(), 2u);
}

TEST_F(GeometryTest, CornersRoundHalfUpTowardsZero) {
  // Corners mapped to -3 and -0.3 round to -2 and 0 (trunc(v + 0.5)), giving 3 columns where
  // rounding down would give 4.
  graphics::tagTRANSFORM2 forward;
  forward.scale(0.9f, 1, 0, 0);
  forward.translate(-3, 0);
  OQ_DirectImg source, destination;
  ASSERT_TRUE(source.allocate(4, 1));
  graphics::img::transformInto(source, destination, forward, forward.inverse(), 0);
  EXPECT_EQ(destination.getWidth(), 3);
  EXPECT_EQ(destination.getHeight(), 1);
  // The inverse replays the opposite steps: the forward and inverse matrices multiply to
  // the identity (within single precision).
  graphics::tagTRANSFORM2 turned;
  turned.rotate(30, 5, 7);
  turned.scale(2, 4, 1, 1);
  const graphics::tagTRANSFORM2 back = turned.inverse();
  float x = 0, y = 0, bx = 0, by = 0;
  turned.map(3, 4, x, y);
  back.map(x, y, bx, by);
  EXPECT_NEAR(bx, 3, 1e-4);
  EXPECT_NEAR(by, 4, 1e-4);
}

TEST_F(GeometryTest, DistortFitsRowsIntoTheOtherImage) {
  struct Case {
    const char* what;
    Rows self, other, expected;
  } cases[] = {
      {"row without pixels stays",
       {{1, 2}, {3, 4}},
       {{0, 0, 0}, {9, 0, 9}},
       {{0, 0, 0}, {3, 0, 4}}},
      {"empty source row clears the other row",
       {{0, 0}, {5, 6}},
       {{9, 9, 9}, {0, 9, 0}},
       {{0, 0, 0}, {0, 5, 0}}},
      {"more places than colours", {{1, 2}}, {{9, 9, 9, 9}}, {{1, 1, 2, 2}}},
      {"rows scaled to the other's height", {{1, 2}}, {{9, 9}, {9, 9}}, {{1, 2}, {1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_X selfHeld, otherHeld;
    YUB_IEntry* self = imageOf(selfHeld, c.self);
    YUB_IEntry* other = imageOf(otherHeld, c.other);
    EXPECT_EQ(call(self, "distort", nullptr, {&otherHeld}), 1);
    EXPECT_EQ(rowsOf(other), c.expected);
    EXPECT_EQ(rowsOf(self), c.self);
  }
}

TEST_F(GeometryTest, DistortAcceptsOnlyPixelImages) {
  YUB_X held, rect, container, number(5);
  YUB_IEntry* image = imageOf(held, {{1}});
  ASSERT_EQ(gdi("GDI::newRect", &rect), 1);
  objmodel::sendUtil_newObject(&container);
  // A script object that claims to be a pixel image is still refused, unread.
  YUB_X key("isDirectImg"), yes(1);
  call(container.getObject(), "set", nullptr, {&key, &yes});
  for (YUB_X* arg : {&rect, &container, &number})
    EXPECT_EQ(call(image, "distort", nullptr, {arg}), 0);
  // An empty image on either side changes nothing.
  YUB_X emptyHeld, otherHeld;
  YUB_IEntry* other = imageOf(otherHeld, {{7}});
  EXPECT_EQ(call(newImage(emptyHeld), "distort", nullptr, {&otherHeld}), 1);
  EXPECT_EQ(rowsOf(other), (Rows{{7}}));
}

}  // namespace
