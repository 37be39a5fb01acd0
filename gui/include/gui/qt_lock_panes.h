// Status-bar panes that follow the lock keys, for the programs that build their status bars
// with Qt widgets. GUI thread only.
#pragma once
#include "gui/export.h"

class QLabel;

namespace gui {

// Keeps the three panes' texts equal to lockPaneText of their keys: set at once, then again
// after every key the application receives and every 250 ms (a lock switched in another
// program), as long as the first pane lives. A null pane is left out.
GUI_API void followLockKeys(QLabel* caps, QLabel* num, QLabel* scroll);

}  // namespace gui
