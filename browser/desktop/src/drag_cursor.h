// The page strips' move cursor. Internal.
#pragma once
#include <QCursor>

namespace browser {

// The drag-move cursor picture with its hot spot at the arrow's tip.
QCursor dragMoveCursor();

}  // namespace browser
