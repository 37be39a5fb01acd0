// Editing a brick in design mode: handle hits, cursors, drags under locks with the geometry
// written back into the property object, and the handles drawn as an inversion.
#include <gtest/gtest.h>

#include <QWidget>

#include "brick_host.h"
#include "gui/cursor.h"
#include "gui/image_dc.h"
#include "gui/qt_window.h"
#include "yubtest/review_picture.h"

namespace bricks_test {
namespace {

using BrickEditing = BrickHost;

const char* const kPage =
    "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tb\r\n"
    "%\tb\r\n(x)\t10\r\n(y)\t20\r\n(width)\t50\r\n(height)\t30\r\n";

TEST_F(BrickEditing, DragsByHandleAndBodyUnderTheLocks) {
  ScadaBrick& b = *loadPage(kPage).findByName("b");
  struct Row {
    const char* what;
    int32_t x, width;                   // the box before (y 20, height 30)
    uint8_t lockX, lockY;
    int32_t fromX, fromY, toX, toY;
    bool end;                           // endDrag for the last step
    int32_t ex, ey, ew, eh;             // the box after
    uint8_t changedX, changedWidth;
    const char* textX;                  // the object's texts after
    const char* textWidth;
  } rows[] = {
      {"handle 4 by +30", 10, 50, 0, 0, 60, 35, 90, 35, false, 10, 20, 80, 30, 0, 1, "10", "80"},
      {"handle 0 with lockX", 10, 50, 1, 0, 10, 20, 20, 30, false, 10, 30, 40, 20, 0, 1, "10", "40"},
      {"body with both locks", 10, 50, 1, 1, 30, 35, 40, 45, false, 10, 20, 50, 30, 0, 0, "10", "50"},
      {"body moves", 10, 50, 0, 0, 30, 35, 35, 32, false, 15, 17, 50, 30, 1, 0, "15", "50"},
      {"flip past the left edge", 100, 50, 0, 0, 150, 35, 80, 35, true, 80, 20, 20, 30, 1, 1, "80",
       "20"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    b.x = row.x, b.y = 20, b.width = row.width, b.height = 30;
    b.lockX = row.lockX, b.lockY = row.lockY;
    b.changedX = b.changedY = b.changedWidth = b.changedHeight = 0;
    setMember(b.properties, "x", YUB_X(int32_t{row.x}));
    b.beginDrag(row.fromX, row.fromY);
    if (row.end)
      b.endDrag(row.toX, row.toY);
    else
      b.dragTo(row.toX, row.toY);
    EXPECT_EQ((std::vector<int32_t>{b.x, b.y, b.width, b.height}),
              (std::vector<int32_t>{row.ex, row.ey, row.ew, row.eh}));
    EXPECT_EQ(b.changedX, row.changedX);
    EXPECT_EQ(b.changedWidth, row.changedWidth);
    EXPECT_EQ(text(member(b.properties, "x")), row.textX);
    EXPECT_EQ(text(member(b.properties, "width")), row.textWidth);
    EXPECT_EQ((std::vector<int32_t>{b.dragX, b.dragY}), (std::vector<int32_t>{row.toX, row.toY}));
  }
  // A later layout gives the dragged box back.
  b.layout();
  EXPECT_EQ((std::vector<int32_t>{b.x, b.width}), (std::vector<int32_t>{80, 20}));
}

// A brick the design tools made has no property object until its first drag writes its
// geometry back; the object then made answers the brick's methods, as a built brick's does
// (the editor asks the page's bricks for their extent through them).
TEST_F(BrickEditing, TheObjectADragMakesAnswersTheBricksMethods) {
  ScadaBrick_Combination& r = loadPage(kPage);
  ScadaBrick* made = ScadaBrick::newBrickOfType(0);
  r.addBrick(made);
  made->x = 100, made->y = 100, made->width = 0, made->height = 0;
  ASSERT_FALSE(made->properties.isObject());
  made->beginDrag(100, 100);  // its corner handles
  made->endDrag(160, 140);
  ASSERT_TRUE(made->properties.isObject());
  YUB_X right, bottom;
  EXPECT_EQ(objmodel::sendCall(made->properties.getObject(), "getRightPos", &right), 1);
  EXPECT_EQ(objmodel::sendCall(made->properties.getObject(), "getBottom", &bottom), 1);
  int32_t r2 = 0, b2 = 0;
  right.getInt(r2);
  bottom.getInt(b2);
  EXPECT_EQ((std::vector<int32_t>{r2, b2}), (std::vector<int32_t>{160, 140}));
}

TEST_F(BrickEditing, AGroupTurnedRoundLaysItsSonsOutAgain) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tg\r\n"
      "%\tg\r\n[type]\tbrick_combination\r\n(x)\t100\r\n(y)\t0\r\n(width)\t50\r\n"
      "(height)\t30\r\n%\tg.sons\r\n[]\tc\r\n%\tc\r\n(x)\t0\r\n(y)\t0\r\n");
  ScadaBrick& g = *r.findByName("g");
  ScadaBrick& c = *r.findByName("c");
  ASSERT_EQ(c.x, 100);
  g.beginDrag(150, 15);  // handle 4
  g.endDrag(80, 15);
  EXPECT_EQ((std::vector<int32_t>{g.x, g.width}), (std::vector<int32_t>{80, 20}));
  EXPECT_EQ(c.x, 80);
}

TEST_F(BrickEditing, APercentageStaysAPercentageAndALockedValueKeepsItsText) {
  ScadaBrick& b = *loadPage(
                       "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tb\r\n"
                       "%\tb\r\n(x)\t10%\r\n(y)\t20\r\n(width)\t50\r\n(height)\t100%-20\r\n"
                       "(lockHeight)\t1\r\n")
                       .findByName("b");
  ASSERT_EQ(b.x, 40);
  b.beginDrag(b.x + 25, b.y + 100);  // the body
  b.dragTo(b.x + 65, b.y + 100);
  EXPECT_EQ(text(member(b.properties, "x")), "20.0000%");
  EXPECT_EQ(text(member(b.properties, "height")), "100%-20");
}

// A click on a brick in design mode (a drag that goes nowhere), or a drag that moves it without
// touching an edge, leaves the author's mixed expressions of the edges it did not move as
// written: the home page's "100%-220" must not turn into today's percentage just because the
// user selected the brick before saving or opening its property page.
TEST_F(BrickEditing, AnEdgeTheDragDidNotMoveKeepsItsMixedExpression) {
  ScadaBrick& b = *loadPage(
                       "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tb\r\n"
                       "%\tb\r\n(x)\t100%-300\r\n(y)\t20\r\n(width)\t100%-220\r\n"
                       "(height)\t30\r\n")
                       .findByName("b");
  ASSERT_EQ((std::vector<int32_t>{b.x, b.width}), (std::vector<int32_t>{100, 180}));
  b.beginDrag(b.x + 10, b.y + 10);  // a click on the body
  b.endDrag(b.x + 10, b.y + 10);
  EXPECT_EQ(text(member(b.properties, "x")), "100%-300");
  EXPECT_EQ(text(member(b.properties, "width")), "100%-220");
  b.beginDrag(b.x + 10, b.y + 10);  // the body, down only
  b.endDrag(b.x + 10, b.y + 15);
  EXPECT_EQ(text(member(b.properties, "x")), "100%-300");
  EXPECT_EQ(text(member(b.properties, "y")), "25");
  EXPECT_EQ(text(member(b.properties, "width")), "100%-220");
  b.beginDrag(b.x + b.width, b.y + b.height / 2);  // handle 4: the right edge
  b.endDrag(b.x + b.width - 20, b.y + b.height / 2);
  EXPECT_EQ(text(member(b.properties, "x")), "100%-300");
  EXPECT_EQ(text(member(b.properties, "width")), "40.0000%");
}

TEST_F(BrickEditing, HandleHitsAndCursors) {
  ScadaBrick& b = *loadPage(kPage).findByName("b");
  struct Row {
    int32_t px, py;
    bool hit;
    int16_t sub;
    int32_t handle;
    gui::SystemCursor cursor;
  } rows[] = {
      {3, 13, false, 0, 0, gui::SystemCursor::Arrow},  // 7 px outside the corner
      {5, 15, true, 0, 0, gui::SystemCursor::SizeNWSE},  // 5 px outside
      {35, 20, true, 0, 1, gui::SystemCursor::SizeNS},
      {60, 20, true, 0, 2, gui::SystemCursor::SizeNESW},
      {10, 35, true, 0, 3, gui::SystemCursor::SizeWE},
      {65, 39, true, 0, 4, gui::SystemCursor::SizeWE},
      {10, 50, true, 0, 5, gui::SystemCursor::SizeNESW},
      {35, 55, true, 0, 6, gui::SystemCursor::SizeNS},
      {60, 50, true, 0, 7, gui::SystemCursor::SizeNWSE},
      {25, 30, true, 1, 0, gui::SystemCursor::AppStarting},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.px << "," << row.py);
    scadaHitInfo out{9, 9, 9};
    EXPECT_EQ(b.hitHandle(row.px, row.py, out), row.hit);
    if (!row.hit) {
      EXPECT_EQ((std::vector<int32_t>{out.kind, out.sub, out.handleIndex}),
                (std::vector<int32_t>{9, 9, 9}));
      b.hit = {};
      EXPECT_EQ(b.setDragCursor(), 0);
      continue;
    }
    EXPECT_EQ((std::vector<int32_t>{out.kind, out.sub, out.handleIndex}),
              (std::vector<int32_t>{1, row.sub, row.handle}));
    b.beginDrag(row.px, row.py);
    EXPECT_NE(b.setDragCursor(), 0);
    EXPECT_EQ(b.setDragCursor(), gui::systemCursor(row.cursor));
  }
  // On a small brick the first handle wins; a hidden parent hides the handles' body too.
  b.width = b.height = 4;
  scadaHitInfo out;
  ASSERT_TRUE(b.hitHandle(12, 22, out));
  EXPECT_EQ(out.handleIndex, 0);
  b.parent->visible = 0;
  EXPECT_FALSE(b.ptInBrick(11, 21));
  b.parent->visible = 1;
}

