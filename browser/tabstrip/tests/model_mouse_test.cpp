// The model's mouse and timer state machine with a fake clock: scroll-button repeat, tab
// presses, drags, Ctrl, notifications, hover and button looks.
#include "model_fixture.h"

namespace tabstrip_test {
namespace {

// At width 400 with ten tabs, these points hit the forward and back buttons, as in the layout hit
// test.
constexpr gui::Point kForward{365, 10}, kBack{340, 10};

// Runs the repeat timer's 100 ms ticks up to `until`, noting when the first tab changes.
std::vector<std::pair<int64_t, int>> holdRepeat(Strip& s, int64_t until) {
  std::vector<std::pair<int64_t, int>> steps;
  // The fake clock advances one 100 ms tick at a time, starting after the current time. Each tick
  // calls the handler the way the window's timer would.
  for (int64_t t = s.now + 100; t <= until; t += 100) {
    s.now = t;
    const int before = s.model.firstVisible();
    s.model.timer(TabStripModel::kTimerRepeat);
    // Only ticks that scroll are recorded. A repeat that scrolls every third tick therefore shows
    // as steps 300 ms apart.
    if (s.model.firstVisible() != before) steps.push_back({t, s.model.firstVisible()});
  }
  return steps;
}

// The press scrolls one tab at once, starts the 100 ms repeat timer and captures the mouse. The
// holds then scroll at 300, 600 … 1800 ms, until the first visible tab reaches 7, where the last
// tab fits. The ticks up to 3000 ms change nothing after that.
TEST(StripMouse, ForwardScrollsAtOnceThenEvery300ms) {
  Strip s;
  s.addTabs(10);
  s.model.leftDown(kForward);
  EXPECT_EQ(s.model.firstVisible(), 1);
  EXPECT_EQ(s.model.buttonState(kPartForward), kBtnPressed);
  EXPECT_EQ(s.window.timers.at(TabStripModel::kTimerRepeat), 100);
  EXPECT_TRUE(s.window.captured);
  const auto steps = holdRepeat(s, 3000);
  EXPECT_EQ(steps, (std::vector<std::pair<int64_t, int>>{
                       {300, 2}, {600, 3}, {900, 4}, {1200, 5}, {1500, 6}, {1800, 7}}));
  s.model.leftUp(kForward);
  EXPECT_EQ(s.model.buttonState(kPartForward), kBtnNormal);
  EXPECT_EQ(s.window.timers.count(TabStripModel::kTimerRepeat), 0u);
  EXPECT_FALSE(s.window.captured);

  // Back repeats the same way; moving off the button pauses the repeat.
  s.model.leftDown(kBack);
  // The back button scrolls from 7 to 6 at once.
  EXPECT_EQ(s.model.firstVisible(), 6);
  // The true argument means a button is held. Off the back button it looks normal and ten ticks
  // scroll nothing. Once the mouse is back on the button it looks pressed, and the next tick
  // scrolls once.
  s.model.mouseMove({100, 10}, true);
  EXPECT_EQ(s.model.buttonState(kPartBack), kBtnNormal);
  EXPECT_TRUE(holdRepeat(s, s.now + 1000).empty());
  s.model.mouseMove(kBack, true);
  EXPECT_EQ(s.model.buttonState(kPartBack), kBtnPressed);
  EXPECT_EQ(holdRepeat(s, s.now + 100).size(), 1u);
}

// A press on an unselected tab sends kNotifyClick while curSel still names the old tab, then
// kNotifySelChange. The click note carries the tab's index, the point, its text and its textRect.
TEST(StripMouse, ClickNotificationComesBeforeTheSelectionChanges) {
  Strip s(600);
  s.addTabs(3);
  s.model.setCurSel(0);
  int selectedDuringClick = -99;
  s.owner.onNote = [&](const TabNotification& n) {
    if (n.code == kNotifyClick) selectedDuringClick = s.model.curSel();
  };
  const gui::Point onTab2{s.model.item(2).textRect.left + 5, 10};
  s.model.leftDown(onTab2);
  EXPECT_EQ(selectedDuringClick, 0);
  EXPECT_EQ(s.model.curSel(), 2);
  ASSERT_EQ(s.owner.codes(), (std::vector<int>{kNotifyClick, kNotifySelChange}));
  const TabNotification& n = s.owner.notes[0];
  EXPECT_EQ(n.item, 2);
  EXPECT_EQ(n.point[0], onTab2.x);
  EXPECT_EQ(std::string(n.text), s.model.item(2).text);
  EXPECT_EQ(n.textRect[0], s.model.item(2).textRect.left);
  s.model.leftUp(onTab2);

  // A click on the selected tab: no change notification; right clicks and double clicks.
  s.owner.notes.clear();
  s.model.leftDown(onTab2);
  s.model.leftUp(onTab2);
  s.model.leftDoubleClick(onTab2);
  s.model.leftUp(onTab2);
  s.model.rightDown({5, 2});
  s.model.rightDoubleClick(onTab2);
  EXPECT_EQ(s.owner.codes(), (std::vector<int>{kNotifyClick, kNotifyDoubleClick, kNotifyRightClick,
                                               kNotifyRightDoubleClick}));
  // {5, 2} hits no tab, so the right-click note names kPartNone. The first 30 bytes of its text
  // are all zero.
  EXPECT_EQ(s.owner.notes[2].item, kPartNone);
  EXPECT_EQ(std::string(s.owner.notes[2].text, 30), std::string(30, '\0'));
}

// With the move cursor on, a press holds the tab and starts a 300 ms drag timer. Releasing at 200
// ms selects the tab, and the late tick starts nothing. order() shows only first bytes, so "ttt"
// checks just that three tabs remain.
TEST(StripMouse, QuickClickSelectsAndNeverDrags) {
  Strip s(600);
  s.addTabs(3);
  s.model.setHasMoveCursor(true);
  const gui::Point onTab1{s.model.item(1).textRect.left + 5, 10};
  s.model.leftDown(onTab1);
  EXPECT_EQ(s.model.pressedPart(), 1);
  EXPECT_EQ(s.window.timers.at(TabStripModel::kTimerDrag), 300);
  s.now = 200;
  s.model.leftUp(onTab1);
  s.model.timer(TabStripModel::kTimerDrag);  // the pending timer finds nothing pressed
  EXPECT_EQ(s.window.timers.count(TabStripModel::kTimerDrag), 0u);
  EXPECT_EQ(s.model.curSel(), 1);
  EXPECT_EQ(s.order(), "ttt");
  EXPECT_FALSE(s.model.moveCursorShown());
  for (const auto& n : s.owner.notes) EXPECT_NE(n.code, kNotifyMoved);
}

// Without setHasMoveCursor(true), a press neither holds the tab nor starts the drag timer.
TEST(StripMouse, NoMoveCursorNoDrag) {
  Strip s(600);
  s.addTabs(3);
  s.model.leftDown({s.model.item(1).textRect.left + 5, 10});
  EXPECT_EQ(s.model.pressedPart(), kPartNone);
  EXPECT_EQ(s.window.timers.count(TabStripModel::kTimerDrag), 0u);
}

// s.ctrl feeds the model's Ctrl query, so the test sets it separately for the moment the drag
// timer fires and for the release.
struct DragCase {
  const char* what;
  bool ctrlAtDragStart, ctrlAtRelease;
  const char* order;
  int selected;
};

// When the drag timer fires without Ctrl, the drag starts: the target is the tab's own index 0,
// the move cursor shows, the timer drops to 10 ms and a marker appears. With Ctrl held at that
// moment, the press is cancelled instead.
TEST(StripMouse, DraggingTheFirstTabPastTheEnd) {
  const DragCase cases[] = {
      {"moves", false, false, "bca", 2},
      {"Ctrl when the drag starts cancels", true, false, "abc", 0},
      {"Ctrl at release cancels", false, true, "abc", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Strip s(600);
    for (const char* t : {"a", "b", "c"}) s.model.insertItem(s.model.count(), t);
    s.model.setHasMoveCursor(true);
    const gui::Point onA{s.model.item(0).textRect.left + 3, 10};
    s.model.leftDown(onA);
    s.now = 300;
    s.ctrl = c.ctrlAtDragStart;
    s.model.timer(TabStripModel::kTimerDrag);
    if (c.ctrlAtDragStart) {
      EXPECT_EQ(s.model.pressedPart(), kPartNone);
      EXPECT_FALSE(s.window.moveCursor);
    } else {
      EXPECT_EQ(s.model.dragTarget(), 0);
      EXPECT_TRUE(s.window.moveCursor);
      EXPECT_EQ(s.window.timers.at(TabStripModel::kTimerDrag), 10);
      EXPECT_TRUE(s.model.insertionMarkerX().has_value());
    }
    // Moves past the right edge bring the target to 3, after the last tab. The marker then sits at
    // tab 2's textRect.right + 6 - 3.
    for (int i = 0; i < 4; ++i) s.model.mouseMove({600 + i, 10}, true);
    if (!c.ctrlAtDragStart) {
      EXPECT_EQ(s.model.dragTarget(), 3);  // after the last tab
      EXPECT_EQ(*s.model.insertionMarkerX(), s.model.item(2).textRect.right + 6 - 3);
    }
    // Ctrl at release cancels the move. Otherwise moveItem(0, 3) gives "bca", selects 2 and ends
    // with kNotifyMoved for item 2.
    s.ctrl = c.ctrlAtRelease;
    s.model.leftUp({603, 10});
    EXPECT_EQ(s.order(), c.order);
    EXPECT_EQ(s.model.curSel(), c.selected);
    EXPECT_EQ(s.model.pressedPart(), kPartNone);
    EXPECT_EQ(s.model.dragTarget(), kPartNone);
    EXPECT_FALSE(s.window.moveCursor);
    const bool moved = std::string(c.order) != "abc";
    EXPECT_EQ(!s.owner.notes.empty() && s.owner.notes.back().code == kNotifyMoved, moved);
    if (moved) {
      EXPECT_EQ(s.owner.notes.back().item, 2);
    }
  }
}

TEST(StripMouse, DraggingLeftStepsTheTarget) {
  Strip s(600);
  for (const char* t : {"a", "b", "c"}) s.model.insertItem(s.model.count(), t);
  s.model.setHasMoveCursor(true);
  s.model.leftDown({s.model.item(2).textRect.left + 3, 10});
  // The tick itself starts the drag; the clock is not advanced here.
  s.model.timer(TabStripModel::kTimerDrag);
  // Moving 7 px left of tab 2's text, past H / 4 = 6, steps the target to 1. Releasing at target 0
  // moves "c" to the front and selects it.
  s.model.mouseMove({s.model.item(2).textRect.left - 7, 10}, true);  // beyond H/4 = 6
  EXPECT_EQ(s.model.dragTarget(), 1);
  s.model.mouseMove({s.model.item(1).textRect.left, 10}, true);  // inside: no change
  EXPECT_EQ(s.model.dragTarget(), 1);
  s.model.mouseMove({0, 10}, true);
  s.model.mouseMove({0, 10}, true);
  EXPECT_EQ(s.model.dragTarget(), 0);
  s.model.leftUp({0, 10});
  EXPECT_EQ(s.order(), "cab");
  EXPECT_EQ(s.model.curSel(), 0);
}

TEST(StripMouse, CloseIconHoverAndLeave) {
  Strip s;
  s.addTabs(3);
  s.model.setCloseIconSizes({10, 10}, {12, 12});
  s.model.setCurSel(0);
  // Tab 0 is 0..113 (101 and the room of the wider, hovered icon): the zone is the image
  // grown by 10 px, its right edge 10 px past the tab's right edge: x 93..123 for the normal
  // 10 x 10 image, 91..123 for the hovered 12 x 12 one, which sizes the zone while the flag is
  // set.
  struct {
    gui::Point at;
    bool over;
  } const moves[] = {{{30, 10}, false}, {{97, 10}, true},  {{92, 10}, true},
                     {{90, 10}, false}, {{92, 10}, false}, {{102, 20}, true}};
  // The hovered zone is the wider one. Coming from 97, the point 92 is still over. Then 90 clears
  // the flag, so 92 is measured against the normal zone 93..123 and is out. The point {102, 20} is
  // back in.
  for (const auto& m : moves) {
    SCOPED_TRACE(std::to_string(m.at.x) + "," + std::to_string(m.at.y));
    s.model.mouseMove(m.at, false);
    EXPECT_EQ(s.model.isOverCloseIcon(), m.over);
  }
  s.model.mouseLeave();
  EXPECT_FALSE(s.model.isOverCloseIcon());
  // Not on another tab, nor without an image.
  s.model.mouseMove({s.model.item(1).rect.right - 15, 10}, false);
  EXPECT_FALSE(s.model.isOverCloseIcon());
  s.model.setCloseIconSizes({}, {});
  s.model.mouseMove({97, 10}, false);
  EXPECT_FALSE(s.model.isOverCloseIcon());
}

// A button is hot only when hovered with no button held. A press on close looks pressed and sends
// a note with item kPartClose. mouseLeave returns every button to normal.
TEST(StripMouse, ButtonLooks) {
  Strip s;
  s.addTabs(10);
  s.model.mouseMove(kForward, false);
  EXPECT_EQ(s.model.buttonState(kPartForward), kBtnHot);
  EXPECT_EQ(s.model.buttonState(kPartBack), kBtnNormal);
  s.model.mouseMove(kForward, true);  // a button held elsewhere: not hot
  EXPECT_EQ(s.model.buttonState(kPartForward), kBtnNormal);
  s.model.mouseMove({390, 10}, false);
  EXPECT_EQ(s.model.buttonState(kPartClose), kBtnHot);
  s.model.leftDown({390, 10});
  EXPECT_EQ(s.model.buttonState(kPartClose), kBtnPressed);
  EXPECT_EQ(s.owner.notes.back().item, kPartClose);
  s.model.mouseLeave();
  EXPECT_EQ(s.model.buttonState(kPartClose), kBtnNormal);
  EXPECT_EQ(s.model.buttonState(kPartForward), kBtnNormal);
}

}  // namespace
}  // namespace tabstrip_test
