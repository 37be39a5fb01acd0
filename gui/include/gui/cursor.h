// Mouse cursors behind handles of the platform registry (HandleKind::Cursor): the system
// cursors by their Windows ids, cursors made from .cur pictures, the application's current
// cursor, the wait cursor, hiding, and cursors shown over one window. Without a GUI
// application every call does nothing and answers failure (0, false, nullopt).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "gui/export.h"
#include "gui/window.h"

namespace gui {

// The system cursor ids (Windows' IDC_ values), as pages and scripts give them.
enum class SystemCursor : int {
  Arrow = 32512, IBeam = 32513, Wait = 32514, Cross = 32515, UpArrow = 32516,
  Size = 32640, Icon = 32641, SizeNWSE = 32642, SizeNESW = 32643, SizeWE = 32644,
  SizeNS = 32645, SizeAll = 32646, No = 32648, Hand = 32649, AppStarting = 32650,
  Help = 32651,
};

// The system cursor with Windows id `id`; nullopt for any other number.
GUI_API std::optional<SystemCursor> systemCursorFromId(int id);

// True when cursors can be shown (a GUI application exists).
GUI_API bool cursorsAvailable();

// The shared handle of a system cursor: the same every time.
GUI_API int32_t systemCursor(SystemCursor cursor);
// A cursor from the picture of a .cur file (the bytes as an .ico image) with its hot spot;
// 0 when the picture cannot be read.
GUI_API int32_t cursorFromIcoImage(std::string_view icoBytes, int hotX, int hotY);
// Destroys a cursor made from a picture; system cursors are shared and stay (false).
GUI_API bool destroyCursor(int32_t cursor);

// The application's current cursor (the arrow until one is set).
GUI_API int32_t currentCursor();
// Makes `cursor` current (0: no cursor shown) and answers the one before; an unknown handle
// changes nothing and answers 0.
GUI_API int32_t setCursor(int32_t cursor);
// The wait cursor over everything, or taken away again.
GUI_API void showWaitCursor(bool on);
// Hides or shows the cursor (hidden wins over the wait cursor, which wins over the current).
GUI_API void showCursor(bool visible);
// The mouse position in screen coordinates.
GUI_API std::optional<WindowPoint> cursorPosition();

// The cursor shown while the mouse is over `window` (0 restores the default).
GUI_API bool setWindowCursor(int32_t window, int32_t cursor);

}  // namespace gui
