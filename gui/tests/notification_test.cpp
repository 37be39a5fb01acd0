// Notifications reach the parent window posted, once, from live controls only; user input
// notifies and programmatic changes do not; design-mode controls let the mouse through;
// the Enter key is offered to the pages above the control first.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "window_fixture.h"

using namespace gui;
using namespace gui::win;
using namespace guitest;

namespace {

// Lets queued work run, then a marker message proves everything posted before it arrived.
void drain(PageFixture& fixture) {
  // The count is taken before posting, so an older marker left at the end of the log cannot
  // satisfy the wait; only a newly appended message can.
  std::size_t before = fixture.events.messages.size();
  postWindowMessage(fixture.page.handle(), 0x7FFF, 0, 0);
  ASSERT_TRUE(waitFor([&] {
    return fixture.events.messages.size() > before &&
           fixture.events.messages.back().message == 0x7FFF;
  }));
  // The marker is removed so that later checks on commands() and on messages[0] see only real
  // notifications.
  fixture.events.messages.pop_back();
}

}  // namespace

TEST(Notification, ClickArrivesOnceAfterTheCallReturns) {
  PageFixture fixture;
  Control button = fixture.control(ControlKind::Button, BS_PUSHBUTTON, 3001);
  QTest::mouseClick(widgetOf(button.handle()), Qt::LeftButton);
  // The log is still empty right after the click returns, which shows the notification is posted
  // rather than delivered during the click.
  EXPECT_TRUE(fixture.events.commands().empty());  // nothing inside the click itself
  drain(fixture);
  ASSERT_EQ(fixture.events.commands().size(), 1u);
  EXPECT_EQ(fixture.events.commands()[0], std::make_pair(3001, BN_CLICKED));
  // Index 0 is the click itself, because the log held nothing else and drain removed its marker;
  // lParam carries the handle of the control that sent it.
  EXPECT_EQ(fixture.events.messages[0].lParam, button.handle());

  // The keyboard clicks too.
  fixture.events.messages.clear();
  widgetOf(button.handle())->setFocus();
  QTest::keyClick(widgetOf(button.handle()), Qt::Key_Space);
  drain(fixture);
  EXPECT_EQ(fixture.events.commands().size(), 1u);
  // A group box is no button that clicks.
  fixture.events.messages.clear();
  Control group = fixture.control(ControlKind::Button, BS_GROUPBOX, 3002, {0, 50, 100, 60});
  QTest::mouseClick(widgetOf(group.handle()), Qt::LeftButton);
  drain(fixture);
  EXPECT_TRUE(fixture.events.commands().empty());
}

TEST(Notification, NothingArrivesFromAControlDestroyedMeanwhile) {
  PageFixture fixture;
  Control button = fixture.control(ControlKind::Button, BS_PUSHBUTTON, 3000);
  QTest::mouseClick(widgetOf(button.handle()), Qt::LeftButton);
  // The click's notification is still queued when the button is destroyed, so the drain proves
  // that the queued notification is dropped.
  button.destroy();
  drain(fixture);
  EXPECT_TRUE(fixture.events.commands().empty());
}

TEST(Notification, ListsNotifyUserActionsOnly) {
  PageFixture fixture;
  Control list = fixture.control(ControlKind::ListBox, LBS_NOTIFY, 6003, {0, 0, 120, 120});
  for (const char* item : {"a", "b", "c"}) list.addItem(item);
  auto* widget = widgetAs<QListWidget>(list.handle());
  // Without this pass, visualItemRect could return empty rectangles and the clicks below would
  // miss the items.
  QCoreApplication::processEvents();  // item views lay out lazily

  // Selecting index 1, clearing the selection, and emptying and refilling the list are all
  // programmatic changes; none of them may notify.
  list.setCurrentIndex(1);
  list.setCurrentIndex(-1);
  list.clearItems();
  for (const char* item : {"a", "b", "c"}) list.addItem(item);
  drain(fixture);
  EXPECT_TRUE(fixture.events.commands().empty());

  QRect second = widget->visualItemRect(widget->item(1));
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, second.center());
  drain(fixture);
  ASSERT_EQ(fixture.events.commands().size(), 1u);
  EXPECT_EQ(fixture.events.commands()[0], std::make_pair(6003, LBN_SELCHANGE));
  // Index 1 shows the click hit the second item, whose rectangle was measured above.
  EXPECT_EQ(list.currentIndex(), 1);

  fixture.events.messages.clear();
  QRect third = widget->visualItemRect(widget->item(2));
  // Qt delivers a double click as press, release, double-click, release.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, third.center());
  QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, third.center());
  QTest::mouseRelease(widget->viewport(), Qt::LeftButton, {}, third.center());
  // std::find is used rather than an exact list, because the click and double click together may
  // produce more than one LBN_SELCHANGE.
  drain(fixture);
  auto seen = fixture.events.commands();
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(6003, LBN_SELCHANGE)), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(6003, LBN_DBLCLK)), seen.end());

  // Without LBS_NOTIFY a list says nothing.
  fixture.events.messages.clear();
  // Style 0 leaves out LBS_NOTIFY, and x = 200 keeps this list clear of the first one at {0, 0,
  // 120, 120}.
  Control quiet = fixture.control(ControlKind::ListBox, 0, 6004, {200, 0, 120, 120});
  quiet.addItem("x");
  QCoreApplication::processEvents();
  auto* quietWidget = widgetAs<QListWidget>(quiet.handle());
  QTest::mouseClick(quietWidget->viewport(), Qt::LeftButton, {},
                    quietWidget->visualItemRect(quietWidget->item(0)).center());
  drain(fixture);
  EXPECT_TRUE(fixture.events.commands().empty());
}

