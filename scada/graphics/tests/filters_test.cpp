// Colour operations and neighbourhood filters of the pixel image through its entry.
#include <algorithm>
#include <cmath>
#include <memory>

#include "graphics_test_support.h"
#include "platform/crtrand.h"
#include "platform/thread_stop.h"
#include "scada/graphics/direct_img.h"

namespace {

using gfx_test::call;
using gfx_test::Rows;

class FiltersTest : public gfx_test::RealRuntime {
protected:
  // The rows after name(args) on an image of the given rows.
  Rows after(const Rows& rows, const char* name, std::vector<YUB_X> args = {}) {
    YUB_X held;
    YUB_IEntry* image = imageOf(held, rows);
    std::vector<YUB_X*> pointers;
    for (YUB_X& a : args) pointers.push_back(&a);
    EXPECT_EQ(call(image, name, nullptr, pointers), 1) << name;
    return rowsOf(image);
  }
};

// A 5 x 5 image of one colour with the given centre.
Rows withCentre(uint32_t around, uint32_t centre) {
  Rows rows(5, std::vector<uint32_t>(5, around));
  rows[2][2] = centre;
  return rows;
}

TEST_F(FiltersTest, PerPixelOperations) {
  const Rows mixed = {{0xFF0A0A0Au, 0, 0x80102030u}, {0xFFFFFFFFu, 0x01000000u, 0x7F2C2C2Cu}};
  struct Case {
    const char* what;
    const char* name;
    std::vector<YUB_X> args;
    Rows expected;
  } cases[] = {
      {"light 0", "light", {YUB_X(0)}, mixed},
      {"light 0, 100", "light", {YUB_X(0), YUB_X(100)}, mixed},
      {"light 300",
       "light",
       {YUB_X(300)},
       {{0xFFFFFFFFu, 0, 0x80FFFFFFu}, {0xFFFFFFFFu, 0x01FFFFFFu, 0x7FFFFFFFu}}},
      {"light 0, 0",
       "light",
       {YUB_X(0), YUB_X(0)},
       {{0xFF808080u, 0, 0x80808080u}, {0xFF808080u, 0x01808080u, 0x7F808080u}}},
      {"grayScale 256",
       "grayScale",
       {},
       {{0xFF0A0A0Au, 0, 0x801C1C1Cu}, {0xFFFFFFFFu, 0x01000000u, 0x7F2C2C2Cu}}},
      // Two levels: the brightest band is white, not wrapped to black.
      {"grayScale 1 works as 2",
       "grayScale",
       {YUB_X(1)},
       {{0xFF000000u, 0, 0x80000000u}, {0xFFFFFFFFu, 0x01000000u, 0x7F000000u}}},
      {"grayScale 1000 works as 256",
       "grayScale",
       {YUB_X(1000)},
       {{0xFF0A0A0Au, 0, 0x801C1C1Cu}, {0xFFFFFFFFu, 0x01000000u, 0x7F2C2C2Cu}}},
      {"threshold 300 is 44",
       "threshold",
       {YUB_X(300)},
       {{0xFF000000u, 0, 0x80000000u}, {0xFFFFFFFFu, 0x01000000u, 0x7F000000u}}},
      {"threshold 43",
       "threshold",
       {YUB_X(43)},
       {{0xFF000000u, 0, 0x80000000u}, {0xFFFFFFFFu, 0x01000000u, 0x7FFFFFFFu}}},
      {"shiftRGB 10, 20, 30",
       "shiftRGB",
       {YUB_X(10), YUB_X(20), YUB_X(30)},
       {{0xFF141E28u, 0, 0x801A344Eu}, {0xFFFFFFFFu, 0x010A141Eu, 0x7F36404Au}}},
      {"shiftRGB past the int range",
       "shiftRGB",
       {YUB_X(2147483647), YUB_X(-2147483647 - 1), YUB_X(0)},
       {{0xFFFF000Au, 0, 0x80FF0030u}, {0xFFFF00FFu, 0x01FF0000u, 0x7FFF002Cu}}},
      {"negative",
       "negative",
       {},
       {{0xFFF5F5F5u, 0x00FFFFFFu, 0x80EFDFCFu}, {0xFF000000u, 0x01FFFFFFu, 0x7FD3D3D3u}}},
      {"gamma 1", "gamma", {YUB_X(1.0)}, mixed},
      {"gamma 0", "gamma", {YUB_X(0)}, mixed},
      {"gamma NaN", "gamma", {YUB_X("nan")}, mixed},
      {"setAlpha 0x180",
       "setAlpha",
       {YUB_X(0x180)},
       {{0x800A0A0Au, 0x80000000u, 0x80102030u}, {0x80FFFFFFu, 0x80000000u, 0x802C2C2Cu}}},
      // Red as hue: 10 -> 14.1 degrees, 16 -> 22.6, 255 -> 360, 0 -> 0, 44 -> 62.1.
      {"pseudocolors",
       "pseudocolors",
       {},
       {{0xFFE83C07u, 0, 0x80E85C07u}, {0xFFE80707u, 0x01E80707u, 0x7FE0E807u}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(after(mixed, c.name, c.args), c.expected);
  }
  // Twice negative restores every pixel, 0 included.
  YUB_X held;
  YUB_IEntry* image = imageOf(held, mixed);
  call(image, "negative", nullptr);
  call(image, "negative", nullptr);
  EXPECT_EQ(rowsOf(image), mixed);
}

// Grey over many colours, on a size that is no multiple of any vector width (the loop's tail
// included): each pixel's grey is (G * 59 + R * 30 + B * 11) / 100 with its alpha kept, 0
// stays 0, and with 16 levels every grey lands on the band table's value.
TEST_F(FiltersTest, GreyOfEveryKindOfPixel) {
  Rows rows(29, std::vector<uint32_t>(37));
  uint32_t state = 12345;
  for (auto& row : rows)
    for (uint32_t& p : row) {
      state = state * 1103515245u + 12345u;
      p = state % 7 == 0 ? 0u : state ^ (state >> 13);
    }
  rows[0][0] = 0xFFFFFFFFu;
  rows[0][1] = 0x00FFFFFFu;
  rows[0][2] = 0xFF000000u;
  for (int32_t levels : {256, 16}) {
    SCOPED_TRACE(levels);
    const Rows grey = after(rows, "grayScale", {YUB_X(levels)});
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x) {
        const uint32_t p = rows[y][x];
        uint32_t v = (((p >> 8) & 0xFF) * 59 + ((p >> 16) & 0xFF) * 30 + (p & 0xFF) * 11) / 100;
        if (levels == 16) {
          const double q = std::trunc(v * 16.0 / 256 + 0.5);
          v = std::min(255u, static_cast<uint32_t>(std::trunc(256 * q / 16 + 0.5)));
        }
        const uint32_t expected = p == 0 ? 0u : (p & 0xFF000000u) | v * 0x010101u;
        ASSERT_EQ(grey[y][x], expected) << x << "," << y << " of " << std::hex << p;
      }
  }
}

TEST_F(FiltersTest, NoiseFollowsTheThreadsGenerator) {
  const Rows rows = {{0xFF808080u, 0, 0x40102030u}};
  platform::crtSrand(7);
  const Rows first = after(rows, "noise", {YUB_X(100)});
  platform::crtSrand(7);
  EXPECT_EQ(after(rows, "noise", {YUB_X(100)}), first);
  // Red, green, blue drawn in that order; the 0 pixel draws nothing.
  platform::crtSrand(7);
  auto moved = [](int channel) {
    const int shift = static_cast<int>((platform::crtRand() / 32767.0 - 0.5) * 100);
    return static_cast<uint32_t>(std::clamp(channel + shift, 0, 255));
  };
  const uint32_t r1 = moved(0x80), g1 = moved(0x80), b1 = moved(0x80);
  const uint32_t r2 = moved(0x10), g2 = moved(0x20), b2 = moved(0x30);
  EXPECT_EQ(
      first,
      (Rows{{0xFF000000u | r1 << 16 | g1 << 8 | b1, 0, 0x40000000u | r2 << 16 | g2 << 8 | b2}}));
}

TEST_F(FiltersTest, NeighbourhoodFilters) {
  const uint32_t c = 0xFF6496C8u;  // 100, 150, 200
  const Rows uniform(5, std::vector<uint32_t>(5, c));
  const Rows lone = withCentre(0, c);
  struct Case {
    const char* what;
    const Rows& rows;
    const char* name;
    std::vector<YUB_X> args;
    int x, y;
    uint32_t expected;
  } cases[] = {
      {"median of a uniform image", uniform, "median", {}, 0, 0, c},
      {"median of a lone pixel", lone, "median", {YUB_X(3)}, 2, 2, 0},
      {"median with a huge window",
       withCentre(c, 0xFF000000u),
       "median",
       {YUB_X(2147483647)},
       2,
       2,
       c},
      {"median of size 1", lone, "median", {YUB_X(1)}, 2, 2, c},
      {"erode 2 of a lone pixel", lone, "erode", {YUB_X(2)}, 2, 2, c},
      {"erode takes the minimum", withCentre(0xFF0A0A0Au, c), "erode", {}, 2, 2, 0xFF0A0A0Au},
      {"erode does not reach right and down",
       withCentre(0xFF0A0A0Au, c),
       "erode",
       {},
       1,
       1,
       0xFF0A0A0Au},
      {"dilate takes the maximum", withCentre(0xFF0A0A0Au, c), "dilate", {}, 3, 3, c},
      {"dilate 2 reaches left and up only",
       withCentre(0xFF0A0A0Au, c),
       "dilate",
       {},
       1,
       1,
       0xFF0A0A0Au},
      {"dilate with a huge window",
       withCentre(0xFF0A0A0Au, c),
       "dilate",
       {YUB_X(2147483647)},
       0,
       0,
       c},
      {"blur inside a uniform area", uniform, "blur", {}, 2, 2, c},
      {"blur at a corner counts inside pixels", uniform, "blur", {}, 0, 0, 0xFF2C4258u},
      {"soften inside", uniform, "soften", {}, 2, 2, c},
      {"sharpen inside", uniform, "sharpen", {}, 2, 2, c},
      {"edge inside a uniform area", uniform, "edge", {}, 2, 2, 0xFF000000u},
      {"emboss inside a uniform area", uniform, "emboss", {}, 2, 2, 0xFF7F7F7Fu},
      {"edge leaves 0 pixels", lone, "edge", {}, 0, 0, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(after(c.rows, c.name, c.args)[c.y][c.x], c.expected);
  }
}

// The neighbourhood filters' work grows with the image (and the window a script chose), so
// they check for a stop as they go, keeping the script lock: a stop answers 0 and leaves the
// image as it was. A stop already requested shows it on an image past one check's work.
TEST_F(FiltersTest, AStopEndsNeighbourhoodFiltersWithTheImageAsItWas) {
  constexpr int32_t side = 1024;  // 1 Mi pixels: past one check's work for every filter
  std::vector<uint32_t> pixels(std::size_t{side} * side);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = 0xFF000000u | static_cast<uint32_t>((i * 7 + (i / side) * 13) & 0xFFFFFF);
  auto stop = std::make_shared<platform::ThreadStop>();
  platform::ThreadStopScope scope(stop);
  struct Case {
    const char* name;
    std::vector<YUB_X> args;
    bool stopped;
  } cases[] = {
      {"median", {}, true},  {"median", {YUB_X(2147483647)}, true},
      {"erode", {YUB_X(3)}, true}, {"dilate", {YUB_X(64)}, true},
      {"blur", {}, true},    {"soften", {}, true},
      {"sharpen", {}, true}, {"edge", {}, true},
      {"emboss", {}, true},  {"blur", {}, false},  // without a stop the filter is done
  };
  for (Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.stopped ? " stopped" : ""));
    YUB_X held, w(side), h(side);
    YUB_IEntry* image = newImage(held);
    ASSERT_EQ(call(image, "newImg", nullptr, {&w, &h}), 1);
    auto& direct = *static_cast<OQ_DirectImg*>(image);  // filled and read whole, not by pixel
    std::copy(pixels.begin(), pixels.end(), direct.data());
    std::vector<YUB_X*> pointers;
    for (YUB_X& a : c.args) pointers.push_back(&a);
    if (c.stopped) stop->request();
    EXPECT_EQ(call(image, c.name, nullptr, pointers), c.stopped ? 0 : 1);
    stop->withdraw();
    EXPECT_EQ(std::equal(pixels.begin(), pixels.end(), direct.data()), c.stopped);
  }
}

// The other pixel-image methods whose work grows with the image (the resamplings, the noise,
// the bitmap copy) check for a stop the same way: a stop answers 0 with the image as it was
// (a resampling's new image left empty); without a stop they are done.
TEST_F(FiltersTest, AStopEndsResamplingNoiseAndTheBitmapCopy) {
  constexpr int32_t side = 2048;  // 4 Mi pixels: past one check's work
  std::vector<uint32_t> pixels(std::size_t{side} * side);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = 0xFF000000u | static_cast<uint32_t>((i * 7 + (i / side) * 13) & 0xFFFFFF);
  auto stop = std::make_shared<platform::ThreadStop>();
  platform::ThreadStopScope scope(stop);
  struct Case {
    const char* name;
    std::vector<YUB_X> args;
    bool stopped;
  } cases[] = {
      {"rotate", {YUB_X(45.0)}, true},          {"rotate", {YUB_X(30.0), YUB_X(1)}, true},
      {"zoom", {YUB_X(2.0), YUB_X(2.0)}, true}, {"scaleTo", {YUB_X(4096), YUB_X(4096)}, true},
      {"noise", {YUB_X(50)}, true},             {"toBitmap", {}, true},
      {"rotate", {YUB_X(45.0)}, false},         {"toBitmap", {}, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.stopped ? " stopped" : ""));
    YUB_X held, w(side), h(side), made;
    YUB_IEntry* image = newImage(held);
    ASSERT_EQ(call(image, "newImg", nullptr, {&w, &h}), 1);
    auto& direct = *static_cast<OQ_DirectImg*>(image);
    std::copy(pixels.begin(), pixels.end(), direct.data());
    std::vector<YUB_X*> pointers;
    for (YUB_X& a : c.args) pointers.push_back(&a);
    if (c.stopped) stop->request();
    EXPECT_EQ(call(image, c.name, &made, pointers), c.stopped ? 0 : 1);
    stop->withdraw();
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), direct.data()));
    if (const OQ_DirectImg* result = OQ_DirectImg::fromEntry(made.getObject())) {
      EXPECT_EQ(result->isEmpty(), c.stopped);  // a stopped resampling makes no image
    }
  }
}

