// What every program sets up for Qt before its application exists, so that standard error
// holds only what the program and its scripts write.
#pragma once
#include "gui/export.h"

namespace gui {

// Called first in main, before any Qt object is made; a choice the user made in the
// environment is left alone:
// - XDG_RUNTIME_DIR, when missing, names a private folder (mode 0700, owned by the user)
//   under the temporary folder, which Qt otherwise picks itself with a warning;
// - DBUS_SESSION_BUS_ADDRESS, when missing while no session bus can be found or started (no
//   socket at "$XDG_RUNTIME_DIR/bus", no dbus-launch on PATH), names that standard socket, so
//   that Qt learns there is no bus without the D-Bus library forking the program to look for
//   dbus-launch;
// - with a GPU (a /dev/dri render node) web views share one GL context
//   (Qt::AA_ShareOpenGLContexts); without one the engine draws in software and nothing asks
//   for GL at start;
// - the web engine's own log (GL errors, refused interface messages) stays off standard error,
//   and without a GPU (no /dev/dri render node) it composes in software and Mesa renders in
//   software (QTWEBENGINE_CHROMIUM_FLAGS, LIBGL_ALWAYS_SOFTWARE, when the user set neither);
// - Qt's own messages go to the debugger output (platform::debugOutputCounted, each text
//   counted as a site of its own: standard error, or a file when YUB_DEBUG_LOG names one), a
//   fatal one to standard error as well; information
//   messages of Qt's default category and the engine's start-up report of its GL set-up
//   are not written at all.
GUI_API void prepareQtHost();

// Held while the program makes its application (after prepareQtHost). When no window system
// the user named can start (QT_QPA_PLATFORM=xcb without a display, say), Qt would end the
// program with abort; it ends instead with one line on standard error that names the choice
// and how to run without a display, and exit status 1 (standard output flushed first).
class GUI_API WindowSystemStart {
public:
  explicit WindowSystemStart(const char* programName);  // outlives this object
  ~WindowSystemStart();
  WindowSystemStart(const WindowSystemStart&) = delete;
  WindowSystemStart& operator=(const WindowSystemStart&) = delete;
};

}  // namespace gui
