// Qt keys as Windows virtual-key codes, the codes pages and scripts know.
#pragma once

class QKeyEvent;

namespace gui::detail {

// The virtual-key code of the key; 0 for a key without one.
int virtualKeyOf(const QKeyEvent* event);

// The key-data flags of the message's high word: the keyboard's scan code (set 1, as a
// PC keyboard sends it) in the low byte, 0x100 for an extended key (arrows and the
// navigation block), 0x4000 when the key was already down (auto-repeat), 0x8000 on release.
int keyFlagsOf(const QKeyEvent* event, int virtualKey);

// The scan code of a virtual-key code; 0 for a key without one.
int scanCodeOf(int virtualKey);

// True for a key press Windows delivers as a system key (WM_SYSKEYDOWN), which a window's
// key-down handling never sees: Alt combinations and F10.
bool isSystemKey(const QKeyEvent* event, int virtualKey);

}  // namespace gui::detail
