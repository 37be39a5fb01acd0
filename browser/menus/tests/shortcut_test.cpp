// Shortcut texts and their match against the keys held.
#include <gtest/gtest.h>

#include "browser/menus/shortcut.h"

namespace {

using browser::menus::matchShortcut;
using browser::menus::parseShortcut;
using browser::menus::parseShortcutText;
using browser::menus::Shortcut;

// Each case checks both parseShortcutText's answer and what it left in the Shortcut, so refused
// texts also fix the partial result: "Ctrl+Shift" is refused with ctrl and shift already set.
TEST(ShortcutText, ParsedFormAndRefusals) {
  struct Case {
    const char* text;
    bool accepted;
    Shortcut parsed;  // ctrl, shift, win, alt, key
  } cases[] = {
      {"", false, {}},
      {"O", false, {}},                            // one piece: a letter alone
      {"Ctrl", false, {}},                         // one piece: a modifier alone
      {"Ctrl+Shift", false, {1, 1, 0, 0, 0}},      // no key piece
      {"Ctrl++", false, {}},                       // "+" is a separator, never a key
      {"+Ctrl+", false, {}},
      {"Ctrl+bogus", false, {1, 0, 0, 0, 0}},      // unknown words are ignored
      {"Ctrl+O", true, {1, 0, 0, 0, 'O'}},
      {"ctrl+SHIFT+s", true, {1, 1, 0, 0, 's'}},
      {"Alt+left", true, {0, 0, 0, 1, 0x25}},
      {"window+E", true, {0, 0, 1, 0, 'E'}},
      {"Shift+Delete", true, {0, 1, 0, 0, 0x2E}},
      {"Ctrl++O", true, {1, 0, 0, 0, 'O'}},        // the empty piece is dropped
      {"Ctrl+a+b", true, {1, 0, 0, 0, 'b'}},       // a later key wins
      {"Ctrl+ESC", true, {1, 0, 0, 0, 27}},
      {"Alt+Tab", true, {0, 0, 0, 1, 9}},
      {"Ctrl+back", true, {1, 0, 0, 0, 8}},
      {"Ctrl+Enter", true, {1, 0, 0, 0, 13}},
      {"Ctrl+space", true, {1, 0, 0, 0, 32}},
      {"Ctrl+up", true, {1, 0, 0, 0, 0x26}},
      {"Ctrl+down", true, {1, 0, 0, 0, 0x28}},
      {"Ctrl+right", true, {1, 0, 0, 0, 0x27}},
      {"Ctrl+home", true, {1, 0, 0, 0, 0x24}},
      {"Ctrl+end", true, {1, 0, 0, 0, 0x23}},
      {"Ctrl+insert", true, {1, 0, 0, 0, 0x2D}},
      {"Ctrl+1", true, {1, 0, 0, 0, '1'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh Shortcut for each case, so fields set by one case never reach the next case's
    // comparison.
    Shortcut parsed;
    EXPECT_EQ(parseShortcutText(c.text, parsed), c.accepted);
    // Compared even when the text is refused, because modifiers are written as their pieces are
    // met; for example, "Ctrl+bogus" still leaves ctrl set.
    EXPECT_EQ(parsed, c.parsed);
  }
}

// parseShortcut accepts only a value holding a non-empty string: an empty value, a number and ""
// are refused. "Ctrl+O" then gives the same form as the text case.
TEST(ShortcutText, ValuesMustBeNonEmptyStrings) {
  Shortcut parsed;
  EXPECT_FALSE(parseShortcut(YUB_X(), parsed));
  EXPECT_FALSE(parseShortcut(YUB_X(int32_t{79}), parsed));
  EXPECT_FALSE(parseShortcut(YUB_X(""), parsed));
  EXPECT_TRUE(parseShortcut(YUB_X("Ctrl+O"), parsed));
  EXPECT_EQ(parsed, (Shortcut{1, 0, 0, 0, 'O'}));
}

// matchShortcut gets shift, alt, the Windows key and the key byte, but no ctrl flag. Letters
// compare without regard to case: 'P' matches the stored 'p'. Non-letters compare exactly: 0x27
// does not match 0x25.
TEST(ShortcutText, MatchComparesShiftAltWindowsAndTheKeyByte) {
  const Shortcut ctrlP{1, 0, 0, 0, 'p'}, ctrlShiftS{1, 1, 0, 0, 's'}, altLeft{0, 0, 0, 1, 0x25};
  struct Case {
    const char* what;
    Shortcut shortcut;
    bool shift, alt, win;
    uint8_t key;
    bool matches;
  } cases[] = {
      {"letters in any case", ctrlP, false, false, false, 'P', true},
      {"F1 shares the byte of p", ctrlP, false, false, false, 0x70, true},
      {"Shift must be equal", ctrlP, true, false, false, 'P', false},
      {"Alt must be equal", ctrlP, false, true, false, 'P', false},
      {"the Windows key must be equal", ctrlP, false, false, true, 'P', false},
      {"Ctrl+Shift+S", ctrlShiftS, true, false, false, 'S', true},
      {"Ctrl+S lacks Shift", ctrlShiftS, false, false, false, 'S', false},
      {"Alt+left", altLeft, false, true, false, 0x25, true},
      {"not a letter: exact", altLeft, false, true, false, 0x27, false},
      {"a letter against a non-letter", Shortcut{1, 0, 0, 0, '1'}, false, false, false, 'Q', false},
  };
  // The trace names the failing case by its description, since several cases share one shortcut.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(matchShortcut(c.shortcut, c.shift, c.alt, c.win, c.key), c.matches);
  }
}

}  // namespace
