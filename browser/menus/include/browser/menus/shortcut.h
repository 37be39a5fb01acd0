// Keyboard shortcut texts of the menu bar's bricks ("Ctrl+O", "Alt+left") and the scan that
// fires the first brick whose shortcut the pressed keys match.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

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

// A shortcut of the menu bar's page: a brick and the keys its "keyboardShortCut" names.
struct BarShortcut {
  Shortcut keys;
  YUB_X brick;
};

// The bar page's shortcuts: of the bricks of its page ("$$I"."enumSBs") in order, each whose
// "keyboardShortCut" parses. It reads the page's values: the caller holds the script lock.
std::vector<BarShortcut> barShortcuts(YUB_X& menuBarWindow);
// The menu bar's shortcut scan for one key message: key-down, system key-down and character
// messages held with a modifier (not the modifier keys themselves) are examined; the first
// of the shortcuts whose keys match, Ctrl compared too, or null. The caller consumes the
// message when there is one and sends the window "doEvent"(brick, "onClick").
const BarShortcut* matchingShortcut(const std::vector<BarShortcut>& shortcuts,
                                    const KeyMessage& message);
// Whether the scan examines the message at all.
bool mayBeShortcut(const KeyMessage& message);

}  // namespace browser::menus
