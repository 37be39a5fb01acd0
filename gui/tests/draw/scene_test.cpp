// A whole test scene (shapes, CJK and Latin text, a gradient, an image, clipping, XOR): it
// must draw without faults, and the picture is kept to be looked at (yubtest/review_picture.h).
#include <gtest/gtest.h>

#include "draw_test_util.h"
#include "gui/image_dc.h"
#include "yubtest/review_picture.h"

using namespace gui;
using namespace drawtest;

TEST(DrawScene, DrawsEveryKindOfPrimitive) {
  ImageDc dc(480, 320);
  paintWhite(dc);
  FontDesc song;
  song.height = 22;
  song.face = "\xCB\xCE\xCC\xE5";  // 宋体
  FontDesc latin;
  latin.height = 18;
  latin.face = "Arial";

  // Background gradient strip and a clipped ellipse-shaped gradient.
  dc.fillGradient({0, 0, 480, 40}, {-1, 20}, argbOf(0xC08040, 255), {481, 20},
                  argbOf(0xFFFFFF, 255));
  Region oval = Region::ellipse({300, 60, 460, 160});
  dc.pushClip(oval);
  dc.fillGradient({300, 60, 160, 100}, {300, 59}, argbOf(0x2020E0, 255), {300, 161},
                  argbOf(0xE0E020, 255));
  dc.popClip();
  dc.outlineArgb({300, 60, 160, 100}, 0x80000000);

  // GDI shapes.
  dc.selectPen({PS_SOLID, 1, 0x000000});
  dc.selectBrush(Brush::solid(0x00C0FF));
  dc.rectangle({20, 60, 120, 120});
  dc.selectBrush(Brush::solid(0xFF8000));
  dc.ellipse({140, 60, 280, 120});
  dc.selectPen({PS_DASH, 1, 0x0000C0});
  dc.setBkColor(0xE0E0E0);
  dc.roundRect({20, 140, 140, 200}, 20, 20);
  dc.selectPen({PS_SOLID, 3, 0x008000});
  dc.moveTo({160, 140});
  dc.lineTo({280, 200});
  dc.selectPen({PS_SOLID, 1, 0x800080});
  const Point tri[] = {{160, 200}, {200, 140}, {240, 200}};
  dc.selectBrush(Brush::solid(0xC0FFC0));
  dc.polygon(tri);
  dc.arc({300, 170, 380, 250}, {380, 210}, {340, 170});
  const Point bez[] = {{390, 250}, {400, 170}, {450, 250}, {470, 170}};
  dc.polyBezier(bez);
  dc.drawEdge({20, 215, 140, 245}, EDGE_RAISED, BF_RECT | BF_MIDDLE);

  // Text: CJK and Latin, opaque and transparent, a mnemonic.
  dc.selectFont(song);
  dc.setBkMode(TRANSPARENT);
  dc.setTextColor(0x000080);
  dc.textOut({10, 8}, "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4 Chinese text");  // 中文测试
  dc.selectFont(latin);
  dc.setBkMode(OPAQUE);
  dc.setBkColor(0xC0FFFF);
  dc.setTextColor(0x000000);
  dc.textOut({20, 260}, "Latin text, opaque");
  dc.drawText("&File  \xB4\xF2\xBF\xAA(&O)", {200, 260, 460, 300},
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE);  // 打开

  // An image, natural size and stretched, and a tiled texture.
  Image img = Image::fromArgb(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFF00});
  dc.drawImage(img, RectF{150, 215, 40, 30});
  dc.drawImage(img, PointF{200, 215});
  dc.fillTexture({210, 215, 60, 30}, img, WrapMode::TileFlipXY);

  // A focus rectangle.
  dc.drawFocusRect({10, 50, 290, 250});

  EXPECT_GT(countColor(dc, 0x00C0FF), 1000);
  dc.image().savePng(yubtest::reviewPath("gui_scene.png"));
}
