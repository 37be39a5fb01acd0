// Colours, brushes and fonts: colour channels, kind checks that refuse impostors, hatch
// patterns on the device grid, every texture wrap mode at a tile seam, texture transforms,
// and font substitution.
#include <QFontInfo>

#include "gdip_test_support.h"
#include "scada/graphics/factories.h"
#include "scada/graphics/gdip_brush.h"
#include "scada/graphics/gdip_color.h"
#include "scada/graphics/gdip_font.h"

namespace {

using gfx_test::call;
using gfx_test::Impostor;
using gfx_test::intOf;

// Opaque ARGB colours, alpha 0xFF in the top byte.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                   kWhite = 0xFFFFFFFFu;

class BrushColorFontTest : public gfx_test::GdipTest {};

// 0xFF010203 read as a signed int32 is -16711165. toRGB puts red in the low byte: 0x03 * 65536 +
// 0x02 * 256 + 0x01 = 197121.
TEST_F(BrushColorFontTest, ColourChannels) {
  YUB_X held, out;
  YUB_IEntry* c = colour(held, 0xFF010203u);
  struct Case {
    const char* name;
    int32_t expected;
  } cases[] = {{"getARGB", -16711165}, {"toRGB", 197121}, {"getR", 1},      {"getRed", 1},
               {"getG", 2},            {"getGreen", 2},   {"getB", 3},      {"getBlue", 3},
               {"getA", 255},          {"getAlpha", 255}, {"isColor", 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(intCall(c, k.name), k.expected);
    // Every getter refuses an extra argument, answering 0.
    EXPECT_EQ(send(c, k.name, {YUB_X(1)}), 0);
  }
  // setARGB replaces all four channels: 0x11223344 gives alpha 0x11 and blue 0x44.
  ASSERT_EQ(send(c, "setARGB", {YUB_X(0x11223344)}), 1);
  EXPECT_EQ(intCall(c, "getA"), 0x11);
  EXPECT_EQ(intCall(c, "getBlue"), 0x44);
  // isType matches the type name regardless of case, but only its own type.
  YUB_X upper("COLOR"), brush("brush");
  EXPECT_EQ(intCall(c, "isType", {&upper}), 1);
  EXPECT_EQ(intCall(c, "isType", {&brush}), 0);
}

// fromObject must answer null for an object of a foreign kind, a plain container and a null
// pointer alike.
TEST_F(BrushColorFontTest, KindChecksRefuseImpostorsAndContainers) {
  Impostor impostor;
  YUB_X fake(&impostor), container, made, colourObj;
  objmodel::sendUtil_newObject(&container);
  EXPECT_EQ(GDIP_Color::fromObject(&impostor), nullptr);
  EXPECT_EQ(GDIP_Brush::fromObject(&impostor), nullptr);
  EXPECT_EQ(GDIP_Font::fromObject(&impostor), nullptr);
  EXPECT_EQ(GDIP_Color::fromObject(container.getObject()), nullptr);
  EXPECT_EQ(GDIP_Color::fromObject(nullptr), nullptr);
  colour(colourObj, kRed);
  struct Case {
    const char* factory;
    std::vector<YUB_X> args;
  } refused[] = {
      {"GDI::newPen", {fake}},
      {"GDI::newSolidBrush", {fake}},
      {"GDI::newSolidBrush", {container}},
      {"GDI::newHatchBrush", {YUB_X("Cross"), fake, colourObj}},
      {"GDI::newSolidBrush", {YUB_X(1.5)}},
  };
  // The result is preset to 77 so that each refusal is also seen to leave it unwritten.
  for (Case& c : refused) {
    SCOPED_TRACE(c.factory);
    made.setInt(77);
    std::vector<YUB_X*> args;
    for (YUB_X& a : c.args) args.push_back(&a);
    EXPECT_EQ(gdi(c.factory, &made, args), 0);
    EXPECT_EQ(intOf(made), 77);
  }
  // Natives of this program's copy are accepted.
  YUB_X own;
  // Three components make an opaque colour: 1, 2, 3 gives 0xFF010203.
  YUB_IEntry* c = direct(graphics::newColor, own, {YUB_X(1), YUB_X(2), YUB_X(3)});
  ASSERT_NE(GDIP_Color::fromObject(c), nullptr);
  EXPECT_EQ(GDIP_Color::fromObject(c)->argb, 0xFF010203u);
}

// The transform moves by (3, 2) and the fill starts at (-3, -2), so the fill covers the bitmap
// from 0. The cross lines still fall on device rows and columns 0 and 8, not 3 and 2: (5, 0) and
// (8, 13) are red while (3, 3) is blue.
TEST_F(BrushColorFontTest, HatchesStayOnTheDeviceGrid) {
  YUB_X held, fore, back, brush;
  YUB_IEntry* g = memGraphics(held, 16, 16);
  colour(fore, kRed);
  colour(back, kBlue);
  make(brush, "GDI::newHatchBrush", {YUB_X("cross"), fore, back});
  ASSERT_EQ(send(g, "translateTransform", {YUB_X(3), YUB_X(2)}), 1);
  ASSERT_EQ(send(g, "fillRect", {brush, YUB_X(-3), YUB_X(-2), YUB_X(16), YUB_X(16)}), 1);
  const QImage b = bitmapOf(g);
  EXPECT_EQ(b.pixel(0, 0), kRed);  // the top row and the left column of every 8 x 8 cell
  EXPECT_EQ(b.pixel(5, 0), kRed);
  EXPECT_EQ(b.pixel(0, 5), kRed);
  EXPECT_EQ(b.pixel(8, 13), kRed);
  EXPECT_EQ(b.pixel(3, 3), kBlue);
  EXPECT_EQ(b.pixel(12, 9), kBlue);
}

// The 2 x 2 tile fills a 6 x 6 bitmap, so coordinates 2 and 3 are the first repeat and 4 is the
// second. An unknown mode ("bogus") gives the same pixels as "tile". Mode names are matched
// regardless of case. Under clamp, everything outside the image stays 0.
TEST_F(BrushColorFontTest, TextureWrapModesAtTheSeam) {
  YUB_X pixels, image;
  imageOf(pixels, {{kRed, kGreen}, {kBlue, kWhite}});
  ASSERT_EQ(call(pixels.getObject(), "toBitmap", &image), 1);
  struct Probe {
    int x, y;
    uint32_t expected;
  };
  struct Case {
    const char* wrap;
    std::vector<Probe> probes;
  } cases[] = {
      {"tile", {{2, 0, kRed}, {3, 0, kGreen}, {0, 2, kRed}, {3, 3, kWhite}}},
      {"bogus", {{2, 0, kRed}, {0, 2, kRed}}},
      {"TILEFLIPX", {{2, 0, kGreen}, {3, 0, kRed}, {4, 0, kRed}, {0, 2, kRed}}},
      {"tileFlipY", {{2, 0, kRed}, {0, 2, kBlue}, {0, 3, kRed}, {0, 4, kRed}}},
      {"tileFlipXY", {{2, 0, kGreen}, {0, 2, kBlue}, {2, 2, kWhite}, {3, 3, kRed}}},
      {"clamp", {{0, 0, kRed}, {1, 1, kWhite}, {2, 0, 0}, {0, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrap);
    YUB_X held, brush;
    YUB_IEntry* g = memGraphics(held, 6, 6);
    make(brush, "GDI::newTextureBrush", {image, YUB_X(c.wrap)});
    ASSERT_EQ(send(g, "fillRect", {brush, YUB_X(0), YUB_X(0), YUB_X(6), YUB_X(6)}), 1);
    const QImage b = bitmapOf(g);
    for (const Probe& p : c.probes) EXPECT_EQ(b.pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
  }
}

// setTransform takes only a matrix and only on a texture brush: a solid brush, a point and a plain
// number each answer 0.
TEST_F(BrushColorFontTest, OnlyTextureBrushesTakeATransform) {
  YUB_X pixels, image, texture, solid, matrix, held, point;
  imageOf(pixels, {{kRed, kGreen}, {kBlue, kWhite}});
  ASSERT_EQ(call(pixels.getObject(), "toBitmap", &image), 1);
  make(texture, "GDI::newTextureBrush", {image});
  solidBrush(solid, kRed);
  // A matrix translating by one pixel in x.
  make(matrix, "GDI::newMatrix", {YUB_X(1), YUB_X(0), YUB_X(0), YUB_X(1), YUB_X(1), YUB_X(0)});
  make(point, "GDI::newPoint");
  EXPECT_EQ(send(solid.getObject(), "setTransform", {matrix}), 0);
  EXPECT_EQ(send(texture.getObject(), "setTransform", {point}), 0);
  EXPECT_EQ(send(texture.getObject(), "setTransform", {YUB_X(1)}), 0);
  ASSERT_EQ(send(texture.getObject(), "setTransform", {matrix}), 1);
  YUB_IEntry* g = memGraphics(held, 4, 2);
  ASSERT_EQ(send(g, "fillRect", {texture, YUB_X(0), YUB_X(0), YUB_X(4), YUB_X(2)}), 1);
  EXPECT_EQ(at(g, 1, 0), kRed);  // the tile moved one pixel right
  // Column 0 shows the tile's column -1, which wraps to its right column, green.
  EXPECT_EQ(at(g, 0, 0), kGreen);
  EXPECT_EQ(intCall(solid.getObject(), "isBrush"), 1);
}

// The family is substituted by Qt's font matching, and QFontInfo reports the font actually used.
// Sizes 0, -5 and 2001 still make a font object, but one that is not usable. The third argument 1
// asks for bold.
TEST_F(BrushColorFontTest, FontsSubstituteFamiliesAndRefuseSizesOutOfRange) {
  struct Case {
    const char* family;
    int32_t size;
    bool usable;
    const char* resolved;
  } cases[] = {
      {"NoSuchFamily", 12, true, "DejaVu Sans"},
      {"Arial", 20, true, "DejaVu Sans"},
      {"\xCB\xCE\xCC\xE5", 16, true, "WenQuanYi Micro Hei"},  // 宋体
      {"SimHei", 16, true, "WenQuanYi Micro Hei"},
      {"Arial", 0, false, nullptr},
      {"Arial", 2001, false, nullptr},
      {"Arial", -5, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.size));
    YUB_X held;
    GDIP_Font* font = GDIP_Font::fromObject(
        direct(graphics::newFont, held, {YUB_X(c.family), YUB_X(c.size), YUB_X(1)}));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->usable(), c.usable);
    if (!c.usable) continue;
    EXPECT_EQ(QFontInfo(font->qtFont()).family().toStdString(), c.resolved);
    EXPECT_EQ(font->qtFont().pixelSize(), c.size);
    EXPECT_TRUE(font->qtFont().bold());
  }
}

}  // namespace
