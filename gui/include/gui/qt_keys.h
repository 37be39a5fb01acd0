// Qt key events as the Windows virtual-key codes pages, scripts and the browser's key
// handling know. For the parts of the system that filter Qt input themselves.
#pragma once
#include "gui/export.h"

class QKeyEvent;

namespace gui {

// The virtual-key code of the event's key (letters and digits as their upper-case ASCII
// codes, keypad keys as the keypad codes); 0 for a key without one.
GUI_API int virtualKeyOfEvent(const QKeyEvent* event);

}  // namespace gui