TEST_F(FiltersTest, MedianTiesKeepWindowOrder) {
  // Three colours with the same key 252 (red 10, blue 27, green 5). At the corner (0, 0) the
  // window is (0, 0), (1, 0), (0, 1), (1, 1) in window order, all keys equal: the entry at
  // index 2 is (0, 1), which a stable sort keeps in place.
  const uint32_t red = 0xFF0A0000u, blue = 0xFF00001Bu, green = 0xFF000500u;
  const Rows rows = {{red, blue, red}, {green, red, red}, {red, red, red}};
  EXPECT_EQ(after(rows, "median", {YUB_X(3)})[0][0], green);
}

TEST_F(FiltersTest, EveryFilterLeavesAnEmptyImageAlone) {
  const char* names[] = {"light",   "grayScale", "threshold", "shiftRGB",     "negative", "gamma",
                         "noise",   "median",    "erode",     "dilate",       "blur",     "soften",
                         "sharpen", "edge",      "emboss",    "pseudocolors", "setAlpha"};
  const int counts[] = {1, 0, 1, 3, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  YUB_X held, two(2);
  YUB_IEntry* image = newImage(held);
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE(names[i]);
    std::vector<YUB_X*> args(counts[i], &two);
    EXPECT_EQ(call(image, names[i], nullptr, args), 1);
    EXPECT_EQ(intCall(image, "isEmpty"), 1);
  }
}

}  // namespace
