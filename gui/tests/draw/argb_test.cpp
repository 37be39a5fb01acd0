// The ARGB operations: exact fills, gradients, the w + 1 outline, images and texture wrap modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_test_util.h"
#include "gui/image_dc.h"

using namespace gui;
using namespace drawtest;

TEST(DrawArgb, SolidFillCoversExactlyWidthByHeightAndBlends) {
  ImageDc dc(20, 20);
  paintWhite(dc);
  dc.fillArgb({2, 3, 4, 5}, 0xFF0000FF);
  EXPECT_EQ(str(inkBox(dc)), "2,3,6,8");
  EXPECT_EQ(countColor(dc, kBlue), 20);
  dc.fillArgb({10, 10, 0, 5}, 0xFF0000FF);   // no width: nothing
  dc.fillArgb({10, 10, -3, 5}, 0xFF0000FF);  // negative: nothing
  EXPECT_EQ(countColor(dc, kBlue), 20);
  dc.fillArgb({10, 10, 2, 2}, 0x80FF0000);  // half-transparent red over white
  EXPECT_TRUE(near(at(dc, 10, 10), rgb(255, 127, 127), 2)) << std::hex << at(dc, 10, 10);
}

TEST(DrawArgb, OutlineCoversWidthPlusOnePixels) {
  ImageDc dc(20, 20);
  paintWhite(dc);
  dc.outlineArgb({2, 2, 5, 3}, argbOf(kRed, 255));
  EXPECT_EQ(str(inkBox(dc)), "2,2,8,6");
  EXPECT_EQ(at(dc, 4, 4), kWhite);
  EXPECT_EQ(countColor(dc, kRed), 2 * 6 + 2 * 2);
}

