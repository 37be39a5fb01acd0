// The move cursor of the browser's strips (page strips and the desktop strip).
#pragma once
#include <QCursor>

namespace browser {

// The drag-move cursor picture with its hot spot at the arrow's tip.
QCursor dragMoveCursor();

}  // namespace browser
