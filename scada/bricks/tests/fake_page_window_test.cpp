// The page-window double: control ids from the real child windows, commands delivered
// posted, and the calls bricks make recorded.
#include <gtest/gtest.h>

#include <QTest>

#include "gui/control.h"
#include "gui/window_styles.h"
#include "platform/handles.h"
#include "scada/bricks/testing/fake_page_window.h"

using scada::testing::FakePageWindow;

namespace {

// Makes a visible child button with the given id on the double's real window. Its id counts as in
// use for newCtrlId until the control is destroyed.
gui::Control button(FakePageWindow& page, int id) {
  return gui::Control::create(gui::ControlKind::Button, gui::win::WS_VISIBLE, 0, id,
                              page.windowHandle(), {10, 10, 80, 26}, "OK");
}

}  // namespace

// Each type code's first id. Codes that fall outside every listed range, including -1, 18 and
// 10000, start at 0. Nothing has been created on the page yet, so newCtrlId has to return exactly
// the base that ctrlIdBase gives.
TEST(PageWindowSeam, FirstIdsByTypeCode) {
  struct Case {
    int typeCode;
    int base;
  } cases[] = {{-1, 0}, {0, 0}, {1, 0},       {7, 0},       {5, 1000},   {6, 3000},
               {8, 4000}, {9, 6000}, {10, 5000}, {11, 2000}, {12, 11000}, {13, 7000},
               {14, 9000}, {15, 12000}, {16, 13000}, {17, 13000}, {18, 0}, {10000, 0}};
  FakePageWindow page;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeCode);
    // With no child windows, the free-id search ends at the base itself, so both calls agree.
    EXPECT_EQ(scada::ctrlIdBase(c.typeCode), c.base);
    EXPECT_EQ(page.newCtrlId(c.typeCode), c.base);
  }
}

TEST(PageWindowSeam, NewCtrlIdSkipsIdsInUseAndReusesFreedOnes) {
  FakePageWindow page;
  ASSERT_NE(page.windowHandle(), 0);
  // Type 6 counts from 3000. While this button holds 3000, the next request skips to 3001.
  gui::Control first = button(page, page.newCtrlId(6));
  EXPECT_EQ(first.id(), 3000);
  gui::Control second = button(page, page.newCtrlId(6));
  EXPECT_EQ(second.id(), 3001);
  // Destroying the first button frees 3000. The next id for type 6 goes back to 3000, so ids come
  // from the live child windows and not from a running counter.
  first.destroy();
  EXPECT_EQ(page.newCtrlId(6), 3000);
  EXPECT_EQ(page.newCtrlId(9), 6000);  // other kinds count from their own base
}

TEST(PageWindowSeam, CommandsArrivePostedFromControlsAndFromThePage) {
  FakePageWindow page;
  gui::Control ok = button(page, 3000);
  // Queues a command with id 6000, 1 and 77. The list stays empty right after, because delivery
  // goes through the event loop.
  page.postCommand(6000, 1, 77);
  EXPECT_TRUE(page.commands.empty());
  // A real mouse click on the widget behind the button's handle, so the control itself posts its
  // command.
  QTest::mouseClick(qobject_cast<QWidget*>(static_cast<QObject*>(
                        platform::resolveHandle(ok.handle(), platform::HandleKind::Window))),
                    Qt::LeftButton);
  // Waits up to 5000 ms. The page's own post was queued first and arrives first. The button's
  // command carries 0 in the second field and its own handle in the third.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.commands.size() == 2; }, 5000));
  std::vector<FakePageWindow::Command> expected = {{6000, 1, 77}, {3000, 0, ok.handle()}};
  EXPECT_EQ(page.commands, expected);
}

TEST(PageWindowSeam, RecordsWhatBricksAsk) {
  FakePageWindow page;
  // The double returns this stored answer from fireBrickEvent and also records the event.
  page.setEventAnswer(false);
  EXPECT_FALSE(page.fireBrickEvent("onLoad", nullptr));
  ASSERT_EQ(page.firedEvents.size(), 1u);
  EXPECT_EQ(page.firedEvents[0].name, "onLoad");
  page.requestNewWindow("cmd:open", true);
  ASSERT_EQ(page.newWindowRequests.size(), 1u);
  EXPECT_TRUE(page.newWindowRequests[0].userInitiated);
  page.initToolBrickFrame(5, nullptr, 6);
  EXPECT_EQ(page.toolFrames[0].y, 6);
  EXPECT_NE(page.pageContext(), nullptr);

  // Compares two converted points, so the check holds wherever the window sits on the screen.
  scada::ScreenPoint origin = page.clientToScreen({0, 0});
  scada::ScreenPoint moved = page.clientToScreen({3, 4});
  EXPECT_EQ(moved.x - origin.x, 3);
  EXPECT_EQ(moved.y - origin.y, 4);

  // Set before newInnerPage, so the inner page takes the outer page's design mode.
  page.setDesignMode(true);
  std::unique_ptr<scada::PageWindow> inner = page.newInnerPage();
  EXPECT_EQ(inner->windowHandle(), 0);
  EXPECT_TRUE(inner->designMode());
  // The inner page has no window (handle 0), so conversion returns the point unchanged.
  EXPECT_EQ(inner->clientToScreen({3, 4}).x, 3);  // no window: unchanged
  EXPECT_EQ(inner->newCtrlId(6), 3000);
  // The inner page puts a child window with id 13000 on the outer page's window. From then on the
  // outer page sees 13000 in use, and type 16, which counts from 13000, gets 13001.
  EXPECT_TRUE(inner->createWnd(page.windowHandle(), 13000, gui::win::WS_VISIBLE));
  EXPECT_TRUE(page.hasChildWithId(13000));
  EXPECT_TRUE(inner->loadPage("/nested.sca", nullptr));
  EXPECT_EQ(page.newCtrlId(16), 13001);
}
