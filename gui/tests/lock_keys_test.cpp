// The lock keys' pane texts, and what the panes show where the platform gives no answer
// (offscreen). On a real display: lock_keys_xvfb_test.cpp.
#include <gtest/gtest.h>

#include <QLabel>

#include "gui/lock_keys.h"
#include "gui/qt_lock_panes.h"

namespace {

using gui::LockKey;
using gui::LockKeys;

TEST(LockKeys, PaneTextsShowOnlyLocksThatAreOn) {
  struct Case {
    LockKeys states;
    const char *caps, *num, *scroll;
  } cases[] = {
      {{}, "", "", ""},  // no answer: blank
      {{false, false, false}, "", "", ""},
      {{true, std::nullopt, false}, "CAP", "", ""},
      {{false, true, std::nullopt}, "", "NUM", ""},
      {{std::nullopt, std::nullopt, true}, "", "", "SCRL"},
      {{true, true, true}, "CAP", "NUM", "SCRL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caps) + "|" + c.num + "|" + c.scroll);
    EXPECT_EQ(gui::lockPaneText(LockKey::Caps, c.states), c.caps);
    EXPECT_EQ(gui::lockPaneText(LockKey::Num, c.states), c.num);
    EXPECT_EQ(gui::lockPaneText(LockKey::Scroll, c.states), c.scroll);
  }
}

TEST(LockKeys, OffscreenThePlatformGivesNoAnswerAndThePanesStayBlank) {
  EXPECT_EQ(gui::lockKeyStates(), LockKeys{});
  QLabel caps("stale"), num("stale"), scroll("stale");
  gui::followLockKeys(&caps, &num, &scroll);
  EXPECT_EQ(caps.text(), "");
  EXPECT_EQ(num.text(), "");
  EXPECT_EQ(scroll.text(), "");
  gui::followLockKeys(nullptr, &num, &scroll);  // nothing to follow: no effect
}

}  // namespace
