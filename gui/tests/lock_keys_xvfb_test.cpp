// The lock-key panes on an X server: the keys pressed with xdotool as a user presses them,
// the panes following within their polling period.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include "gui/lock_keys.h"
#include "gui/qt_lock_panes.h"
#include "x_display.h"

namespace {

// A minute for each pane to follow its key: a loaded machine may take long, a passing wait
// ends at once.
constexpr int kDeadlineMs = 60000;

TEST(LockKeysOnX, PanesFollowTheKeys) {
  QWidget bar;
  auto* caps = new QLabel(&bar);
  auto* num = new QLabel(&bar);
  auto* scroll = new QLabel(&bar);
  auto* row = new QHBoxLayout(&bar);
  for (QLabel* pane : {caps, num, scroll}) row->addWidget(pane);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  gui::followLockKeys(caps, num, scroll);

  // The server answers for all three.
  const gui::LockKeys start = gui::lockKeyStates();
  ASSERT_TRUE(start.caps.has_value() && start.num.has_value() && start.scroll.has_value());
  ASSERT_FALSE(*start.caps || *start.num || *start.scroll) << "a lock is on before the test";

  struct Case {
    const char* key;
    QLabel* pane;
    const char* text;
  } cases[] = {{"Caps_Lock", caps, "CAP"}, {"Num_Lock", num, "NUM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(x_test::xdotool({"key", c.key})) << "xdotool is missing (./yub installs it)";
    QTRY_COMPARE_WITH_TIMEOUT(c.pane->text(), QString(c.text), kDeadlineMs);
    ASSERT_TRUE(x_test::xdotool({"key", c.key}));
    QTRY_COMPARE_WITH_TIMEOUT(c.pane->text(), QString(), kDeadlineMs);
  }
  // The server's keymap lights Scroll Lock from no key: its indicator is set directly.
  ASSERT_TRUE(x_test::setIndicator("Scroll Lock", true));
  QTRY_COMPARE_WITH_TIMEOUT(scroll->text(), QString("SCRL"), kDeadlineMs);
  EXPECT_EQ(caps->text(), QString());
  ASSERT_TRUE(x_test::setIndicator("Scroll Lock", false));
  QTRY_COMPARE_WITH_TIMEOUT(scroll->text(), QString(), kDeadlineMs);
}

}  // namespace
