// DrawFrameControl: the faces and marks a user tells apart (raised or sunken push buttons,
// checked and unchecked boxes and radio buttons, glyphs on caption and scroll buttons, menu
// glyphs without a background), refusals, and the DC state left as it was.
#include <gtest/gtest.h>

#include "draw_test_util.h"
#include "gui/image_dc.h"
#include "yubtest/review_picture.h"

using namespace gui;
using namespace drawtest;

// Each case must make drawFrameControl return false and leave every pixel white: a rectangle whose
// left and right are both 5, so it has no width, and a 20 x 20 rectangle with type 0 or 6, which
// the test treats as unknown types.
TEST(DrawFrameControl, RefusesEmptyRectanglesAndUnknownTypes) {
  struct Case {
    Rect r;
    unsigned type;
  } cases[] = {{{5, 5, 5, 20}, DFC_BUTTON}, {{0, 0, 20, 20}, 0}, {{0, 0, 20, 20}, 6}};
  for (const Case& c : cases) {
    // A fresh white DC per case, so a refusal that still drew something shows up in that case's
    // own ink box.
    ImageDc dc(20, 20);
    paintWhite(dc);
    EXPECT_FALSE(dc.drawFrameControl(c.r, c.type, DFCS_BUTTONPUSH));
    EXPECT_EQ(inkBox(dc), Rect{});
  }
}

// Each case draws one part over the whole 30 x 20 DC and checks a single probe pixel: corners for
// the bevel colours (29, 19 is the last pixel, since right and bottom are exclusive), the centre
// for marks, and spots away from the glyph for what must stay white.
TEST(DrawFrameControl, PartsShowTheirState) {
  struct Case {
    const char* what;
    unsigned type, state;
    Point probe;
    ColorRef expected;
  } cases[] = {
      {"push: light top-left", DFC_BUTTON, DFCS_BUTTONPUSH, {0, 0}, kColor3dLight},
      {"push: dark bottom-right", DFC_BUTTON, DFCS_BUTTONPUSH, {29, 19}, kColor3dDarkShadow},
      {"push: face", DFC_BUTTON, DFCS_BUTTONPUSH, {15, 10}, kColor3dFace},
      {"pushed: shadow top-left", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, {0, 0},
       kColor3dShadow},
      {"check box: empty well", DFC_BUTTON, DFCS_BUTTONCHECK, {10, 10}, kWhite},
      {"check box: mark", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, {8, 13}, kBlack},
      {"check box: box only", DFC_BUTTON, DFCS_BUTTONCHECK, {25, 10}, kWhite},
      {"radio: dot", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, {10, 10}, kBlack},
      {"radio: empty", DFC_BUTTON, DFCS_BUTTONRADIO, {10, 10}, kWhite},
      {"close: cross", DFC_CAPTION, DFCS_CAPTIONCLOSE, {15, 10}, kBlack},
      {"scroll up: arrow", DFC_SCROLL, DFCS_SCROLLUP, {15, 10}, kBlack},
      {"scroll inactive: grey arrow", DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE, {15, 10},
       kColor3dShadow},
      {"menu bullet", DFC_MENU, DFCS_MENUBULLET, {15, 10}, kBlack},
      {"menu: no background", DFC_MENU, DFCS_MENUBULLET, {1, 1}, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageDc dc(30, 20);
    paintWhite(dc);
    // ASSERT ends the whole test at the first refusal instead of reading a probe from a picture
    // that was never drawn.
    ASSERT_TRUE(dc.drawFrameControl({0, 0, 30, 20}, c.type, c.state));
    EXPECT_EQ(at(dc, c.probe.x, c.probe.y), c.expected);
  }
}

// drawFrameControl must draw through the window origin yet hand back the pen, the brush and the
// current position selected before it.
TEST(DrawFrameControl, KeepsTheDcStateAndDrawsThroughTheOrigin) {
  ImageDc dc(40, 30);
  paintWhite(dc);
  const Pen pen{PS_DASH, 1, 0x123456};
  dc.selectPen(pen);
  dc.selectBrush(Brush::solid(0x654321));
  dc.moveTo({3, 4});
  dc.setWindowOrg({-10, -5});
  ASSERT_TRUE(dc.drawFrameControl({0, 0, 20, 20}, DFC_CAPTION, DFCS_CAPTIONMAX));
  EXPECT_EQ(dc.pen(), pen);
  EXPECT_EQ(dc.brush(), Brush::solid(0x654321));
  EXPECT_EQ(dc.currentPosition(), (Point{3, 4}));
  // Device = logical - origin: left 0 - (-10) = 10, top 0 - (-5) = 5, right 20 + 10 = 30, bottom
  // 20 + 5 = 25.
  EXPECT_EQ(inkBox(dc), (Rect{10, 5, 30, 25}));
}

// Lays the parts out in a row for a person to look at; the picture is saved and not compared, and
// only each call's success is checked.
TEST(DrawFrameControl, PictureOfEveryPart) {
  ImageDc dc(260, 60);
  paintWhite(dc);
  const struct {
    unsigned type, state;
  } parts[] = {{DFC_BUTTON, DFCS_BUTTONPUSH},
               {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED},
               {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
               {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
               {DFC_CAPTION, DFCS_CAPTIONCLOSE},
               {DFC_CAPTION, DFCS_CAPTIONMIN},
               {DFC_CAPTION, DFCS_CAPTIONMAX},
               {DFC_CAPTION, DFCS_CAPTIONRESTORE},
               {DFC_CAPTION, DFCS_CAPTIONHELP},
               {DFC_SCROLL, DFCS_SCROLLLEFT},
               {DFC_SCROLL, DFCS_SCROLLSIZEGRIP},
               {DFC_MENU, DFCS_MENUCHECK}};
  // x runs 2, 23, ..., 233 in steps of 21, so each 18-pixel part has a 3-pixel gap and the twelfth
  // ends at 251, inside the 260-pixel width.
  int x = 2;
  for (const auto& part : parts) {
    EXPECT_TRUE(dc.drawFrameControl({x, 2, x + 18, 20}, part.type, part.state));
    x += 21;
  }
  // A larger push button below the row, for a part drawn at a size other than 18 x 18.
  EXPECT_TRUE(dc.drawFrameControl({2, 25, 60, 55}, DFC_BUTTON, DFCS_BUTTONPUSH));
  dc.image().savePng(yubtest::reviewPath("gui_frame_controls.png"));
}
