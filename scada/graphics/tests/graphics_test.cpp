// The graphics object on its own bitmap and on device-context handles: argument kinds, shapes
// pixel for pixel, the transform order, GDI+ arcs, transparent images, text measuring,
// frame controls and edges, the copy into a pixel image, and a picture of it all.
#include <QFontInfo>
#include <cmath>

#include "gdip_test_support.h"
#include "gui/dc_handle.h"
#include "gui/image_dc.h"
#include "yubtest/review_picture.h"

namespace {

using gfx_test::call;
using gfx_test::Impostor;
using gfx_test::intOf;

// Opaque ARGB colours. Pixels read back from a memory graphics are compared with these as whole
// 32-bit values, so the FF alpha byte has to match as well.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// Adds two helpers to the GDI+ fixture: a one-colour bitmap graphics, and a test for ink near a
// point, for shapes whose exact pixels depend on antialiasing.
class GraphicsTest : public gfx_test::GdipTest {
protected:
  // A w x h bitmap graphics filled with one colour.
  YUB_IEntry* filled(YUB_X& held, int32_t w, int32_t h, uint32_t argb) {
    YUB_IEntry* g = memGraphics(held, w, h);
    YUB_X brush;
    solidBrush(brush, argb);
    // The rectangle is x, y, width, height, so (0, 0, w, h) covers every pixel from (0, 0) to (w -
    // 1, h - 1).
    EXPECT_EQ(send(g, "fillRect", {brush, YUB_X(0), YUB_X(0), YUB_X(w), YUB_X(h)}), 1);
    return g;
  }
  // Ink within distance of (x, y).
  static bool inkNear(const QImage& b, double x, double y, double distance) {
    // Distances are measured from pixel centres (px + 0.5, py + 0.5). For example, pixel (28, 18)
    // has its centre at (28.5, 18.5), about 0.62 from (28.94, 18.94), so it counts within 1.5.
    for (int py = 0; py < b.height(); ++py)
      for (int px = 0; px < b.width(); ++px)
        if (b.pixel(px, py) != 0 && std::hypot(px + 0.5 - x, py + 0.5 - y) <= distance)
          return true;
    return false;
  }
};

TEST_F(GraphicsTest, ArgumentKindsAndReservedNames) {
  // The impostor lives on the stack, and fake only points at it, so it must outlive every send
  // below.
  Impostor impostorObject;
  YUB_X held, p, b, pt1, pt2, obj1, obj2, fake(&impostorObject), out;
  YUB_IEntry* g = memGraphics(held, 30, 20);
  pen(p, kRed);
  solidBrush(b, kRed);
  make(pt1, "GDI::newPoint", {YUB_X(1.0), YUB_X(1.0)});
  make(pt2, "GDI::newPoint", {YUB_X(20.0), YUB_X(10.0)});
  scriptObject(obj1, {{"x", YUB_X(1)}, {"y", YUB_X(1)}});
  scriptObject(obj2, {{"x", YUB_X(20)}, {"y", YUB_X(10.0)}});
  struct Case {
    const char* name;
    std::vector<YUB_X> args;
    // The byte each call must answer. Most are 0; the two polygon calls with a single script
    // object answer 1 yet draw nothing.
    uint8_t answer;
  } refused[] = {
      {"drawLine", {p, pt1, pt2}, 0},  // point objects have no "get"
      {"drawLine", {p, YUB_X(1), YUB_X(2)}, 0},
      {"drawLine", {b, obj1, obj2}, 0},  // a brush is no pen
      {"drawLine", {fake, obj1, obj2}, 0},
      {"drawRect", {p, YUB_X(1), YUB_X(2), obj1, YUB_X(4)}, 0},
      {"fillRect", {fake, YUB_X(1), YUB_X(2), YUB_X(3), YUB_X(4)}, 0},
      {"fillRect", {p, YUB_X(1), YUB_X(2), YUB_X(3), YUB_X(4)}, 0},
      {"drawPie", {p, YUB_X(1), YUB_X(2), YUB_X(3), YUB_X(4), YUB_X(0), YUB_X(90)}, 0},
      {"fillPie", {b, YUB_X(1), YUB_X(2), YUB_X(3), YUB_X(4), YUB_X(0), YUB_X(90)}, 0},
      {"setPageUnit", {YUB_X(2)}, 0},
      {"drawPolygon", {p, YUB_X(3)}, 0},
      {"fillPolygon", {p, obj1}, 0},
      {"fillPolygon", {fake, obj1}, 0},
      {"drawPolygon", {p, obj1}, 1},
      {"fillPolygon", {b, obj1}, 1},
      {"drawBezier", {p, obj1, obj2, obj1, obj2}, 0},
      {"drawArc", {p, obj1, YUB_X(0), YUB_X(90)}, 0},
  };
  for (Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(send(g, c.name, c.args), c.answer);
  }
  EXPECT_EQ(inkCount(g), 0);  // polygons never draw
  // Only after all the refusals does a pen with two script objects holding x and y draw. The line
  // from (1, 1) to (20, 10) crosses 20 columns, hence more than 15 inked pixels.
  EXPECT_EQ(send(g, "drawLine", {p, obj1, obj2}), 1);
  EXPECT_GT(inkCount(g), 15);
  // The upper-case name matches the graphics kind, and "pen" does not.
  EXPECT_EQ(send(g, "isType", {YUB_X("GRAPHICS")}, &out), 1);
  EXPECT_EQ(intOf(out), 1);
  EXPECT_EQ(send(g, "isType", {YUB_X("pen")}, &out), 1);
  EXPECT_EQ(intOf(out), 0);
  // The extra argument to getDpiY is not refused, and a memory graphics reports 96.
  EXPECT_EQ(send(g, "getDpiY", {YUB_X(1)}, &out), 1);
  EXPECT_EQ(gfx_test::realOf(out), 96.0);
}

TEST_F(GraphicsTest, RectLikeObjectsDrawAsNumbersDo) {
  YUB_X a, b, p, box;
  YUB_IEntry* byObject = memGraphics(a, 20, 12);
  YUB_IEntry* byNumbers = memGraphics(b, 20, 12);
  pen(p, kRed);
  // A script object with x, y, width and height members stands where four numbers would go.
  scriptObject(box, {{"x", YUB_X(1)}, {"y", YUB_X(2)}, {"width", YUB_X(10)}, {"height", YUB_X(5)}});
  ASSERT_EQ(send(byObject, "drawRect", {p, box}), 1);
  ASSERT_EQ(send(byNumbers, "drawRect", {p, YUB_X(1), YUB_X(2), YUB_X(10), YUB_X(5)}), 1);
  EXPECT_EQ(bitmapOf(byObject), bitmapOf(byNumbers));
  // A 1-pixel pen puts the corners at (x, y) = (1, 2) and (x + width, y + height) = (11, 7).
  EXPECT_EQ(at(byObject, 1, 2), kRed);
  EXPECT_EQ(at(byObject, 11, 7), kRed);
  EXPECT_EQ(at(byObject, 5, 4), 0u);  // outlines only
  // A rectangle object is rect-like too.
  YUB_X c, rect;
  YUB_IEntry* byRect = memGraphics(c, 20, 12);
  make(rect, "GDI::newRect", {YUB_X(1), YUB_X(2), YUB_X(10), YUB_X(5)});
  // drawRectangle takes a rectangle object the same way drawRect takes numbers.
  ASSERT_EQ(send(byRect, "drawRectangle", {p, rect}), 1);
  EXPECT_EQ(bitmapOf(byRect), bitmapOf(byNumbers));
}

TEST_F(GraphicsTest, InsetPensStayInsideClosedShapes) {
  for (const char* alignment : {"center", "inset"}) {
    SCOPED_TRACE(alignment);
    YUB_X held, p;
    YUB_IEntry* g = memGraphics(held, 16, 16);
    // A 4-pixel pen on the rectangle from 3 to 13. Centred, it covers 1..5 around the left edge;
    // inset, it covers 3..7.
    pen(p, kRed, 4);
    ASSERT_EQ(send(p.getObject(), "setAlignment", {YUB_X(alignment)}), 1);
    ASSERT_EQ(send(g, "drawRect", {p, YUB_X(3), YUB_X(3), YUB_X(10), YUB_X(10)}), 1);
    const QImage b = bitmapOf(g);
    const bool inset = std::string(alignment) == "inset";
    // So pixel (1, 7) has ink only with a centred pen. (4, 7) is inked either way, and (8, 8) lies
    // in the untouched interior.
    EXPECT_EQ(b.pixel(1, 7) != 0, !inset);  // half the width outside the outline
    EXPECT_EQ(b.pixel(4, 7), kRed);
    EXPECT_EQ(b.pixel(8, 8), 0u);
  }
}

TEST_F(GraphicsTest, FillsTransformsAndTheirOrder) {
  YUB_X held, b;
  YUB_IEntry* g = filled(held, 20, 10, kRed);
  YUB_X image;
  ASSERT_EQ(send(g, "toDirectImage", {}, &image), 1);
  EXPECT_EQ(pixel(image.getObject(), 0, 0), kRed);
  // getPixel answers a signed integer, so opaque red 0xFFFF0000 comes back as -65536.
  EXPECT_EQ(int32_t(pixel(image.getObject(), 19, 9)), -65536);
  EXPECT_EQ(intCall(image.getObject(), "getWidth"), 20);

  YUB_X held2;
  YUB_IEntry* t = memGraphics(held2, 20, 20);
  solidBrush(b, kGreen);
  // translate(10, 0) then rotate(90) maps (1, 0) to (10, 1): the rotation applies first.
  ASSERT_EQ(send(t, "translateTransform", {YUB_X(10), YUB_X(0)}), 1);
  ASSERT_EQ(send(t, "rotateTransform", {YUB_X(90)}), 1);
  // The unit square (1, 0)-(2, 1) rotates to x -1..0, y 1..2, and the translation moves it to x
  // 9..10. That is exactly pixel (9, 1).
  ASSERT_EQ(send(t, "fillRect", {b, YUB_X(1), YUB_X(0), YUB_X(1), YUB_X(1)}), 1);
  EXPECT_EQ(at(t, 9, 1), kGreen);
  EXPECT_EQ(inkCount(t), 1);
  // "resetTransform" ignores its arguments.
  ASSERT_EQ(send(t, "resetTransform", {YUB_X(1), YUB_X(2)}), 1);
  // Scale 2, 3 maps the square at (5, 5) to x 10..12, y 15..18: 2 x 3 = 6 pixels.
  ASSERT_EQ(send(t, "scaleTransform", {YUB_X(2), YUB_X(3)}), 1);
  ASSERT_EQ(send(t, "fillRect", {b, YUB_X(5), YUB_X(5), YUB_X(1), YUB_X(1)}), 1);
  EXPECT_EQ(at(t, 10, 15), kGreen);
  EXPECT_EQ(at(t, 11, 17), kGreen);
  // The 6 scaled pixels plus the one left at (9, 1), which resetTransform does not erase.
  EXPECT_EQ(inkCount(t), 7);
}

TEST_F(GraphicsTest, ArcsEndOnTheRaysOfTheirAngles) {
  YUB_X held, p, rect;
  memGraphics(held, 50, 30);
  pen(p, kRed);
  make(rect, "GDI::newRect", {YUB_X(0), YUB_X(0), YUB_X(40), YUB_X(20)});
  // A start angle of 45 and a sweep of 90 on the 40 x 20 ellipse at the origin.
  ASSERT_EQ(send(held.getObject(), "drawArc", {p, rect, YUB_X(45), YUB_X(90)}), 1);
  const QImage arc = bitmapOf(held.getObject());
  // The rays at 45 and 135 degrees from the centre (20, 10) meet the ellipse at
  // (20 +- 8.94, 18.94); parametric angles would end at (34.1, 17.1) and (5.9, 17.1).
  EXPECT_TRUE(inkNear(arc, 28.94, 18.94, 1.5));
  EXPECT_TRUE(inkNear(arc, 11.06, 18.94, 1.5));
  // The 90-degree ray meets the bottom of the ellipse at (20, 20). The top at (20, 0) lies outside
  // the sweep.
  EXPECT_TRUE(inkNear(arc, 20, 20, 1.0));
  EXPECT_FALSE(inkNear(arc, 34.1, 17.1, 2.0));
  EXPECT_FALSE(inkNear(arc, 5.9, 17.1, 2.0));
  EXPECT_FALSE(inkNear(arc, 20, 0, 3.0));
}

TEST_F(GraphicsTest, TransparentImagesClearOnlyTheOpaqueKey) {
  YUB_X held, pixels, bitmap;
  YUB_IEntry* g = filled(held, 4, 2, kBlue);
  // One row: opaque red, half-transparent red, green. After toBitmap it can be drawn as an image.
  imageOf(pixels, {{kRed, 0x80FF0000u, kGreen}});
  ASSERT_EQ(call(pixels.getObject(), "toBitmap", &bitmap), 1);
  YUB_X colourRef(255);  // red as a Windows colour value
  // Refused: a number for the image, an impostor colour, a real colour value.
  Impostor impostor;
  YUB_X fake(&impostor);
  EXPECT_EQ(send(g, "drawImageTransparent", {YUB_X(3), YUB_X(0), YUB_X(0), colourRef}), 0);
  EXPECT_EQ(send(g, "drawImageTransparent", {bitmap, YUB_X(0), YUB_X(0), fake}), 0);
  EXPECT_EQ(send(g, "drawImageTransparent", {bitmap, YUB_X(0), YUB_X(0), YUB_X(1.5)}), 0);
  // The fractional position rounds to (1, 0), so the three pixels land on x = 1..3 of row 0, and
  // row 1 stays blue.
  ASSERT_EQ(send(g, "drawImageTransparent", {bitmap, YUB_X(0.6), YUB_X(0.4), colourRef}), 1);
  EXPECT_EQ(at(g, 0, 0), kBlue);
  EXPECT_EQ(at(g, 1, 0), kBlue);  // the opaque red pixel, drawn at x = 1, is left out
  const uint32_t half = at(g, 2, 0);
  // Roughly half red over blue: red keeps at least 0x7E, and blue falls to at most 0x81.
  EXPECT_GE((half >> 16) & 0xFF, 0x7Eu);  // the half-transparent red was drawn over blue
  EXPECT_LE(half & 0xFF, 0x81u);
  EXPECT_EQ(at(g, 3, 0), kGreen);
  EXPECT_EQ(at(g, 1, 1), kBlue);
}

TEST_F(GraphicsTest, ImagesAtPointsAndStretched) {
  Impostor impostorObject;
  YUB_X held, pixels, bitmap, pt, rect, fake(&impostorObject);
  YUB_IEntry* g = memGraphics(held, 8, 8);
  imageOf(pixels, {{kRed, kGreen}, {kBlue, kRed}});
  ASSERT_EQ(call(pixels.getObject(), "toBitmap", &bitmap), 1);
  make(pt, "GDI::newPoint", {YUB_X(3), YUB_X(4)});
  make(rect, "GDI::newRect", {YUB_X(4), YUB_X(0), YUB_X(4), YUB_X(4)});
  // An impostor where a point belongs, three numbers, and a pixel image instead of a bitmap are
  // all refused, with nothing drawn.
  EXPECT_EQ(send(g, "drawImage", {bitmap, fake}), 0);
  EXPECT_EQ(send(g, "drawImage", {bitmap, YUB_X(1), YUB_X(2), YUB_X(3)}), 0);
  EXPECT_EQ(send(g, "drawImage", {pixels, YUB_X(1), YUB_X(2)}), 0);
  EXPECT_EQ(inkCount(g), 0);
  ASSERT_EQ(send(g, "drawImage", {bitmap, YUB_X(0), YUB_X(0)}), 1);
  // The 2 x 2 bitmap is drawn at the point (3, 4), so (3, 4) is red, (4, 4) green and (4, 5) red.
  ASSERT_EQ(send(g, "drawImage", {bitmap, pt}), 1);
  // Stretched into the 4 x 4 rectangle at (4, 0), each source pixel covers a 2 x 2 block.
  ASSERT_EQ(send(g, "drawImage", {bitmap, rect}), 1);
  EXPECT_EQ(at(g, 0, 0), kRed);
  EXPECT_EQ(at(g, 1, 1), kRed);
  EXPECT_EQ(at(g, 0, 1), kBlue);
  EXPECT_EQ(at(g, 3, 4), kRed);
  EXPECT_EQ(at(g, 4, 5), kRed);
  EXPECT_EQ(at(g, 4, 4), kGreen);
  EXPECT_EQ(at(g, 4, 0), kRed);  // stretched: corners keep their colours
  EXPECT_EQ(at(g, 7, 3), kRed);
  EXPECT_EQ(at(g, 7, 0), kGreen);
}

TEST_F(GraphicsTest, MeasuringTextFillsAnObject) {
  YUB_X held, font, out, five(5);
  YUB_IEntry* g = memGraphics(held, 10, 10);
  make(font, "GDI::newFont", {YUB_X("Arial"), YUB_X(20)});
  // A plain number as the third argument still lets the call answer 1.
  ASSERT_EQ(send(g, "measureString", {YUB_X("Hello"), font, YUB_X(1)}, &out), 1);
  YUB_X ref, hello("Hello");
  // Through the reference, measureString replaces the number 5 with a container holding cx and cy.
  ref.setRef(&five);
  ASSERT_EQ(call(g, "measureString", &out, {&hello, &font, &ref}), 1);
  EXPECT_EQ(intOf(out), 1);
  ASSERT_TRUE(five.isObject());
  Wrapper_YUB_IContainer sizes(five);
  YUB_X cx, cy, kx("cx"), ky("cy");
  sizes.get(&kx, &cx);
  sizes.get(&ky, &cy);
  // "Hello" in 20-point Arial is more than 30 units wide, and its height is near 23.
  EXPECT_GT(gfx_test::realOf(cx), 30.0);
  EXPECT_NEAR(gfx_test::realOf(cy), 23.0, 5.0);
  // A font without a usable face measures nothing: 0, with cx and cy 0.0.
  YUB_X huge, box;
  make(huge, "GDI::newFont", {YUB_X("Arial"), YUB_X(3000)});
  // box is an empty value. The call still answers 1, and its result reports the failure.
  ASSERT_EQ(send(g, "getTextExtent", {YUB_X("Hello"), huge, box}, &out), 1);
  EXPECT_EQ(intOf(out), 0);
  Impostor impostor;
  YUB_X fake(&impostor);
  // An impostor in place of the font is refused outright.
  EXPECT_EQ(send(g, "measureString", {YUB_X("Hello"), fake, box}), 0);
}

TEST_F(GraphicsTest, FrameControlsAndEdgesIgnoreTheWorldTransform) {
  YUB_X held, rect, state;
  YUB_IEntry* g = memGraphics(held, 30, 20);
  ASSERT_EQ(send(g, "translateTransform", {YUB_X(5), YUB_X(5)}), 1);
  // The fractional corner (0.4, 0.6) rounds to (0, 1), and the 20 x 10 size puts the last pixel at
  // (19, 10).
  make(rect, "GDI::newRect", {YUB_X(0.4), YUB_X(0.6), YUB_X(20), YUB_X(10)});
  // A number instead of a rectangle is refused, even with a valid kind and state.
  EXPECT_EQ(send(g, "drawFrameControl", {YUB_X(1), YUB_X("DFC_BUTTON"), YUB_X(16)}), 0);
  ASSERT_EQ(send(g, "drawFrameControl", {rect, YUB_X("DFC_BUTTON"), YUB_X("dfcs_buttonpush")}),
            1);
  // The translate(5, 5) set above is not applied, so the ring starts at (0, 1) and not at (5, 6).
  EXPECT_EQ(at(g, 0, 0), 0u);
  EXPECT_EQ(at(g, 0, 1), 0xFFE3E3E3u);   // light top-left ring at (0, 1): rounded half up
  EXPECT_EQ(at(g, 19, 10), 0xFF696969u);  // dark bottom-right
  EXPECT_EQ(at(g, 20, 11), 0u);
  YUB_X second;
  YUB_IEntry* e = memGraphics(second, 30, 20);
  // Edge and flags can be named by strings; the device-context test below passes numbers instead.
  ASSERT_EQ(send(e, "drawEdge", {rect, YUB_X("SUNKEN"), YUB_X("RECT")}), 1);
  EXPECT_EQ(at(e, 0, 1), 0xFFA0A0A0u);
  EXPECT_EQ(at(e, 5, 5), 0u);  // no BF_MIDDLE: the inside stays untouched
}

TEST_F(GraphicsTest, DeviceContextGraphicsLiveOnlyDuringThePaint) {
  // The handle made in the block exposes this 20 x 20 image as a device context only while the
  // handle lives.
  gui::ImageDc dc(20, 20);
  YUB_X held, b, red, green, image, out;
  solidBrush(red, kRed);
  solidBrush(green, kGreen);
  {
    gui::ScopedDcHandle handle(dc);
    YUB_IEntry* g = make(held, "GDI::newGraphics", {YUB_X(handle.id())});
    ASSERT_EQ(send(g, "fillRect", {red, YUB_X(0), YUB_X(0), YUB_X(5), YUB_X(5)}), 1);
    // A graphics on a device context has no pixel image to hand out, so toDirectImage is refused.
    EXPECT_EQ(send(g, "toDirectImage", {}, &image), 0);
    EXPECT_EQ(send(g, "getDpiX", {}, &out), 1);
    YUB_X rect;
    make(rect, "GDI::newRect", {YUB_X(10), YUB_X(10), YUB_X(6), YUB_X(6)});
    // Numeric edge and flag arguments draw the same light ring colour as the frame control on the
    // memory graphics.
    ASSERT_EQ(send(g, "drawEdge", {rect, YUB_X(5), YUB_X(15)}), 1);
  }
  EXPECT_EQ(dc.image().pixel(2, 2), kRed);
  EXPECT_EQ(dc.image().pixel(10, 10), 0xFFE3E3E3u);
  // Kept past its paint: draws nothing, though the calls still answer.
  YUB_IEntry* g = held.getObject();
  EXPECT_EQ(send(g, "fillRect", {green, YUB_X(0), YUB_X(0), YUB_X(20), YUB_X(20)}), 1);
  EXPECT_EQ(dc.image().pixel(2, 2), kRed);
  // A handle that is not live makes a graphics without a surface.
  YUB_X dead;
  // 12345 names no live handle, yet the factory still makes an object.
  YUB_IEntry* none = make(dead, "GDI::newGraphics", {YUB_X(12345)});
  // Without a surface, getDpiX refuses, while fillRect still answers 1.
  EXPECT_EQ(send(none, "getDpiX", {}, &out), 0);
  EXPECT_EQ(send(none, "fillRect", {green, YUB_X(0), YUB_X(0), YUB_X(20), YUB_X(20)}), 1);
}

TEST_F(GraphicsTest, PictureOfShapesFillsAndText) {
  YUB_X held, white, black, red, blue, hatch, grad, p1, p2, c1, c2, font, cjk, dash, rect;
  // A white 360 x 150 background, so any drawn pixel differs from 0xFFFFFFFF.
  YUB_IEntry* g = filled(held, 360, 150, 0xFFFFFFFFu);
  solidBrush(black, 0xFF000000u);
  pen(red, kRed, 3);
  pen(blue, kBlue);
  pen(dash, 0xFF008000u, 2);
  ASSERT_EQ(send(dash.getObject(), "setDashStyle", {YUB_X("dash")}), 1);
  YUB_X fore, back;
  colour(fore, 0xFF0000C0u);
  colour(back, 0xFFFFFFC0u);
  make(hatch, "GDI::newHatchBrush", {YUB_X("DiagonalCross"), fore, back});
  make(p1, "GDI::newPoint", {YUB_X(10), YUB_X(0)});
  make(p2, "GDI::newPoint", {YUB_X(110), YUB_X(0)});
  colour(c1, 0xFFFF8000u);
  colour(c2, 0xFF0080FFu);
  make(grad, "GDI::newLinearGradientBrush", {p1, p2, c1, c2});
  make(font, "GDI::newFont", {YUB_X("Arial"), YUB_X(18), YUB_X(1)});
  // A face given as a byte string, used for the second line of text.
  make(cjk, "GDI::newFont", {YUB_X("\xCB\xCE\xCC\xE5"), YUB_X(20)});
  make(rect, "GDI::newRect", {YUB_X(250), YUB_X(10), YUB_X(80), YUB_X(40)});
  send(g, "fillRect", {grad, YUB_X(10), YUB_X(10), YUB_X(100), YUB_X(40)});
  send(g, "fillEllipse", {hatch, YUB_X(120), YUB_X(10), YUB_X(110), YUB_X(40)});
  send(g, "drawEllipse", {red, YUB_X(120), YUB_X(10), YUB_X(110), YUB_X(40)});
  send(g, "drawArc", {blue, rect, YUB_X(0), YUB_X(270)});
  send(g, "drawLine", {dash, YUB_X(10), YUB_X(60), YUB_X(340), YUB_X(60)});
  send(g, "drawString", {YUB_X("GDI+ text, Hello"), font, YUB_X(10), YUB_X(70), black});
  send(g, "drawString", {YUB_X("\xD6\xD0\xCE\xC4\xCE\xC4\xB1\xBE \xC4\xE3\xBA\xC3"), cjk,
                         YUB_X(10), YUB_X(100), grad});
  YUB_X angled, box;
  make(box, "GDI::newRect", {YUB_X(170), YUB_X(95), YUB_X(60), YUB_X(40)});
  // The angled gradient is built from a rectangle, two colours, an angle of 45 and one more
  // number.
  make(angled, "GDI::newLinearGradientBrush", {box, c2, c1, YUB_X(45), YUB_X(1)});
  send(g, "fillRect", {angled, box});
  YUB_X frame;
  make(frame, "GDI::newRect", {YUB_X(250), YUB_X(100), YUB_X(60), YUB_X(24)});
  send(g, "drawFrameControl", {frame, YUB_X("DFC_BUTTON"), YUB_X("DFCS_BUTTONPUSH")});
  // Written to the review folder to be looked at; nothing here checks it.
  bitmapOf(g).save(yubtest::reviewPath("gdiplus_graphics.png").c_str());
  // The CJK line has ink where its characters are.
  const QImage picture = bitmapOf(g);
  int ink = 0;
  // Counts non-white pixels in the box x 10..149, y 100..124 where the second string is drawn.
  for (int y = 100; y < 125; ++y)
    for (int x = 10; x < 150; ++x) ink += picture.pixel(x, y) != 0xFFFFFFFFu;
  EXPECT_GT(ink, 100);
}

}  // namespace
