// One key message as the browser's key handling sees it: the Windows message kind, its
// key code (a virtual-key code, or the character of a character message) and the modifier
// keys held when it was made.
#pragma once

namespace browser::menus {

enum class KeyKind { KeyDown, SysKeyDown, Char, Other };

struct KeyMods {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool win = false;  // either Windows key (Qt's Meta)
};

struct KeyMessage {
  KeyKind kind = KeyKind::Other;
  int code = 0;
  KeyMods mods;
};

// Virtual-key codes the key handling names.
namespace vk {
inline constexpr int kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10,
                     kControl = 0x11, kMenu = 0x12, kEscape = 0x1B, kSpace = 0x20,
                     kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25,
                     kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E,
                     kLWin = 0x5B, kRWin = 0x5C, kF1 = 0x70;
}

}  // namespace browser::menus
