// Qt keys as Windows virtual-key codes, the codes pages and scripts know.
#pragma once

class QKeyEvent;

namespace gui::detail {

// The virtual-key code of the key; 0 for a key without one.
int virtualKeyOf(const QKeyEvent* event);

// The key-data flags of the message's high word: 0x100 for an extended key (arrows and the
// navigation block), 0x4000 when the key was already down (auto-repeat), 0x8000 on release.
int keyFlagsOf(const QKeyEvent* event, int virtualKey);

}  // namespace gui::detail
