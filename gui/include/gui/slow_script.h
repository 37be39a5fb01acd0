// The question about a script that holds the GUI thread (platform/script_watch.h), for the
// programs whose windows scripts drive: the browser, the page editor and the script tool.
#pragma once
#include <string>

#include "gui/export.h"

namespace gui {

// Watches the calling thread, the GUI thread, from now on (after the QApplication exists;
// nothing on another thread or without one): a timer reports each pass of its event loops
// to the watch, and a script that holds the thread for the limit
// (platform::ScriptWatch::limitFromEnvironment) brings up the message box "Slow script",
// which asks whether to stop it or wait. "Stop Script" is the default button (Return takes
// it); "Wait", Esc and closing the box let the script go on.
GUI_API void watchSlowScripts();

// The box's text for the script `what` names (GBK).
GUI_API std::string slowScriptQuestionText(const std::string& what);

}  // namespace gui
