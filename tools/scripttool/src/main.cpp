// yubScriptTool: the dialog in which a user picks documented API scripts, edits a script,
// runs it as a page template and sees what it prints. Loads the runtime and four modules
// from its own folder; without the runtime it says so and opens the dialog all the same.
#include <QApplication>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "gui/host_setup.h"
#include "gui/slow_script.h"
#include "gui/web/qt_web_view.h"
#include "gui/translations.h"
#include "inspection.h"
#include "objmodel/paths.h"
#include "script_tool.h"
#include "tool_dialog.h"
#include "tool_runtime.h"
#include "widget_prompts.h"

int main(int argc, char** argv) {
  // Pages of the SCADA module may hold web views, whose engine wants one shared GL context:
  // set, with the rest Qt needs, before the application exists.
  gui::prepareQtHost();
  // Scripts print to standard output; when that is a pipe whose reader has gone, a print
  // fails instead of ending the program, and the user's unsaved work with it.
  std::signal(SIGPIPE, SIG_IGN);
  // Without a window system to start (no display) the program says so and ends with status 1.
  std::optional<gui::WindowSystemStart> starting(std::in_place, "yubScriptTool");
  QApplication application(argc, argv);
  starting.reset();
  // The web engine is this program's own library, set up with the application as in the
  // browser, before any module that may load it; its view serves the modules' pages.
  gui::useQtWebView();
  gui::installQtTranslations();
  // A script that holds the GUI thread for long is offered to be stopped.
  gui::watchSlowScripts();
  std::string folder;
  objmodel::getExeFolder(folder);

  scripttool::WidgetPrompts prompts;
  scripttool::ToolRuntime runtime;
  scripttool::loadToolRuntime(runtime, folder, prompts);
  {
    scripttool::ScriptTool tool(folder, prompts);
    scripttool::ToolDialog dialog(tool);
    prompts.setOwner(&dialog);
    if (const char* shot = std::getenv("YUB_SCREENSHOT"); shot != nullptr && *shot != '\0')
      scripttool::keepOutputShots(dialog, shot);
    dialog.exec();
    prompts.setOwner(nullptr);
  }
  runtime.unload();
  return 0;
}
