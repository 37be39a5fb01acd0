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

// The application of a host that starts without Qt (the console host), which loads this
// library and finds these by name when something first needs the application (see
// platform/gui_demand.h). Making it: QT_QPA_PLATFORM, unless set, names the display's
// platforms with offscreen as the fall-back, or offscreen alone without a display; shared GL
// contexts for web views; Qt sees only the program name. 1 when made, 0 when the process
// already has an application. Releasing deletes the application made here, if any; the host
// does it last, after every window is gone.
extern "C" GUI_API int YUB_makeHostApplication(const char* programName);
extern "C" GUI_API void YUB_releaseHostApplication();
