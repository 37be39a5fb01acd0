// The frame's accelerator table 128: key-down combinations and the command each one sends.
#pragma once
#include <optional>

#include "browser/menus/key_message.h"

namespace browser::menus {

// What the key handling does with an accelerator's key.
enum class AcceleratorUse {
  Run,          // the command goes to the frame and the key is consumed
  LeaveToFocus, // copy, cut, paste, undo: the focused widget does them with its own keys
};

struct Accelerator {
  bool ctrl, shift, alt;
  int key;  // virtual-key code
  int command;
  AcceleratorUse use;
};

// The 18 keys of the table's 14 commands, in table order, then the two keys the menu shows
// for Refresh ("F5") and Home ("Alt+Home"), so that every key the menu names works.
extern const Accelerator kAccelerators[20];

// The accelerator of a key-down or system key-down message whose Ctrl, Shift and Alt
// states equal the row's (the Windows key is not looked at); none for other messages.
std::optional<Accelerator> findAccelerator(const KeyMessage& message);

}  // namespace browser::menus
