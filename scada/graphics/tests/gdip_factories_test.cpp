// The GDI+ object factories reached through the runtime: colour forms, memory graphics sizes,
// hatch and wrap names, the colour rule of pens and brushes, gradient forms, matrices and
// points, and the pixel image's bitmap drawn back pixel for pixel.
#include "gdip_test_support.h"

namespace {

using gfx_test::call;
using gfx_test::intOf;
using gfx_test::Rows;

// Opaque ARGB primaries, compared against pixels read from drawn surfaces.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

class GdipFactoriesTest : public gfx_test::GdipTest {
protected:
  // The factory's answer; a refused call must leave the result as it was (77).
  uint8_t attempt(const char* factory, std::vector<YUB_X> args, YUB_X& result) {
    // 77 is the marker: every refusal must leave the result holding 77, which is checked below
    // before the answer is returned.
    result.setInt(77);
    std::vector<YUB_X*> pointers;
    for (YUB_X& a : args) pointers.push_back(&a);
    const uint8_t answer = gdi(factory, &result, pointers);
    if (answer == 0) {
      EXPECT_EQ(intOf(result), 77) << factory;
    }
    return answer;
  }
};

TEST_F(GdipFactoriesTest, Refusals) {
  YUB_X colourObj, pen, point, rect, container, pixels;
  colour(colourObj, kRed);
  make(pen, "GDI::newPen", {colourObj});
  make(point, "GDI::newPoint");
  make(rect, "GDI::newRect");
  objmodel::sendUtil_newObject(&container);
  newImage(pixels);
  struct Case {
    const char* factory;
    std::vector<YUB_X> args;
  } cases[] = {
      {"GDI::newColor", {YUB_X(1), YUB_X(2)}},
      {"GDI::newGraphics", {}},
      {"GDI::newMemGraphics", {YUB_X(0), YUB_X(5)}},
      {"GDI::newMemGraphics", {YUB_X(5), YUB_X(-1)}},
      {"GDI::newMemGraphics", {container, YUB_X(5)}},
      {"GDI::newPen", {pen}},
      {"GDI::newPen", {colourObj, container}},
      {"GDI::newPen", {}},
      {"GDI::newImage", {YUB_X(5)}},
      {"GDI::newSolidBrush", {YUB_X(1.5)}},
      {"GDI::newHatchBrush", {YUB_X("Cross"), colourObj}},
      {"GDI::newFont", {YUB_X("Arial")}},
      {"GDI::newFont", {container, YUB_X(12)}},
      {"GDI::newFont", {YUB_X("Arial"), container}},
      {"GDI::newFont", {YUB_X("Arial"), YUB_X(12), container}},
      {"GDI::newTextureBrush", {pixels}},
      {"GDI::newTextureBrush", {}},
      {"GDI::newLinearGradientBrush", {point, point, YUB_X(255), YUB_X(65280)}},
      {"GDI::newLinearGradientBrush", {container, point, colourObj, colourObj}},
      {"GDI::newLinearGradientBrush", {rect, colourObj, colourObj, container, YUB_X(1)}},
      {"GDI::newLinearGradientBrush", {point, colourObj, colourObj, YUB_X(45), YUB_X(1)}},
      {"GDI::newLinearGradientBrush", {rect, colourObj, colourObj, YUB_X(45)}},
      {"GDI::newMatrix", {YUB_X(1), YUB_X(2), YUB_X(3)}},
      {"GDI::newMatrix", {YUB_X(1), YUB_X(0), YUB_X(0), YUB_X(1), YUB_X(0), container}},
      {"GDI::newPoint", {YUB_X(1)}},
      {"GDI::newPoint", {YUB_X(1), container}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.factory);
    YUB_X result;
    EXPECT_EQ(attempt(c.factory, c.args, result), 0);
  }
  // Without a result value a factory answers 1 and makes nothing.
  YUB_X w(5), h(5);
  EXPECT_EQ(gdi("GDI::newMemGraphics", nullptr, {&w, &h}), 1);
}

TEST_F(GdipFactoriesTest, ColourForms) {
  struct Case {
    const char* what;
    std::vector<YUB_X> args;
    int32_t argb;
  } cases[] = {
      {"red, green, blue", {YUB_X(255), YUB_X(0), YUB_X(0)}, -65536},
      {"alpha first", {YUB_X(0x80), YUB_X(1), YUB_X(2), YUB_X(3)}, int32_t(0x80010203u)},
      {"bytes taken low", {YUB_X(0x1FF), YUB_X(0), YUB_X(0)}, -65536},
      {"a text colour", {YUB_X("#ff0000")}, -65536},
      {"a Windows colour value", {YUB_X(0xFF0000)}, int32_t(0xFF0000FFu)},
      {"a real converts to nothing: black", {YUB_X(1.5)}, -16777216},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_X held;
    EXPECT_EQ(intCall(make(held, "GDI::newColor", c.args), "getARGB"), c.argb);
  }
}

TEST_F(GdipFactoriesTest, GraphicsSizesAndPens) {
  YUB_X held, image, huge, brush, out;
  YUB_IEntry* g = memGraphics(held, 200, 100);
  ASSERT_EQ(call(g, "toDirectImage", &image), 1);
  EXPECT_EQ(intCall(image.getObject(), "getWidth"), 200);
  EXPECT_EQ(intCall(image.getObject(), "getHeight"), 100);
  // A new memory graphics starts fully transparent: the far corner (199, 99) reads 0.
  EXPECT_EQ(pixel(image.getObject(), 199, 99), 0u);
  // Too large for a surface: a graphics that draws nothing and has no DPI.
  YUB_IEntry* none = memGraphics(huge, 100000, 100000);
  solidBrush(brush, kRed);
  EXPECT_EQ(send(none, "fillRect", {brush, YUB_X(0), YUB_X(0), YUB_X(5), YUB_X(5)}), 1);
  EXPECT_EQ(send(none, "getDpiX", {}, &out), 0);
  EXPECT_EQ(send(none, "toDirectImage", {}, &out), 0);
  // A pen from a Windows colour value (red is its low byte), width 1 by default.
  YUB_X red, small;
  make(red, "GDI::newPen", {YUB_X(255)});
  YUB_IEntry* s = memGraphics(small, 4, 4);
  // A one-pixel-wide line along y = 1 colours (2, 1) and leaves (2, 2) transparent.
  ASSERT_EQ(send(s, "drawLine", {red, YUB_X(0), YUB_X(1), YUB_X(3), YUB_X(1)}), 1);
  EXPECT_EQ(at(s, 2, 1), kRed);
  EXPECT_EQ(at(s, 2, 2), 0u);
}

TEST_F(GdipFactoriesTest, HatchNames) {
  YUB_X fore, back;
  colour(fore, kRed);
  colour(back, kBlue);
  auto picture = [&](YUB_X style) {
    YUB_X held, brush;
    YUB_IEntry* g = memGraphics(held, 8, 8);
    make(brush, "GDI::newHatchBrush", {style, fore, back});
    send(g, "fillRect", {brush, YUB_X(0), YUB_X(0), YUB_X(8), YUB_X(8)});
    return bitmapOf(g);
  };
  const QImage horizontal = picture(YUB_X("Horizontal"));
  EXPECT_EQ(horizontal.pixel(3, 0), kRed);
  EXPECT_EQ(horizontal.pixel(3, 1), kBlue);
  // A short or lower-case name, the style that has no name, an unknown name and a number all draw
  // the same pattern as "Horizontal".
  EXPECT_EQ(picture(YUB_X("hor")), horizontal);
  EXPECT_EQ(picture(YUB_X("75Percent")), horizontal);  // the one style without a name
  EXPECT_EQ(picture(YUB_X("NoSuchStyle")), horizontal);
  EXPECT_EQ(picture(YUB_X(5)), horizontal);
  // Names match without regard to case: "VERT" gives vertical stripes, red at x = 0 and blue at x
  // = 1.
  const QImage vertical = picture(YUB_X("VERT"));
  EXPECT_EQ(vertical.pixel(0, 3), kRed);
  EXPECT_EQ(vertical.pixel(1, 3), kBlue);
  EXPECT_EQ(picture(YUB_X("SolidDiamond")).pixel(3, 3), kRed);
  EXPECT_EQ(picture(YUB_X("LargeCheckerBoard")).pixel(5, 1), kBlue);
}

TEST_F(GdipFactoriesTest, GradientForms) {
  YUB_X p1, p2, c1, c2, rect, byPoints, byRect, g1, g2;
  make(p1, "GDI::newPoint", {YUB_X(0), YUB_X(0)});
  make(p2, "GDI::newPoint", {YUB_X(10), YUB_X(0)});
  colour(c1, kRed);
  colour(c2, kBlue);
  make(rect, "GDI::newRect", {YUB_X(0), YUB_X(0), YUB_X(10), YUB_X(4)});
  make(byPoints, "GDI::newLinearGradientBrush", {p1, p2, c1, c2});
  // The rectangle form takes an angle of 0 and a fifth argument, as the refusals above require
  // five arguments here.
  make(byRect, "GDI::newLinearGradientBrush", {rect, c1, c2, YUB_X(0), YUB_X(0)});
  YUB_IEntry* a = memGraphics(g1, 20, 4);
  YUB_IEntry* b = memGraphics(g2, 20, 4);
  send(a, "fillRect", {byPoints, YUB_X(0), YUB_X(0), YUB_X(20), YUB_X(4)});
  send(b, "fillRect", {byRect, YUB_X(0), YUB_X(0), YUB_X(20), YUB_X(4)});
  const QImage pa = bitmapOf(a), pb = bitmapOf(b);
  // Endpoint colours are checked against 0xE0 rather than exactly, since interpolation need not
  // hit the pure colour at each end.
  EXPECT_GT(qRed(pa.pixel(0, 0)), 0xE0);
  EXPECT_GT(qBlue(pa.pixel(9, 0)), 0xE0);
  EXPECT_GT(qRed(pa.pixel(10, 0)), 0xE0);  // the gradient repeats beyond its end
  // At angle 0 the rectangle form runs across the rectangle's width like the two points.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(pa.pixel(x, 2), pb.pixel(x, 2)) << x;
}

TEST_F(GdipFactoriesTest, PixelImageBitmapsDrawBackExactly) {
  const Rows rows = {{kRed, 0, 0xFF123456u}, {0xFF000000u, kGreen, kBlue}};
  YUB_X pixels, bitmap, held, empty, emptyBitmap;
  imageOf(pixels, rows);
  // The bitmap has the pixel image's width and a single frame. Drawing it at 0, 0 and reading back
  // reproduces every pixel, the transparent 0 included.
  ASSERT_EQ(call(pixels.getObject(), "toBitmap", &bitmap), 1);
  EXPECT_EQ(intCall(bitmap.getObject(), "getWidth"), 3);
  EXPECT_EQ(intCall(bitmap.getObject(), "getFrameCount"), 1);
  YUB_IEntry* g = memGraphics(held, 3, 2);
  ASSERT_EQ(send(g, "drawImage", {bitmap, YUB_X(0), YUB_X(0)}), 1);
  YUB_X back;
  ASSERT_EQ(call(g, "toDirectImage", &back), 1);
  EXPECT_EQ(rowsOf(back.getObject()), rows);
  // An empty pixel image gives an image object without an image.
  newImage(empty);
  ASSERT_EQ(call(empty.getObject(), "toBitmap", &emptyBitmap), 1);
  EXPECT_EQ(intCall(emptyBitmap.getObject(), "getWidth"), 0);
  EXPECT_EQ(intCall(emptyBitmap.getObject(), "getFrameCount"), 1);
}

TEST_F(GdipFactoriesTest, MatricesPointsAndIdentity) {
  YUB_X identity, elements, origin, point, word("matrix");
  // The factory with no arguments still makes a matrix object, which answers "isType" with 1.
  EXPECT_EQ(intCall(make(identity, "GDI::newMatrix"), "isType", {&word}), 1);
  make(elements, "GDI::newMatrix",
       {YUB_X(1), YUB_X(0), YUB_X(0), YUB_X(1), YUB_X("2"), YUB_X(3.5)});
  YUB_X text;
  ASSERT_EQ(call(make(origin, "GDI::newPoint"), "toString", &text), 1);
  YUB_X expected, container;
  // The origin point's text must equal that of a script object holding x = 0.0 and y = 0.0.
  scriptObject(container, {{"x", YUB_X(0.0)}, {"y", YUB_X(0.0)}});
  Wrapper_YUB_IContainer(container).toString(&expected);
  EXPECT_STREQ(text.getCStr(), expected.getCStr());
  make(point, "GDI::newPoint", {YUB_X("1.5"), YUB_X(2)});
  YUB_X name("x"), ref;
  // "getPtr" returns a reference to the field x, which holds the real 1.5 parsed from the text
  // "1.5".
  ASSERT_EQ(call(point.getObject(), "getPtr", &ref, {&name}), 1);
  EXPECT_EQ(gfx_test::realOf(*ref.deref()), 1.5);
}

}  // namespace