TEST_F(BrickEditing, HandlesDrawnTwiceRestoreThePicture) {
  ScadaBrick& b = *loadPage(kPage).findByName("b");
  gui::ImageDc dc(100, 80);
  dc.selectBrush(gui::Brush::solid(0x00FF00));
  dc.patBlt({0, 0, 100, 80}, gui::PatRop::PatCopy);
  dc.selectBrush(gui::Brush::solid(0xFFFFFF));
  const std::vector<gui::Argb> before = dc.image().toArgb();
  b.drawHandles(dc);
  const gui::Image once = dc.image();
  once.savePng(yubtest::reviewPath("brick_handles.png"));
  EXPECT_NE(once.toArgb(), before);
  EXPECT_NE(once.pixel(6, 16), before[16 * 100 + 6]);
  EXPECT_EQ(once.pixel(6 + 8, 16), before[16 * 100 + 14]);  // 8 wide, no more
  b.drawHandles(dc);
  EXPECT_EQ(dc.image().toArgb(), before);
}

TEST_F(BrickEditing, ScreenPositionsGoThroughThePageWindow) {
  page = std::make_unique<scada::testing::FakePageWindow>(true);  // a real (offscreen) window
  ScadaBrick& b = *loadPage(kPage).findByName("b");
  QWidget* widget = gui::qtWidget(page->windowHandle());
  ASSERT_NE(widget, nullptr);
  widget->move(200, 100);
  const scada::ScreenPoint expected = page->clientToScreen({b.x, b.y});
  ASSERT_NE(expected.x, b.x);
  YUB_X sx, sy;
  ASSERT_EQ(objmodel::sendCall(&b, "getScreenX", &sx), 1);
  ASSERT_EQ(objmodel::sendCall(&b, "getScreenY", &sy), 1);
  int32_t x = 0, y = 0;
  EXPECT_TRUE(sx.getInt(x) && sy.getInt(y));
  EXPECT_EQ(x, expected.x);
  EXPECT_EQ(y, expected.y);
}

}  // namespace
}  // namespace bricks_test
