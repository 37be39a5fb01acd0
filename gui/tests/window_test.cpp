// Window handles: creation under a parent, ids, geometry, flags, and dead handles.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QToolTip>
#include <QWheelEvent>
#include <functional>
#include <limits>

#include "gui/qt_window.h"
#include "window_fixture.h"

using namespace gui;
using namespace guitest;

// Four handles that must fail: 0, -1, the largest int32, and a live handle of the Cursor kind.
// Every call on them gives a neutral answer: false, 0, empty text, no value, or -1 for addItem.
TEST(Window, DeadForgedAndForeignHandlesFailSoftly) {
  int notAWidget = 0;
  // An int registered as a Cursor handle gives a valid handle of the wrong kind. It is released
  // once the loop ends.
  int32_t cursorKind = platform::registerHandle(platform::HandleKind::Cursor, &notAWidget);
  int32_t bad[] = {0, -1, std::numeric_limits<int32_t>::max(), cursorKind};
  for (int32_t handle : bad) {
    SCOPED_TRACE(handle);
    Control control(handle);
    EXPECT_FALSE(control.alive());
    EXPECT_FALSE(control.show(true));
    EXPECT_FALSE(control.move({0, 0, 5, 5}));
    EXPECT_FALSE(control.destroy());
    EXPECT_EQ(control.style(), 0u);
    EXPECT_EQ(control.id(), 0);
    EXPECT_FALSE(control.clientToScreen({1, 1}).has_value());
    EXPECT_EQ(control.text(), "");
    EXPECT_FALSE(control.kind().has_value());
    EXPECT_EQ(control.addItem("x"), -1);
    if (handle != 0) {  // 0 is no parent: a top-level window
      EXPECT_FALSE(Window::create(handle, 1, {}, 0, nullptr).alive());
    }
    // Here 0 is included too: a control needs a live parent window.
    EXPECT_FALSE(Control::create(ControlKind::Button, 0, 0, 1, handle).alive());
  }
  platform::releaseHandle(cursorKind, platform::HandleKind::Cursor);
}

namespace {

// Runs `work` from inside each paint event of the widget it watches.
class DuringPaint final : public QObject {
public:
  // Watches only this widget. The work runs on its first paint after construction.
  DuringPaint(QWidget* widget, std::function<void()> work) : work_(std::move(work)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // std::exchange empties work_ before calling it, so a paint reached again from inside the work
    // does not run it twice. Returning false lets the paint go on.
    if (event->type() == QEvent::Paint && work_) std::exchange(work_, nullptr)();
    return false;
  }

private:
  std::function<void()> work_;
};

}  // namespace

