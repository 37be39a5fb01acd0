// The widget under real (offscreen) mouse input: clicks, a drag driven by the strip's timer
// handler, and tool tips.
#include <QHelpEvent>
#include <QToolTip>

#include "widget_fixture.h"

namespace tabstrip_test {
namespace {

// A point 3 pixels into tab i's text rectangle, at height 10 of the 25-pixel strip, so it hits the
// tab's label and not a slanted edge.
QPoint onTab(const TabStripModel& m, int i) {
  return QPoint(m.item(i).textRect.left + 3, 10);
}

TEST(StripWidgetMouse, ClickSelectsWithNotificationsAndNoDrag) {
  ShownStrip s(nullptr, 600);
  s.addTabs({"a", "b", "c"});
  s.widget.setDragCursors(QCursor(Qt::SizeAllCursor), QCursor(Qt::DragCopyCursor));
  // The press alone starts the drag timer; releasing before it fires counts as a click.
  QTest::mousePress(&s.widget, Qt::LeftButton, {}, onTab(s.widget.model(), 1));
  EXPECT_TRUE(s.widget.timerActive(TabStripModel::kTimerDrag));
  QTest::mouseRelease(&s.widget, Qt::LeftButton, {}, onTab(s.widget.model(), 1));
  EXPECT_EQ(s.widget.model().curSel(), 1);
  // A click gives two notifications, click then selection change, each sent with the id 2000 that
  // ShownStrip passes to the widget.
  EXPECT_EQ(s.owner.codes(), (std::vector<int>{kNotifyClick, kNotifySelChange}));
  EXPECT_EQ(s.owner.notes[0].senderId, 2000);
  // Firing the drag timer after the release stops it without starting a drag, so no move cursor
  // appears.
  s.widget.timerFired(TabStripModel::kTimerDrag);
  EXPECT_FALSE(s.widget.timerActive(TabStripModel::kTimerDrag));
  EXPECT_FALSE(s.widget.model().moveCursorShown());
}

TEST(StripWidgetMouse, DragTheFirstTabToTheEnd) {
  ShownStrip s(nullptr, 600);
  s.addTabs({"a", "b", "c"});
  s.widget.setDragCursors(QCursor(Qt::SizeAllCursor), QCursor(Qt::DragCopyCursor));
  QTest::mousePress(&s.widget, Qt::LeftButton, {}, onTab(s.widget.model(), 0));
  // Firing the timer while the button is still down starts the drag and shows the first cursor
  // passed to setDragCursors.
  s.widget.timerFired(TabStripModel::kTimerDrag);
  EXPECT_EQ(s.widget.cursor().shape(), Qt::SizeAllCursor);
  EXPECT_TRUE(s.widget.timerActive(TabStripModel::kTimerDrag));
  // Each move steps the target by one tab at most.
  for (int x : {100, 200, 300, 599}) QTest::mouseMove(&s.widget, QPoint(x, 10));
  // Dropping at the right end moves "a" from 0 to 2, keeps it selected, reports kNotifyMoved for
  // item 2 and restores the cursor.
  QTest::mouseRelease(&s.widget, Qt::LeftButton, {}, QPoint(599, 10));
  ASSERT_EQ(s.widget.model().count(), 3);
  EXPECT_EQ(s.widget.model().item(2).text, "a");
  EXPECT_EQ(s.widget.model().curSel(), 2);
  EXPECT_EQ(s.owner.notes.back().code, kNotifyMoved);
  EXPECT_EQ(s.owner.notes.back().item, 2);
  EXPECT_NE(s.widget.cursor().shape(), Qt::SizeAllCursor);
}

TEST(StripWidgetMouse, ToolTipsFollowTheLayout) {
  ShownStrip s(nullptr, 400);
  s.addTabs({"a", "b"});
  TabStripModel& m = s.widget.model();
  // Passing kPartClose as the item sets the close button's tip.
  ASSERT_EQ(m.setItemTooltipText("Close", kPartClose), 0);
  ASSERT_EQ(m.setItemTooltipText("second", 1), 0);
  auto tipAt = [&](QPoint p) {
    QHelpEvent help(QEvent::ToolTip, p, s.widget.mapToGlobal(p));
    QApplication::sendEvent(&s.widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  // x = 390 in the 400-wide strip falls on the close button.
  EXPECT_EQ(tipAt(QPoint(390, 10)), "Close");
  EXPECT_EQ(tipAt(onTab(m, 1)), "second");
  QToolTip::hideText();
}

}  // namespace
}  // namespace tabstrip_test
