// Regions (membership, combination) and the DC clip: replace, remove, push/pop nesting, and
// the device coordinates of the clip under a window origin.
#include <gtest/gtest.h>

#include <vector>

#include "draw_test_util.h"
#include "gui/image_dc.h"
#include "gui/region.h"

using namespace gui;
using namespace drawtest;

TEST(DrawRegion, Membership) {
  const Point triangle[] = {{10, 0}, {20, 20}, {0, 20}};
  const Point bowTie[] = {{0, 0}, {20, 20}, {20, 0}, {0, 20}};
  struct Case {
    const char* name;
    Region region;
    Point p;
    bool inside;
  };
  const std::vector<Case> cases = {
      {"polygon of two points is empty", Region::polygon(std::span(triangle, 2)), {10, 10}, false},
      {"inverted rect is normalised", Region::rect({10, 10, 0, 0}), {5, 5}, true},
      {"rect left-top included", Region::rect({0, 0, 10, 10}), {0, 0}, true},
      {"rect right excluded", Region::rect({0, 0, 10, 10}), {10, 5}, false},
      {"rect bottom excluded", Region::rect({0, 0, 10, 10}), {5, 10}, false},
      {"rect last pixel", Region::rect({0, 0, 10, 10}), {9, 9}, true},
      {"round rect centre", Region::roundRect({0, 0, 40, 30}, 20, 20), {20, 15}, true},
      {"round rect cut corner", Region::roundRect({0, 0, 40, 30}, 20, 20), {1, 1}, false},
      {"round rect edge middle", Region::roundRect({0, 0, 40, 30}, 20, 20), {0, 15}, true},
      {"round rect right excluded", Region::roundRect({0, 0, 40, 30}, 20, 20), {40, 15}, false},
      {"ellipse centre", Region::ellipse({0, 0, 40, 20}), {20, 10}, true},
      {"ellipse corner", Region::ellipse({0, 0, 40, 20}), {2, 2}, false},
      {"ellipse left end", Region::ellipse({0, 0, 40, 20}), {1, 10}, true},
      {"ellipse right excluded", Region::ellipse({0, 0, 40, 20}), {40, 10}, false},
      {"triangle inside", Region::polygon(triangle), {10, 15}, true},
      {"triangle outside", Region::polygon(triangle), {2, 5}, false},
      {"bow tie wing", Region::polygon(bowTie), {3, 10}, true},
      {"bow tie gap above crossing", Region::polygon(bowTie), {10, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.region.contains(c.p), c.inside);
  }
}

TEST(DrawRegion, UnionDifferenceAndIntersection) {
  Region a = Region::rect({0, 0, 10, 10}), b = Region::rect({5, 5, 15, 15});
  Region u = a.united(b), d = a.subtracted(b);
  EXPECT_TRUE(u.contains({12, 12}));
  EXPECT_TRUE(u.contains({2, 2}));
  EXPECT_FALSE(u.contains({12, 2}));
  EXPECT_TRUE(d.contains({2, 2}));
  EXPECT_FALSE(d.contains({7, 7}));
  EXPECT_EQ(str(u.boundingRect()), "0,0,15,15");
  EXPECT_TRUE(a.intersects({9, 9, 20, 20}));
  EXPECT_FALSE(a.intersects({10, 0, 20, 20}));
  EXPECT_FALSE(a.intersects({5, 5, 5, 9}));  // empty rectangle meets nothing
  EXPECT_TRUE(Region().isEmpty());
  EXPECT_TRUE(a.subtracted(a).isEmpty());
  EXPECT_EQ(a.intersected(b), Region::rect({5, 5, 10, 10}));
  EXPECT_EQ(a.translated(5, 5).intersected(b), Region::rect({5, 5, 15, 15}));
}

namespace {

// Paints the whole DC red through its clip and answers which of the probe points turned red.
std::vector<bool> paintThroughClip(ImageDc& dc, const std::vector<Point>& probes) {
  // White everywhere first, whatever the clip; selecting leaves the push/pop stack alone.
  std::optional<Region> clip = dc.clip();
  dc.removeClip();
  paintWhite(dc);
  dc.selectClip(clip ? &*clip : nullptr);
  dc.selectBrush(Brush::solid(kRed));
  dc.patBlt({-100, -100, 1000, 1000}, PatRop::PatCopy);
  std::vector<bool> out;
  for (Point p : probes) out.push_back(at(dc, p.x, p.y) == kRed);
  return out;
}

}  // namespace

TEST(DrawClip, ReplaceRemoveAndPushPopNesting) {
  const std::vector<Point> probes = {{5, 5}, {15, 15}, {25, 25}, {35, 35}};
  ImageDc dc(40, 40);
  Region a = Region::rect({0, 0, 20, 20}), b = Region::rect({10, 10, 30, 30});

  EXPECT_EQ(paintThroughClip(dc, probes), (std::vector<bool>{1, 1, 1, 1}));
  dc.selectClip(&a);
  EXPECT_EQ(paintThroughClip(dc, probes), (std::vector<bool>{1, 1, 0, 0}));
  dc.selectClip(&b);  // replaces, does not intersect
  EXPECT_EQ(paintThroughClip(dc, probes), (std::vector<bool>{0, 1, 1, 0}));
  dc.removeClip();
  EXPECT_EQ(paintThroughClip(dc, probes), (std::vector<bool>{1, 1, 1, 1}));

  dc.pushClip(a);  // without a clip: the same as select
  EXPECT_EQ(paintThroughClip(dc, probes), (std::vector<bool>{1, 1, 0, 0}));
  dc.pushClip(b);  // nested: the intersection
  EXPECT_EQ(paintThroughClip(dc, probes), (std::vector<bool>{0, 1, 0, 0}));
  EXPECT_TRUE(dc.popClip());
  EXPECT_EQ(paintThroughClip(dc, probes), (std::vector<bool>{1, 1, 0, 0}));
  EXPECT_TRUE(dc.popClip());
  EXPECT_EQ(paintThroughClip(dc, probes), (std::vector<bool>{1, 1, 1, 1}));
  EXPECT_FALSE(dc.popClip());
  EXPECT_FALSE(dc.clip().has_value());

  Region empty;
  dc.selectClip(&empty);  // an empty clip lets nothing through
  EXPECT_EQ(paintThroughClip(dc, probes), (std::vector<bool>{0, 0, 0, 0}));
}

TEST(DrawClip, RegionsClipInDevicePixelsUnderAWindowOrigin) {
  ImageDc dc(40, 40);
  paintWhite(dc);
  dc.setWindowOrg({100, 100});
  Region r = Region::rect({0, 0, 10, 10});  // device pixels
  dc.selectClip(&r);
  dc.selectBrush(Brush::solid(kRed));
  dc.patBlt({100, 100, 120, 120}, PatRop::PatCopy);  // logical: device 0..20
  EXPECT_EQ(str(inkBox(dc)), "0,0,10,10");
  dc.patBlt({100, 100, 120, 120}, PatRop::PatInvert);  // red ^ red inside the clip only
  EXPECT_EQ(at(dc, 5, 5), kBlack);
  EXPECT_EQ(at(dc, 15, 15), kWhite);
}

TEST(DrawClip, EllipseClipShapesAFill) {
  ImageDc dc(40, 20);
  paintWhite(dc);
  Region e = Region::ellipse({0, 0, 40, 20});
  dc.selectClip(&e);
  dc.fillArgb({0, 0, 40, 20}, 0xFFFF0000);
  EXPECT_EQ(at(dc, 20, 10), kRed);
  EXPECT_EQ(at(dc, 1, 1), kWhite);
  EXPECT_EQ(at(dc, 38, 18), kWhite);
}

// Qt's raster painter keeps a clip switched off by setClipping(false) in a state where a
// later clip region is ignored once an outline has been drawn in between; the DC must clip
// every fill after such a sequence.
TEST(DrawClip, AClipAfterUnclippedDrawingStillClips) {
  ImageDc dc(60, 20);
  paintWhite(dc);
  dc.pushClip(Region::rect({0, 0, 10, 10}));
  dc.fillArgb({0, 0, 10, 10}, 0xFF0000FF);
  dc.popClip();
  dc.rectangle({0, 0, 20, 20});
  dc.pushClip(Region::ellipse({20, 0, 60, 20}));
  dc.fillArgb({20, 0, 40, 20}, 0xFFFF0000);
  dc.popClip();
  EXPECT_EQ(at(dc, 40, 10), kRed);
  EXPECT_EQ(at(dc, 21, 1), kWhite);
  EXPECT_EQ(at(dc, 58, 18), kWhite);
}