TEST(Notification, EditsReportFocus) {
  PageFixture fixture;
  QWidget* page = widgetOf(fixture.page.handle());
  // Focus events arrive only in an active window; without this wait, setFocus could log nothing.
  page->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(page));
  Control first = fixture.control(ControlKind::Edit, 0, 4000);
  Control second = fixture.control(ControlKind::Edit, 0, 4001, {10, 50, 120, 28});
  first.setFocus();
  second.setFocus();
  drain(fixture);
  std::vector<std::pair<int, int>> expected = {
      {4000, EN_SETFOCUS}, {4000, EN_KILLFOCUS}, {4001, EN_SETFOCUS}};
  // The expected order requires the first edit's EN_KILLFOCUS to come before the second edit's
  // EN_SETFOCUS.
  EXPECT_EQ(fixture.events.commands(), expected);
  EXPECT_EQ(focusedWindow(), second.handle());
}

TEST(Notification, DisabledControlsPassTheMouseToThePage) {
  PageFixture fixture;
  fixture.control(ControlKind::Button, BS_PUSHBUTTON | WS_DISABLED, 3000, {40, 40, 100, 30});
  fixture.control(ControlKind::Static, SS_LEFT, 65535, {40, 100, 100, 30}, "x");
  fixture.control(ControlKind::Button, BS_PUSHBUTTON, 3001, {40, 160, 100, 30});
  QWidget* page = widgetOf(fixture.page.handle());
  struct Case {
    const char* name;
    QPoint at;
    bool pageHears;
  } cases[] = {
      {"disabled button", {50, 50}, true},
      {"static", {50, 110}, true},
      {"enabled button", {50, 170}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture.events.mouse.clear();
    // Input arrives at the top-level window, as from the window system, and finds its way.
    QTest::mousePress(page->windowHandle(), Qt::LeftButton, {}, c.at);
    QTest::mouseRelease(page->windowHandle(), Qt::LeftButton, {}, c.at);
    bool heardPress = false;
    for (const MouseSeen& seen : fixture.events.mouse)
      if (seen.action == MouseAction::Press && seen.at.x == c.at.x() && seen.at.y == c.at.y() &&
          seen.button == MK_LBUTTON)
        heardPress = true;
    EXPECT_EQ(heardPress, c.pageHears);
  }
  drain(fixture);
  // Only the enabled button may produce a command; the disabled button and the static add none.
  std::vector<std::pair<int, int>> clicks = {{3001, BN_CLICKED}};
  EXPECT_EQ(fixture.events.commands(), clicks);
}

namespace {

// A page that answers the Enter key with a fixed answer and logs the order it was asked in.
class EnterPage : public RecordingEvents {
public:
  // Both pages write into the same log by reference, so the log records the order they were asked
  // in; it must outlive the page.
  EnterPage(std::vector<const char*>& log, const char* name) : log_(log), name_(name) {}
  bool onEnterKey(int32_t focused) override {
    log_.push_back(name_);
    // The base class produces the return value from enterAnswer, which the test sets, and fills
    // the enterAsked list that the test reads.
    return RecordingEvents::onEnterKey(focused);
  }

private:
  std::vector<const char*>& log_;
  const char* name_;
};

}  // namespace

TEST(Notification, EnterIsOfferedToThePagesInnermostFirst) {
  std::vector<const char*> log;
  EnterPage outerEvents(log, "outer"), innerEvents(log, "inner");
  Window outer = Window::create(0, 0, {0, 0, 300, 200}, WS_VISIBLE, &outerEvents);
  Window inner = Window::create(outer.handle(), 13000, {0, 0, 300, 200}, WS_VISIBLE, &innerEvents);
  struct Case {
    const char* name;
    ControlKind kind;
    uint32_t style;
    bool innerAnswer, outerAnswer;
    std::vector<const char*> asked;
    bool controlSaw;
  } cases[] = {
      {"nobody takes it", ControlKind::Edit, 0, false, false, {"inner", "outer"}, true},
      {"inner takes it", ControlKind::Edit, 0, true, false, {"inner"}, false},
      {"outer takes it", ControlKind::Edit, 0, false, true, {"inner", "outer"}, false},
      {"combo field", ControlKind::ComboBox, CBS_DROPDOWN, true, false, {"inner"}, false},
  };
  // The outer page is asked only if the inner one declines, and the control sees Return only if
  // both decline.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    innerEvents.enterAnswer = c.innerAnswer;
    outerEvents.enterAnswer = c.outerAnswer;
    // Only the inner page's enterAsked is checked, so only that list needs clearing between cases.
    innerEvents.enterAsked.clear();
    Control control = Control::create(c.kind, c.style | WS_CHILD | WS_VISIBLE, 0, 4000,
                                      inner.handle(), {10, 10, 100, 26});
    QWidget* target = widgetOf(control.handle());
    // A CBS_DROPDOWN combo takes keys in its line edit, so the key goes there; the assert below
    // needs a QLineEdit.
    if (auto* combo = qobject_cast<QComboBox*>(target)) target = combo->lineEdit();
    auto* line = qobject_cast<QLineEdit*>(target);
    ASSERT_NE(line, nullptr);
    bool sawReturn = false;
    // returnPressed shows whether the key reached the control after the pages had their turn.
    QObject::connect(line, &QLineEdit::returnPressed, [&] { sawReturn = true; });
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_EQ(log, c.asked);
    ASSERT_FALSE(innerEvents.enterAsked.empty());
    EXPECT_EQ(innerEvents.enterAsked[0], control.handle());
    EXPECT_EQ(sawReturn, c.controlSaw);
    // Each case builds a fresh control with the same id and rectangle, so the previous one is
    // destroyed first.
    control.destroy();
  }
  outer.destroy();
}
