// yubScriptTool: the dialog in which a user picks documented API scripts, edits a script,
// runs it as a page template and sees what it prints. Loads the runtime and four modules
// from its own folder; without the runtime it says so and opens the dialog all the same.
#include <QApplication>

#include "objmodel/paths.h"
#include "script_tool.h"
#include "tool_dialog.h"
#include "tool_runtime.h"
#include "widget_prompts.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  std::string folder;
  objmodel::getExeFolder(folder);

  scripttool::WidgetPrompts prompts;
  scripttool::ToolRuntime runtime;
  scripttool::loadToolRuntime(runtime, folder, prompts);
  {
    scripttool::ScriptTool tool(folder, prompts);
    scripttool::ToolDialog dialog(tool);
    prompts.setOwner(&dialog);
    dialog.exec();
    prompts.setOwner(nullptr);
  }
  runtime.unload();
  return 0;
}