// A window destroyed while a widget of its own top-level window is being painted (a grab of a
// sibling, of the page itself, of a window nested in it) loses its handle at once but its
// widget goes only after the paint, which Qt goes on walking; destroyed from the paint of
// another top-level window, or outside any paint, it goes at once.
TEST(Window, AWindowEndedDuringAPaintOfItsWindowGoesAfterThePaint) {
  // deferred is true when the button's widget must still exist right after its destroy returns.
  const struct Case {
    const char* painted;  // what is grabbed, its paint ending the button
    bool deferred;
  } cases[] = {{"sibling", true}, {"page", true}, {"nested", true}, {"other window", false},
               {"nothing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.painted);
    // Each case gets fresh windows. other is a second top-level window, for the case of a paint
    // outside the page's tree.
    PageFixture fixture;
    PageFixture other;
    Control button = fixture.control(ControlKind::Button, 0, 3000);
    Control sibling = fixture.control(ControlKind::Static, 0, 3001, {10, 50, 80, 20}, "s");
    // A window nested in the page, holding its own static, gives a widget two levels below the
    // page.
    Window nested = Window::create(fixture.page.handle(), 13000, {100, 100, 60, 60},
                                   win::WS_VISIBLE, nullptr);
    Control inner = Control::create(ControlKind::Static, win::WS_VISIBLE, 0, 1, nested.handle(),
                                    {0, 0, 20, 20}, "i");
    // The QPointer becomes null once the widget is deleted, which is how the test tells an
    // immediate delete from a deferred one.
    QPointer<QWidget> widget = qtWidget(button.handle());
    ASSERT_TRUE(widget);
    bool aliveRightAfter = false;
    // Whenever it runs, the handle must die at once; only the widget's deletion may wait.
    auto end = [&] {
      EXPECT_TRUE(button.destroy());
      EXPECT_FALSE(button.alive());
      aliveRightAfter = !widget.isNull();
    };
    const std::string painted = c.painted;
    // "nothing" gives no target, so end runs outside any paint.
    QWidget* target = painted == "sibling"  ? qtWidget(sibling.handle())
                      : painted == "page"   ? qtWidget(fixture.page.handle())
                      : painted == "nested" ? qtWidget(inner.handle())
                      : painted == "other window" ? qtWidget(other.page.handle())
                                                  : nullptr;
    if (target == nullptr) {
      end();
    } else {
      // grab() renders the target, sending it the paint event in which the filter runs end.
      DuringPaint during(target, end);
      target->grab();
    }
    EXPECT_EQ(aliveRightAfter, c.deferred);
    // Flushes the widgets left to deleteLater. After this the widget must be gone in every case,
    // deferred or not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
    EXPECT_FALSE(fixture.page.hasChildWithId(3000));
  }
}

TEST(Window, IdsAndDirectChildrenOnly) {
  PageFixture fixture;
  Window inner = Window::create(fixture.page.handle(), 13000, {0, 0, 100, 100},
                                win::WS_VISIBLE, nullptr);
  // The button's parent is the nested window, not the page, so it is a grandchild of the page.
  Control button = Control::create(ControlKind::Button, win::WS_VISIBLE, 0, 3000, inner.handle());
  ASSERT_TRUE(inner.alive());
  ASSERT_TRUE(button.alive());
  EXPECT_EQ(inner.id(), 13000);
  EXPECT_EQ(button.id(), 3000);
  EXPECT_EQ(button.parent(), inner.handle());
  EXPECT_EQ(inner.parent(), fixture.page.handle());
  EXPECT_EQ(fixture.page.parent(), 0);
  EXPECT_TRUE(fixture.page.hasChildWithId(13000));
  EXPECT_FALSE(fixture.page.hasChildWithId(3000));  // a grandchild does not count
  EXPECT_TRUE(inner.hasChildWithId(3000));
  EXPECT_FALSE(inner.hasChildWithId(3001));
  // The Qt view: the widget behind a handle and back, also from a control's inner parts.
  EXPECT_EQ(qtWidget(button.handle()), widgetOf(button.handle()));
  EXPECT_EQ(windowHandleOf(qtWidget(inner.handle())), inner.handle());
  EXPECT_EQ(qtWidget(0), nullptr);
  EXPECT_EQ(windowHandleOf(nullptr), 0);

  // Destroying a window kills every handle below it at once.
  EXPECT_TRUE(inner.destroy());
  EXPECT_FALSE(inner.alive());
  // Destroying the window also ended the button's handle.
  EXPECT_FALSE(button.alive());
  EXPECT_FALSE(fixture.page.hasChildWithId(13000));
}

TEST(Window, GeometryFlagsAndScreenPoints) {
  PageFixture fixture({30, 40, 300, 200});
  // Style 0 leaves the child hidden, yet it still reports WS_CHILD because it was given a parent.
  Window child = Window::create(fixture.page.handle(), 7, {5, 6, 50, 60}, 0, nullptr);
  ASSERT_TRUE(child.alive());
  EXPECT_FALSE(child.isVisible());
  EXPECT_EQ(child.style() & win::WS_VISIBLE, 0u);
  EXPECT_NE(child.style() & win::WS_CHILD, 0u);
  EXPECT_TRUE(child.show(true));
  EXPECT_NE(child.style() & win::WS_VISIBLE, 0u);
  EXPECT_TRUE(child.enable(false));
  EXPECT_NE(child.style() & win::WS_DISABLED, 0u);
  EXPECT_TRUE(child.enable(true));
  EXPECT_EQ(child.style() & win::WS_DISABLED, 0u);

  EXPECT_TRUE(child.move({7, 8, 20, 30}));
  std::optional<WindowRect> rect = child.rect();
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->x, 7);
  EXPECT_EQ(rect->height, 30);
  std::optional<WindowPoint> top = fixture.page.clientToScreen({0, 0});
  std::optional<WindowPoint> inner = child.clientToScreen({1, 2});
  ASSERT_TRUE(top && inner);
  // Worked example: the child sits at (7, 8) in the page's client area, so its point (1, 2) lies
  // at (8, 10) from the page's client origin.
  EXPECT_EQ(inner->x - top->x, 8);
  EXPECT_EQ(inner->y - top->y, 10);
  std::optional<WindowPoint> back = child.screenToClient(*inner);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, 1);
  EXPECT_EQ(back->y, 2);
  // Sizes arrive through the event loop, so the test waits. The child has no recorder, so the last
  // size is the page's 300 by 200.
  EXPECT_TRUE(waitFor([&] { return !fixture.events.sizes.empty(); }));
  EXPECT_EQ(fixture.events.sizes.back(), std::make_pair(300, 200));
}

