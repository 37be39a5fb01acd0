// The pixel image's own methods through its entry: sizes, pixel access, fills, sub-images,
// the non-transparent area, copies, argument checks and the size limit.
#include "scada/graphics/direct_img.h"
#include "graphics_test_support.h"
#include "objmodel/proxies.h"

namespace {

using gfx_test::call;
using gfx_test::intOf;
using gfx_test::realOf;
using gfx_test::Rows;

// Runs against the real runtime, so calls go through the image's entry as a script's would.
class DirectImgTest : public gfx_test::RealRuntime {};

// Each case has the wrong number or kind of arguments, or an unknown name. The result is preset to
// 7 to show that it stays unwritten, and the pixels are checked unchanged at the end.
TEST_F(DirectImgTest, BadArgumentsAnswerZeroAndChangeNothing) {
  YUB_X held, out(7), one(1), two(2), three(3), obj;
  YUB_IEntry* image = uniform(held, 2, 2, 0xFF112233u);
  // obj holds the image itself, used where a number is expected.
  obj.assign(&held);
  struct Case {
    const char* name;
    std::vector<YUB_X*> args;
  } cases[] = {
      {"getSize", {&one}},
      {"newImg", {&one}},
      {"newImg", {&one, &obj}},
      {"getPixel", {&one}},
      {"putPixel", {&one, &two}},
      {"initImg", {&obj}},
      {"getSubImage", {&one, &two, &three}},
      {"zoom", {&one, &obj}},
      {"rotate", {}},
      {"rotate", {&one, &two, &three}},
      {"distort", {&one}},
      {"light", {}},
      {"grayScale", {&one, &two}},
      {"median", {&obj}},
      {"setAlpha", {}},
      {"noSuchMethod", {}},
      {"delete", {&one}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out.setInt(7);
    EXPECT_EQ(call(image, c.name, &out, c.args), 0);
    EXPECT_EQ(intOf(out), 7);
  }
  // A missing argument pointer counts as a wrong argument.
  YUB_CallRecord record{};
  record.name = "getPixel";
  record.argc = 2;
  record.argv[0] = &one;
  EXPECT_EQ(image->entry(&record), 0);
  record.name = nullptr;
  EXPECT_EQ(image->entry(&record), 0);
  EXPECT_EQ(rowsOf(image), (Rows{{0xFF112233u, 0xFF112233u}, {0xFF112233u, 0xFF112233u}}));
  // Drops the extra hold on the image before held goes out of scope.
  obj.clear();
}

// Refused sizes: a side of zero or below, and areas over 2^26 = 67,108,864 pixels. 70000 x 70000
// also passes 32 bits, and 8193 x 8193 = 67,125,249. Each refusal here happens while the image is
// still empty, and it stays empty.
TEST_F(DirectImgTest, SizesAndResizing) {
  YUB_X held;
  YUB_IEntry* image = newImage(held);
  EXPECT_EQ(intCall(image, "isEmpty"), 1);
  EXPECT_EQ(intCall(image, "isDirectImg"), 1);
  struct Case {
    int32_t w, h, ok, size;
  } cases[] = {
      {0, 5, 0, 0},       {5, 0, 0, 0}, {-3, 4, 0, 0}, {70000, 70000, 0, 0},  // 4.9e9 pixels
      {8193, 8193, 0, 0},                                                     // just past 2^26
      {3, 2, 1, 6},       {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    YUB_X w(c.w), h(c.h);
    EXPECT_EQ(intCall(image, "newImg", {&w, &h}), c.ok);
    EXPECT_EQ(intCall(image, "getSize"), c.size);
    EXPECT_EQ(intCall(image, "isEmpty"), c.ok ? 0 : 1);
    EXPECT_EQ(intCall(image, "getWidth"), c.ok ? c.w : 0);
    EXPECT_EQ(intCall(image, "getHeight"), c.ok ? c.h : 0);
  }
  // New pixels are 0; the same size keeps every pixel; a real size is rounded.
  YUB_X w(2), h(2), wr(1.6), hr("2");
  EXPECT_EQ(intCall(image, "newImg", {&w, &h}), 1);
  EXPECT_EQ(rowsOf(image), (Rows{{0, 0}, {0, 0}}));
  put(image, 1, 1, 0x80FF0000u);
  EXPECT_EQ(intCall(image, "newImg", {&wr, &hr}), 1);
  EXPECT_EQ(pixel(image, 1, 1), 0x80FF0000u);
}

// getPixel answers the pixel as a signed int: 0xFF000000 comes back as -16777216. Outside the
// image it answers 0, not valid and transparent. Transparent means the whole value is 0, so
// 0x00123456 does not count as transparent.
TEST_F(DirectImgTest, PixelAccessInsideAndOutside) {
  YUB_X held;
  YUB_IEntry* image = uniform(held, 3, 2, 0);
  put(image, 2, 1, 0xFF000000u);
  put(image, 0, 0, 0x00123456u);  // alpha 0 but colour bits: not transparent
  struct Case {
    int32_t x, y;
    int32_t pixel, valid, transparent;
  } cases[] = {
      {-1, 0, 0, 0, 1},        {3, 0, 0, 0, 1},        {0, 2, 0, 0, 1}, {0, -1, 0, 0, 1},
      {2, 1, -16777216, 1, 0}, {0, 0, 0x123456, 1, 0}, {1, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    YUB_X x(c.x), y(c.y);
    EXPECT_EQ(intCall(image, "getPixel", {&x, &y}), c.pixel);
    EXPECT_EQ(intCall(image, "isValid", {&x, &y}), c.valid);
    EXPECT_EQ(intCall(image, "isTransparent", {&x, &y}), c.transparent);
  }
  // Writing outside stores nothing and answers 1.
  YUB_X x(-1), y(0), colour(5);
  EXPECT_EQ(call(image, "putPixel", nullptr, {&x, &y, &colour}), 1);
  EXPECT_EQ(rowsOf(image), (Rows{{0x00123456u, 0, 0}, {0, 0, 0xFF000000u}}));

  // An empty image has no inside, so (0, 0) behaves as outside.
  YUB_X emptyHeld, zero(0);
  YUB_IEntry* empty = newImage(emptyHeld);
  EXPECT_EQ(intCall(empty, "isTransparent", {&zero, &zero}), 1);
  EXPECT_EQ(intCall(empty, "getPixel", {&zero, &zero}), 0);
}

// The copy is a separate image: clearing the original leaves the copy's pixels as they were.
TEST_F(DirectImgTest, FillsAndCopies) {
  YUB_X held, copyHeld, colour(static_cast<int32_t>(0xFF0A0B0Cu));
  YUB_IEntry* image = uniform(held, 2, 2, 0);
  EXPECT_EQ(call(image, "initImg", nullptr, {&colour}), 1);
  EXPECT_EQ(call(image, "copy", &copyHeld), 1);
  YUB_IEntry* duplicate = copyHeld.getObject();
  ASSERT_NE(duplicate, nullptr);
  ASSERT_NE(duplicate, image);
  EXPECT_EQ(call(image, "clearColors", nullptr), 1);
  EXPECT_EQ(rowsOf(image), (Rows{{0, 0}, {0, 0}}));
  EXPECT_EQ(rowsOf(duplicate), (Rows{{0xFF0A0B0Cu, 0xFF0A0B0Cu}, {0xFF0A0B0Cu, 0xFF0A0B0Cu}}));
  // The copy of an empty image is a new empty image.
  YUB_X emptyHeld, emptyCopy;
  EXPECT_EQ(call(newImage(emptyHeld), "copy", &emptyCopy), 1);
  ASSERT_TRUE(emptyCopy.isObject());
  EXPECT_EQ(intCall(emptyCopy.getObject(), "isEmpty"), 1);
}

// Each source pixel's low byte is y * 16 + x, so 0xFF000098 is (8, 9). For (-2, -2, 4, 4), the
// overlap (0..1, 0..1) lands at (2, 2) in the result. Whatever lies outside the source is 0, the
// far x near 2^31 must not wrap, and a zero width gives an empty image.
TEST_F(DirectImgTest, SubImageTakesTheOverlapAndZeroesTheRest) {
  Rows source(10, std::vector<uint32_t>(10));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) source[y][x] = 0xFF000000u + y * 16 + x;
  YUB_X held;
  YUB_IEntry* image = imageOf(held, source);
  struct Case {
    int32_t x, y, w, h;
    Rows expected;
  } cases[] = {
      {-2,
       -2,
       4,
       4,
       {{0, 0, 0, 0},
        {0, 0, 0, 0},
        {0, 0, 0xFF000000u, 0xFF000001u},
        {0, 0, 0xFF000010u, 0xFF000011u}}},
      {8, 9, 3, 2, {{0xFF000098u, 0xFF000099u, 0}, {0, 0, 0}}},
      {20, 20, 2, 1, {{0, 0}}},
      {2147483647, 0, 2, 1, {{0, 0}}},  // x + w passes 2^31
      {0, 0, 0, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
    YUB_X x(c.x), y(c.y), w(c.w), h(c.h), sub;
    ASSERT_EQ(call(image, "getSubImage", &sub, {&x, &y, &w, &h}), 1);
    ASSERT_TRUE(sub.isObject());
    EXPECT_EQ(rowsOf(sub.getObject()), c.expected);
  }
}

// The rectangle bounds every pixel whose value is not 0, whatever its alpha. In "two corners", the
// 5 at (1, 1) and the 0x00FFFFFF at (2, 2) give x 1, y 1 and a size of 2 x 2. An empty or all-zero
// image gives all zeros.
TEST_F(DirectImgTest, NonTransparentAreaIsARectangle) {
  struct Case {
    const char* what;
    Rows rows;
    double x, y, w, h;
  } cases[] = {
      {"empty image", {}, 0, 0, 0, 0},
      {"all zero", Rows(3, std::vector<uint32_t>(4, 0)), 0, 0, 0, 0},
      {"one pixel at (3, 4)",
       [] {
         Rows r(6, std::vector<uint32_t>(5, 0));
         r[4][3] = 0xFF00FF00u;
         return r;
       }(),
       3, 4, 1, 1},
      {"two corners", {{0, 0, 0}, {0, 5, 0}, {0, 0, 0x00FFFFFFu}}, 1, 1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_X held, rect;
    YUB_IEntry* image = c.rows.empty() ? newImage(held) : imageOf(held, c.rows);
    ASSERT_EQ(call(image, "getNoneTransparentArea", &rect), 1);
    ASSERT_TRUE(rect.isObject());
    Wrapper_YUB_IRect proxy(rect);
    EXPECT_EQ(proxy.getX(), c.x);
    EXPECT_EQ(proxy.getY(), c.y);
    EXPECT_EQ(proxy.getWidth(), c.w);
    EXPECT_EQ(proxy.getHeight(), c.h);
    YUB_X type("rect");
    EXPECT_EQ(intCall(rect.getObject(), "isType", {&type}), 1);
  }
}

// With no place for a result, each producer still answers 1, makes no object and leaves the source
// pixels untouched.
TEST_F(DirectImgTest, ProducersWithoutAResultMakeNothing) {
  YUB_X held, one(1), two(2), half(0.5);
  YUB_IEntry* image = uniform(held, 2, 2, 0xFF010203u);
  struct Case {
    const char* name;
    std::vector<YUB_X*> args;
  } cases[] = {
      {"getSubImage", {&one, &one, &one, &one}},
      {"getNoneTransparentArea", {}},
      {"copy", {}},
      {"zoom", {&half, &half}},
      {"scaleTo", {&one, &two}},
      {"reserve", {&one, &one}},
      {"rotate", {&one}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(call(image, c.name, nullptr, c.args), 1);
  }
  EXPECT_EQ(rowsOf(image), (Rows{{0xFF010203u, 0xFF010203u}, {0xFF010203u, 0xFF010203u}}));
}

TEST_F(DirectImgTest, ToBitmapGivesAnImageObjectOfTheSameSize) {
  YUB_X held, out(5), extra(1);
  YUB_IEntry* image = uniform(held, 3, 2, 0xFF000000u);
  // toBitmap takes no arguments: an extra one answers 0 and leaves out holding 5.
  EXPECT_EQ(call(image, "toBitmap", &out, {&extra}), 0);
  EXPECT_EQ(intOf(out), 5);
  ASSERT_EQ(call(image, "toBitmap", &out), 1);
  ASSERT_TRUE(out.isObject());
  EXPECT_EQ(intCall(out.getObject(), "getWidth"), 3);
  EXPECT_EQ(intCall(out.getObject(), "getHeight"), 2);
}

// Two values hold the same image before it is deleted through its own method.
TEST_F(DirectImgTest, DeleteThroughTheRuntimeLeavesHoldersSafe) {
  YUB_X held, second;
  YUB_IEntry* image = uniform(held, 1, 1, 1);
  second.assign(&held);
  EXPECT_EQ(call(image, "delete", nullptr), 1);
  // Ended: the values still holding it reach an image that answers nothing and is no longer
  // taken as an image; the last of them frees it, once.
  YUB_X width(7);
  EXPECT_EQ(call(image, "getWidth", &width), 0);
  EXPECT_EQ(call(image, "delete", nullptr), 0);
  // fromEntry no longer takes the ended entry as an image, though both holders still point at it.
  EXPECT_EQ(OQ_DirectImg::fromEntry(image), nullptr);
  held.clear();
  // Clearing the last holder is what releases it.
  second.clear();
}

}  // namespace
