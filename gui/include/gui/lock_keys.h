// The keyboard's lock keys (Caps Lock, Num Lock, Scroll Lock) as the platform reports them,
// and the status-bar pane texts that show them. GUI thread only.
#pragma once
#include <optional>
#include <string>

#include "gui/export.h"

namespace gui {

// Each state is nullopt where the platform gives no answer for that key.
struct LockKeys {
  std::optional<bool> caps, num, scroll;
  bool operator==(const LockKeys&) const = default;
};

// The states now. On X11: the keyboard extension's indicators "Caps Lock", "Num Lock" and
// "Scroll Lock" of the core keyboard (a display without an indicator of that name leaves its
// key unanswered). Without a GUI application, offscreen or on another platform: no answers.
GUI_API LockKeys lockKeyStates();

enum class LockKey { Caps, Num, Scroll };
// The text of a lock key's status-bar pane: "CAP", "NUM" or "SCRL" while the lock is on;
// empty while it is off or unknown.
GUI_API std::string lockPaneText(LockKey key, const LockKeys& states);

}  // namespace gui