TEST(Window, PostedMessagesReachLiveWindowsOnly) {
  PageFixture fixture;
  EXPECT_TRUE(postWindowMessage(fixture.page.handle(), 0x400, 1, -2));
  EXPECT_TRUE(fixture.events.messages.empty());  // posted: not during the call
  EXPECT_TRUE(waitFor([&] { return !fixture.events.messages.empty(); }));
  EXPECT_EQ(fixture.events.messages[0].message, 0x400u);
  EXPECT_EQ(fixture.events.messages[0].lParam, -2);

  RecordingEvents goneEvents;
  // A hidden top-level window with a recorder of its own.
  Window gone = Window::create(0, 0, {0, 0, 10, 10}, 0, &goneEvents);
  // The message is queued while the window lives, then the window is destroyed before the loop can
  // deliver it.
  postWindowMessage(gone.handle(), 0x401, 0, 0);
  gone.destroy();
  postWindowMessage(fixture.page.handle(), 0x402, 0, 0);  // a marker behind it
  // The wait ends when the page's first message and the marker have both arrived. The marker was
  // posted after the message to the gone window, so by then that message had its chance to be
  // delivered.
  EXPECT_TRUE(waitFor([&] { return fixture.events.messages.size() == 2; }));
  EXPECT_TRUE(goneEvents.messages.empty());
  // Posting to handle 0 fails.
  EXPECT_FALSE(postWindowMessage(0, 0x400, 0, 0));
}

TEST(WindowEvents, MouseWheelKeysAndFocusInWindowsTerms) {
  PageFixture fixture;
  QWidget* page = widgetOf(fixture.page.handle());
  // The page must be the active window before key and focus events can be checked.
  page->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(page));
  EXPECT_TRUE(fixture.page.isActive());

  // A right press with Shift held: the button is reported as MK_RBUTTON, and the key state
  // combines the pressed button with the modifier.
  QTest::mousePress(page, Qt::RightButton, Qt::ShiftModifier, QPoint(30, 40));
  ASSERT_FALSE(fixture.events.mouse.empty());
  const MouseSeen& press = fixture.events.mouse.back();
  EXPECT_EQ(press.action, MouseAction::Press);
  EXPECT_EQ(press.button, win::MK_RBUTTON);
  EXPECT_EQ(press.keyState, win::MK_RBUTTON | win::MK_SHIFT);
  EXPECT_EQ(press.at.x, 30);
  QTest::mouseRelease(page, Qt::RightButton, {}, QPoint(30, 40));

  // A wheel turn of -120 vertically with Control held must come out as the pair (-120,
  // MK_CONTROL).
  QWheelEvent wheel(QPointF(10, 10), page->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(page, &wheel);
  ASSERT_EQ(fixture.events.wheels.size(), 1u);
  EXPECT_EQ(fixture.events.wheels[0], std::make_pair(-120, win::MK_CONTROL));

  EXPECT_TRUE(fixture.page.setFocus());
  EXPECT_TRUE(fixture.page.hasFocus());
  ASSERT_FALSE(fixture.events.focus.empty());
  EXPECT_TRUE(fixture.events.focus.back());
  // Each case gives a key, its modifiers, whether to add an auto-repeat press, and the expected
  // down event, including its flags, compared whole.
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool repeat;
    KeySeen down;
  } cases[] = {
      {Qt::Key_A, {}, false, {KeyAction::Down, 0x41, 1, 0x1E}},
      {Qt::Key_7, {}, false, {KeyAction::Down, 0x37, 1, 0x08}},
      {Qt::Key_7, Qt::KeypadModifier, false, {KeyAction::Down, 0x67, 1, 0x47}},
      {Qt::Key_F5, {}, false, {KeyAction::Down, 0x74, 1, 0x3F}},
      {Qt::Key_Left, {}, false, {KeyAction::Down, win::VK_LEFT, 1, 0x14B}},
      {Qt::Key_Delete, {}, false, {KeyAction::Down, win::VK_DELETE, 1, 0x153}},
      {Qt::Key_Down, {}, true, {KeyAction::Down, win::VK_DOWN, 1, 0x4150}},
      {Qt::Key_Return, {}, false, {KeyAction::Down, win::VK_RETURN, 1, 0x1C}},
      {Qt::Key_Enter, Qt::KeypadModifier, false, {KeyAction::Down, win::VK_RETURN, 1, 0x11C}},
      {Qt::Key_Escape, {}, false, {KeyAction::Down, win::VK_ESCAPE, 1, 0x01}},
      {Qt::Key_Comma, {}, false, {KeyAction::Down, 0xBC, 1, 0x33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.down.virtualKey);
    fixture.events.keys.clear();
    QTest::keyPress(page, c.key, c.modifiers | Qt::NoModifier, -1);
    // The repeat press is sent directly as an auto-repeat event. It becomes the last down event
    // before the release, which is the one checked.
    if (c.repeat) {
      QKeyEvent again(QEvent::KeyPress, c.key, c.modifiers, QString(), true);
      QCoreApplication::sendEvent(page, &again);
    }
    QTest::keyRelease(page, c.key, c.modifiers);
    ASSERT_GE(fixture.events.keys.size(), 2u);
    // end()[-2] is the second-to-last event, the last down event before the release.
    EXPECT_EQ(fixture.events.keys.end()[-2], c.down);
    EXPECT_EQ(fixture.events.keys.back().action, KeyAction::Up);
    // Every release must carry both bits of 0xC000 in its flags.
    EXPECT_EQ(fixture.events.keys.back().flags & 0xC000, 0xC000);
  }
  // Keys Windows has no code for are not reported, nor system keys (Alt combinations, F10).
  fixture.events.keys.clear();
  QTest::keyClick(page, Qt::Key_VolumeUp);
  QTest::keyClick(page, Qt::Key_A, Qt::AltModifier);
  QTest::keyClick(page, Qt::Key_F10);
  EXPECT_TRUE(fixture.events.keys.empty());
}

