// yubSCADA_Tool: the page editor. Qt's application stands where the graphics and COM libraries
// were started; the runtime and its modules are loaded from the program folder; without a
// runtime the program says so on standard output and ends with status 1.
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <optional>

#include "gui/host_setup.h"
#include "gui/translations.h"
#include "host/screen/style_icons.h"
#include "objmodel/paths.h"
#include "pageeditor/editor_app.h"
#include "pageeditor/slow_page.h"

int main(int argc, char** argv) {
  gui::prepareQtHost();
  // Scripts print to standard output; when that is a pipe whose reader has gone, a print
  // fails instead of ending the program, and the user's unsaved work with it.
  std::signal(SIGPIPE, SIG_IGN);
  // Without a window system to start (no display) the program says so and ends with status 1.
  std::optional<gui::WindowSystemStart> starting(std::in_place, "yubSCADA_Tool");
  QApplication application(argc, argv);
  starting.reset();
  hostgui::readStyleIconsAsPng();
  gui::installQtTranslations();
  // A script that holds the GUI thread for long is offered to be stopped (once for a page's
  // load in both its windows).
  pageeditor::watchSlowScripts();
  std::string folder;
  objmodel::getExeFolder(folder);
  std::vector<std::string> arguments;
  for (const QString& argument : QApplication::arguments().mid(1))
    arguments.push_back(argument.toStdString());

  int code = 0;
  {
    pageeditor::EditorApp editor(folder);
    if (!editor.initInstance(arguments)) {
      std::fputs(pageeditor::kNoRuntimeLine, stdout);
      std::fflush(stdout);
      return 1;
    }
    code = QApplication::exec();
    editor.exitInstance();
  }
  return code;  // the application object last
}
