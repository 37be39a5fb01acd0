// A brick with its decorations: the order of its paint, the rectangles its border takes, and
// the decoration records it reads and writes.
#include <gtest/gtest.h>

#include "brick_host.h"
#include "gui/image_dc.h"
#include "gui/recording_dc.h"
#include "scada/bricks/records/background.h"
#include "scada/bricks/records/border.h"
#include "yubtest/review_picture.h"

namespace bricks_test {
namespace {

using Decorated = BrickHost;

// Draws its box as content and an ellipse as handles.
class Probe : public ScadaBrick {
public:
  void drawContent(gui::Dc& dc) override {
    dc.rectangle({x, y, x + width, y + height});
    clipBounds = dc.clip() ? dc.clip()->boundingRect() : gui::Rect{-1, -1, -1, -1};
  }
  gui::Rect clipBounds;
  void drawHandles(gui::Dc& dc) override { dc.ellipse({x, y, x + 2, y + 2}); }
};

// The call's name, and whether it ran under a clip.
std::vector<std::string> steps(const gui::RecordingDc& dc) {
  std::vector<std::string> out;
  for (const std::string& call : dc.calls())
    out.push_back(call.substr(0, call.find(' ')) +
                  (call.find(" clip=") != std::string::npos ? " clipped" : ""));
  return out;
}

TEST_F(Decorated, PaintOrderShadowBackgroundBorderContentHandles) {
  Probe brick;
  brick.initFromObject(nullptr,
                       ldlObject("[bgn.color]\tRed\r\n(bgn.shadow.x)\t3\r\n(bgn.shadow.y)\t3\r\n"
                                 "(bgn.shadow.color)\tBlack\r\n"
                                 "[border.type]\tellipse\r\n[border.color]\tBlue\r\n"));
  ASSERT_NE(brick.bgn, nullptr);
  ASSERT_NE(brick.border, nullptr);
  brick.x = 10;
  brick.y = 10;
  brick.width = 40;
  brick.height = 30;
  brick.setSelected(1);
  gui::RecordingDc dc;
  brick.paint(dc);
  const std::vector<std::string> got = steps(dc);
  ASSERT_GE(got.size(), 5u) << ::testing::PrintToString(dc.calls());
  EXPECT_NE(dc.calls()[0].find("fillArgb 14,14,"), std::string::npos);  // black shadow, offset
  EXPECT_NE(dc.calls()[0].find("0xFF000000"), std::string::npos);
  // the shadow first, then the background inside the border's shape, the border unclipped,
  // the content clipped again, and the handles last and unclipped
  const std::vector<std::string> tail(got.end() - 4, got.end());
  EXPECT_EQ(tail[0], "fillArgb clipped") << ::testing::PrintToString(dc.calls());
  EXPECT_EQ(tail[1].find("clipped"), std::string::npos) << tail[1];
  EXPECT_EQ(tail[2], "rectangle clipped");
  EXPECT_EQ(tail[3], "ellipse");
  EXPECT_FALSE(dc.clip().has_value());
}

TEST_F(Decorated, ClipsNestInsideShapedGroups) {
  ScadaBrick_Combination group;
  group.initFromObject(nullptr, ldlObject("[border.type]\tellipse\r\n[border.color]\tBlue\r\n"));
  group.width = 100;
  group.height = 100;
  auto* son = new Probe;
  son->initFromObject(nullptr, ldlObject("[border.type]\tdiamond\r\n[border.color]\tRed\r\n"));
  son->x = 50;
  son->y = 0;
  son->width = 100;
  son->height = 100;
  group.addBrick(son);
  gui::RecordingDc dc;
  group.paint(dc);
  // the son's content lies inside both shapes: the diamond's left half, cut by the ellipse
  EXPECT_GE(son->clipBounds.left, 50);
  EXPECT_LE(son->clipBounds.right, 100);
  EXPECT_GT(son->clipBounds.right, 90);
  EXPECT_FALSE(dc.clip().has_value());
}

TEST_F(Decorated, BorderOutlinesTakeOnePixelEach) {
  struct Case {
    const char* lines;
    int inset;
  } cases[] = {
      {"[border.type]\tnone\r\n[border.color]\tRed\r\n", 0},
      {"[border.type]\tcommon\r\n", 0},
      {"[border.type]\tcommon\r\n[border.color]\tRed\r\n", 1},
      {"[border.type]\tcommon\r\n[border.color]\tRed\r\n[border.color2]\tRed\r\n"
       "[border.color3]\tRed\r\n(padding.size)\t2\r\n",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ScadaBrick brick;
    brick.initFromObject(nullptr, ldlObject(c.lines));
    brick.width = 20;
    brick.height = 10;
    gui::Rect inner, margin, content;
    brick.borderRect(inner, margin);
    EXPECT_EQ(inner, (gui::Rect{c.inset, c.inset, 20 - c.inset, 10 - c.inset}));
    brick.contentRect(inner, content);
    const int pad = brick.padding ? 2 : 0;
    EXPECT_EQ(content, (gui::Rect{c.inset + pad, c.inset + pad, 20 - c.inset - pad,
                                  10 - c.inset - pad}));
  }
}

TEST_F(Decorated, BgnReplacesBgnColorAndRecordsAreCopied) {
  ScadaBrick brick;
  brick.initFromObject(nullptr, ldlObject("(bgnColor)\tRed\r\n[bgn.color]\tBlue\r\n"
                                          "[border.type]\tcommon\r\n[border.color]\tRed\r\n"));
  ASSERT_NE(brick.bgn, nullptr);
  EXPECT_EQ(brick.bgn->color.color, 0xFF0000u);  // blue, as COLORREF
  ScadaBrick copy;
  copy.copyFrom(nullptr, &brick);
  ASSERT_NE(copy.bgn, nullptr);
  ASSERT_NE(copy.border, nullptr);
  EXPECT_NE(copy.bgn, brick.bgn);
  EXPECT_EQ(*copy.border, *brick.border);
  // "updateBorder": the property gone, the record goes
  YUB_X key("border");
  objmodel::sendCall(brick.properties.getObject(), "erase", nullptr, {&key});
  brick.readBorder();
  EXPECT_EQ(brick.border, nullptr);
}

TEST_F(Decorated, TheButtonExampleOfTheDesignText) {
  loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$ok\r\n"
      "%\t$ok\r\n(x)\t10\r\n(y)\t20\r\n(width)\t80\r\n(height)\t24\r\n[border.color]\tRed\r\n"
      "[border.type]\tcommon\r\n");
  const std::string text = design();
  EXPECT_NE(text.find("\r\n%\t$ok\r\n[type]\tbrick\r\n(x)\t10\r\n(y)\t20\r\n(width)\t80\r\n"
                      "(height)\t24\r\n[border.color]\tRed\r\n[border.type]\tcommon\r\n\r\n"),
            std::string::npos)
      << text;
}

// A small scene drawn into an image, to be looked at: a page with a padded background, a
// rounded son with a shadow, an elliptic group clipping its son.
TEST_F(Decorated, SceneImage) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n[bgn.color]\tWhite\r\n(padding.size)\t10\r\n"
      "%\t$$I.sons\r\n[]\ta\r\n[]\tg\r\n"
      "%\ta\r\n(x)\t20\r\n(y)\t20\r\n(width)\t120\r\n(height)\t80\r\n[bgn.color]\tOrange\r\n"
      "(bgn.shadow.x)\t4\r\n(bgn.shadow.y)\t4\r\n(bgn.shadow.color)\tGray\r\n"
      "[border.type]\troundRect\r\n[border.color]\tNavy\r\n[border.color2]\tBlue\r\n"
      "%\tg\r\n[type]\tbrick_combination\r\n(x)\t180\r\n(y)\t20\r\n(width)\t180\r\n"
      "(height)\t120\r\n[border.type]\tellipse\r\n[border.color]\tGreen\r\n[bgn.color]\tYellow\r\n"
      "%\tg.sons\r\n[]\tinner\r\n"
      "%\tinner\r\n(x)\t50%\r\n(y)\t50%\r\n(width)\t100\r\n(height)\t100\r\n[bgn.color]\tRed\r\n");
  r.width = 400;
  r.height = 180;
  r.afterMove();
  gui::ImageDc dc(400, 180);
  r.paint(dc);
  dc.image().savePng(yubtest::reviewPath("bricks_scene.png"));
  auto colorAt = [&](int px, int py) { return gui::colorRefOf(dc.image().pixel(px, py)); };
  // the group's ellipse clips its own background and its son: the box's corners stay white
  EXPECT_EQ(colorAt(191, 31), 0xFFFFFFu);
  EXPECT_EQ(colorAt(366, 146), 0xFFFFFFu);
  EXPECT_EQ(colorAt(300, 110), 0x0000FFu);  // the son, red, inside the ellipse
  EXPECT_EQ(colorAt(80, 70), 0x00A5FFu);    // orange
}

}  // namespace
}  // namespace bricks_test
