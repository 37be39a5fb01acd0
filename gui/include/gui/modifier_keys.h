// The modifier keys held down now, for code that reads the keyboard outside a key event
// (a key handler that needs Shift and Ctrl but was handed only the key). GUI thread only.
#pragma once
#include "gui/export.h"

namespace gui {

struct ModifierKeys {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const ModifierKeys&) const = default;
};

// The state asked of the window system at this moment (not the state of the last event).
// Without a GUI application: none held.
GUI_API ModifierKeys modifierKeysNow();

}  // namespace gui