TEST(WindowEvents, TimersRunUntilKilled) {
  PageFixture fixture;
  // Two timers, each with an interval of 1, on the same window.
  EXPECT_TRUE(fixture.page.setTimer(1, 1));
  EXPECT_TRUE(fixture.page.setTimer(2, 1));
  EXPECT_TRUE(waitFor([&] {
    auto& t = fixture.events.timers;
    // Both ids must keep ticking: at least three ticks of 1 and one of 2.
    return std::count(t.begin(), t.end(), 1) >= 3 && std::count(t.begin(), t.end(), 2) >= 1;
  }));
  EXPECT_TRUE(fixture.page.killTimer(1));
  // Killing an id that is no longer running fails.
  EXPECT_FALSE(fixture.page.killTimer(1));
  EXPECT_TRUE(fixture.page.killTimer(2));
  // Drains any ticks already queued before the record is cleared.
  QCoreApplication::processEvents();
  fixture.events.timers.clear();
  // A marker message proves the loop ran on without a tick.
  postWindowMessage(fixture.page.handle(), 0x400, 0, 0);
  EXPECT_TRUE(waitFor([&] { return !fixture.events.messages.empty(); }));
  EXPECT_TRUE(fixture.events.timers.empty());
  // Controls have no window timers.
  Control button = fixture.control(ControlKind::Button, 0, 1);
  EXPECT_FALSE(button.setTimer(1, 10));
}

TEST(WindowEvents, CaptureAndToolTips) {
  PageFixture fixture;
  Window child = Window::create(fixture.page.handle(), 1, {0, 0, 50, 50}, win::WS_VISIBLE, nullptr);
  EXPECT_FALSE(fixture.page.hasMouseCapture());
  EXPECT_TRUE(fixture.page.captureMouse());
  EXPECT_TRUE(fixture.page.hasMouseCapture());
  EXPECT_FALSE(child.releaseMouse());  // only the window holding it lets it go
  EXPECT_TRUE(fixture.page.releaseMouse());
  EXPECT_FALSE(fixture.page.hasMouseCapture());

  QWidget* page = widgetOf(fixture.page.handle());
  // The tip is tied to the rect {100, 100, 40, 20}. A point shows the tip only inside it: (110,
  // 110) is inside since 100 ≤ 110 < 140 and 100 ≤ 110 < 120, while (10, 10) is outside.
  EXPECT_TRUE(fixture.page.setToolTip("\xcc\xe1\xca\xbe tip", {100, 100, 40, 20}));
  struct Case {
    QPoint at;
    bool shown;
  } cases[] = {{{110, 110}, true}, {{10, 10}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.x());
    QHelpEvent help(QEvent::ToolTip, c.at, page->mapToGlobal(c.at));
    QCoreApplication::sendEvent(page, &help);
    if (c.shown) {
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text(), QString::fromUtf8("\xe6\x8f\x90\xe7\xa4\xba tip"));
    } else {
      EXPECT_TRUE(waitFor([] { return !QToolTip::isVisible(); }));  // tips fade out
    }
  }
  EXPECT_TRUE(fixture.page.hideToolTip());
  std::optional<WindowRect> client = fixture.page.clientRect();
  ASSERT_TRUE(client);
  // The client rect starts at 0 and is as wide as the fixture's default 480.
  EXPECT_EQ(client->x, 0);
  EXPECT_EQ(client->width, 480);
}
