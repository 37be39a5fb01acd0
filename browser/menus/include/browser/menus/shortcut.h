// Keyboard shortcut texts of the menu bar's bricks ("Ctrl+O", "Alt+left") and the scan that
// fires the first brick whose shortcut the pressed keys match.
#pragma once
#include <cstdint>
#include <string_view>

#include "browser/menus/key_message.h"
#include "objmodel/value.h"

namespace browser::menus {

// A parsed shortcut: each flag 0 or 1; key 0 when the text named none.
struct Shortcut {
  uint8_t ctrl = 0;
  uint8_t shift = 0;
  uint8_t win = 0;
  uint8_t alt = 0;
  uint8_t key = 0;
  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// The text split at "+" (empty pieces dropped); a single character sets the key to its
// byte, the words "Ctrl", "Shift", "Alt", "window" set a modifier and "esc", "tab", "back",
// "enter", "space", "up", "down", "left", "right", "home", "end", "insert", "delete" the
// key (words in any letter case; a later key wins; other pieces are ignored). True only for
// two pieces or more giving a key and at least one modifier.
bool parseShortcutText(std::string_view text, Shortcut& out);
// The same for a value: false unless it holds a non-empty string.
bool parseShortcut(const YUB_X& value, Shortcut& out);

// True when Shift, Alt and the Windows key equal the shortcut's and the key byte equals its
// key (two letters compared in upper case). Ctrl is the caller's to compare.
bool matchShortcut(const Shortcut& shortcut, bool shift, bool alt, bool win, uint8_t key);

// The menu bar's shortcut scan for one key message: examines key-down, system key-down and
// character messages held with a modifier; the bricks of the bar's page ("$$I"."enumSBs")
// in order, the first whose "keyboardShortCut" matches is sent to the window as
// "doEvent"(brick, "onClick"). True (consume the message) when one fired.
bool checkShortcutKeys(YUB_X& menuBarWindow, const KeyMessage& message);

}  // namespace browser::menus