TEST(DrawArgb, GradientEndColoursAndTileRepeat) {
  ImageDc dc(200, 10);
  paintWhite(dc);
  // As a background from left to right: the end points lie one pixel outside the box.
  dc.fillGradient({0, 0, 100, 10}, {-1, 5}, argbOf(kRed, 255), {101, 5}, argbOf(kBlue, 255));
  EXPECT_TRUE(near(at(dc, 0, 5), kRed, 8)) << std::hex << at(dc, 0, 5);
  EXPECT_TRUE(near(at(dc, 99, 5), kBlue, 8)) << std::hex << at(dc, 99, 5);
  EXPECT_TRUE(near(at(dc, 50, 5), rgb(127, 0, 127), 8)) << std::hex << at(dc, 50, 5);
  EXPECT_EQ(at(dc, 100, 5), kWhite);
  // Beyond its second point the gradient starts again (tile).
  dc.fillGradient({100, 0, 100, 10}, {100, 0}, argbOf(kRed, 255), {150, 0}, argbOf(kBlue, 255));
  EXPECT_TRUE(near(at(dc, 100, 5), kRed, 8));
  EXPECT_TRUE(near(at(dc, 149, 5), kBlue, 12));
  EXPECT_TRUE(near(at(dc, 150, 5), kRed, 12));
  // Vertical, diagonal and fractional gradients take other paths to the same colours.
  struct Case {
    const char* name;
    RectF r;
    PointF p1, p2;
    Point first, last;
  };
  const std::vector<Case> cases = {
      {"vertical", {0, 0, 10, 100}, {0, -1}, {0, 101}, {5, 0}, {5, 99}},
      {"diagonal", {0, 0, 100, 100}, {0, 0}, {100, 100}, {0, 0}, {99, 99}},
      {"fractional box", {0.5, 0, 99, 10}, {-1, 5}, {101, 5}, {1, 5}, {99, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDc g(100, 100);
    paintWhite(g);
    g.fillGradient(c.r, c.p1, argbOf(kRed, 255), c.p2, argbOf(kBlue, 255));
    EXPECT_TRUE(near(at(g, c.first.x, c.first.y), kRed, 12))
        << std::hex << at(g, c.first.x, c.first.y);
    EXPECT_TRUE(near(at(g, c.last.x, c.last.y), kBlue, 12))
        << std::hex << at(g, c.last.x, c.last.y);
  }
  // Equal end points make no gradient and draw nothing.
  ImageDc same(10, 10);
  paintWhite(same);
  same.fillGradient({0, 0, 10, 10}, {3, 3}, 0xFFFF0000, {3, 3}, 0xFF0000FF);
  EXPECT_TRUE(inkBox(same).isEmpty());
}

namespace {

Image redBlue() { return Image::fromArgb(2, 1, {argbOf(kRed, 255), argbOf(kBlue, 255)}); }

std::string row(const ImageDc& dc, int y, int n) {
  std::string s;
  for (int x = 0; x < n; ++x) {
    ColorRef c = at(dc, x, y);
    s += c == kRed ? 'R' : c == kBlue ? 'B' : c == kWhite ? '.' : '?';
  }
  return s;
}

}  // namespace

TEST(DrawArgb, TextureWrapModesOnATwoPixelImage) {
  struct Case {
    WrapMode wrap;
    const char* row0;
    const char* row1;
  };
  const std::vector<Case> cases = {
      {WrapMode::Tile, "RBRBRB", "RBRBRB"},      {WrapMode::TileFlipX, "RBBRRB", "RBBRRB"},
      {WrapMode::TileFlipY, "RBRBRB", "RBRBRB"}, {WrapMode::TileFlipXY, "RBBRRB", "RBBRRB"},
      {WrapMode::Clamp, "RB....", "......"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.wrap));
    ImageDc dc(6, 2);
    paintWhite(dc);
    dc.fillTexture({0, 0, 6, 2}, redBlue(), c.wrap);
    EXPECT_EQ(row(dc, 0, 6), c.row0);
    EXPECT_EQ(row(dc, 1, 6), c.row1);
  }
  // The texture's origin is the device's (0, 0), not the filled rectangle's corner.
  ImageDc dc(6, 1);
  paintWhite(dc);
  dc.fillTexture({1, 0, 5, 1}, redBlue(), WrapMode::Tile);
  EXPECT_EQ(row(dc, 0, 6), ".BRBRB");
  // Also under a window origin: device pixel 0 still takes the bitmap's first column.
  paintWhite(dc);
  dc.setWindowOrg({101, 0});
  dc.fillTexture({101, 0, 6, 1}, redBlue(), WrapMode::Tile);
  dc.setWindowOrg({0, 0});
  EXPECT_EQ(row(dc, 0, 6), "RBRBRB");
}

TEST(DrawArgb, ImagesStretchedAndAtNaturalSize) {
  ImageDc dc(20, 6);
  paintWhite(dc);
  dc.drawImage(redBlue(), PointF{3, 4});
  EXPECT_EQ(row(dc, 4, 6), "...RB.");
  dc.drawImage(redBlue(), RectF{0, 0, 20, 2});
  EXPECT_EQ(at(dc, 0, 0), kRed);
  EXPECT_EQ(at(dc, 19, 1), kBlue);
  ColorRef mid = at(dc, 10, 0);  // bilinear: a blend in the middle
  EXPECT_GT(redOf(mid), 40);
  EXPECT_GT(blueOf(mid), 40);
  dc.drawImage(Image(), RectF{0, 0, 20, 6});  // no image: nothing
  EXPECT_EQ(at(dc, 0, 0), kRed);
}

TEST(DrawArgb, BitmapDcStartsTransparentAndDrawsOntoItsImage) {
  Image bitmap(4, 3);
  EXPECT_EQ(bitmap.pixel(1, 1), 0u);
  {
    ImageDc dc(bitmap);
    dc.fillArgb({0, 0, 2, 3}, 0x80112233);
  }
  EXPECT_EQ(bitmap.pixel(3, 2), 0u);
  Argb p = bitmap.pixel(0, 0);
  EXPECT_EQ(p >> 24, 0x80u);
  EXPECT_TRUE(near(colorRefOf(p), colorRefOf(0x112233), 2));
  Image none;
  ImageDc onNull(none);  // a null target gets one pixel
  EXPECT_EQ(none.width(), 1);
}
