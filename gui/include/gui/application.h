// Whether this process has a GUI application, and whether the caller is on its thread.
// Console programs run without one: GUI services then answer as a console would.
#pragma once
#include "gui/export.h"

namespace gui {

// True when a QApplication exists (widgets can be made).
GUI_API bool hasApplication();

// True when a user can answer a dialog: a QApplication on a platform that shows windows
// (not "offscreen" or "minimal", where nobody sees them). Dialogs and message boxes answer
// as a console program does otherwise, unless a chooser (chooser.h) answers.
GUI_API bool userCanAnswer();

// True on the GUI application's thread; false without a GUI application.
GUI_API bool isGuiThread();

}  // namespace gui
