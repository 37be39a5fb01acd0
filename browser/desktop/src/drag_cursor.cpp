/*
 * Builds the drag-move cursor from the included XPM picture.
 */
#include "desktop/drag_cursor.h"

#include <QPixmap>

#include "drag_move_cursor.xpm"

namespace browser {

// The hot spot is pixel (0, 0), the picture's top-left corner.
QCursor dragMoveCursor() { return QCursor(QPixmap(kDragMoveCursorXpm), 0, 0); }

}  // namespace browser
