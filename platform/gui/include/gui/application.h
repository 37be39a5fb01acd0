// Whether this process has a GUI application, and whether the caller is on its thread.
// Console programs run without one: GUI services then answer as a console would.
#pragma once
#include "gui/export.h"

namespace gui {

// True when a QApplication exists (widgets can be made).
GUI_API bool hasApplication();

// True on the GUI application's thread; false without a GUI application.
GUI_API bool isGuiThread();

}  // namespace gui
