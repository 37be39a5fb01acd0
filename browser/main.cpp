// yubBrowser [FILE or ADDRESS]: the browser program. Qt's application stands where the graphics and
// COM libraries were started; the runtime and its modules are loaded from the program
// folder; the main frame is made and created (its lists, its view with the default desktop,
// its bars), registered as the application object and shown maximised without a frame. A
// FILE given on the command line is opened as a local file once all that is done.
// Shut-down runs in the reverse order: the frame's window first, the modules and the
// runtime after it.
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "browser/core/app_object.h"
#include "browser/core/browser_app.h"
#include "browser/core/gbk_texts.h"
#include "browser/frame/browser_view_adapter.h"
#include "browser/frame/main_frame.h"
#include "browser/frame/screenshot.h"
#include "browser/html/html_pages.h"
#include "gui/host_setup.h"
#include "gui/slow_script.h"
#include "gui/qt_interop.h"
#include "gui/translations.h"
#include "objmodel/paths.h"

namespace {

bool hasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// A window can be shown: a platform was chosen, or an X or Wayland display is named.
bool displayAvailable() {
  return hasEnv("QT_QPA_PLATFORM") || hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs("usage: yubBrowser [FILE or ADDRESS]\n", stderr);
    return 2;
  }
  if (!displayAvailable()) {
    std::fputs("yubBrowser: no display: set DISPLAY (X11) or WAYLAND_DISPLAY, or run it under "
               "xvfb-run\n",
               stderr);
    return 1;
  }
  gui::prepareQtHost();  // before the application exists
  // Scripts print to standard output; when that is a pipe whose reader has gone, a print
  // fails instead of ending the program, and the user's unsaved work with it.
  std::signal(SIGPIPE, SIG_IGN);
  // A display that is named but cannot be reached: one line and status 1, not an abort.
  std::optional<gui::WindowSystemStart> starting(std::in_place, "yubBrowser");
  QApplication application(argc, argv);
  starting.reset();
  gui::installQtTranslations();
  // A script that holds the GUI thread for long is offered to be stopped.
  gui::watchSlowScripts();
  std::string folder;
  objmodel::getExeFolder(folder);

  int code = 0;
  {
    browser::BrowserApp browser(folder);
    browser.loadRuntime();
    {
      browser::CMainFrame frame(folder, browser::makeBrowserView);
      // HTML pages read the frame's engine, switch mode and user as they are made.
      browser::installHtmlPages(frame.model());
      // A frame that cannot be made ends the program, through the same shut-down.
      code = 1;
      if (frame.create()) {
        browser::registerAppObject(frame.face());
        // The frame's icon is the program's: its dialogs and boxes carry it too.
        QApplication::setWindowIcon(frame.windowIcon());
        frame.showFramelessMaximized();
        if (argc == 2 && frame.view() != nullptr) {
          // An address ("edit:///home/me/p.txt") opens as the same address typed. Any other
          // argument is a drive path, or an operating-system path relative to the current
          // folder: opened in the system's drive form ("Z:/…"), never as a path under the web
          // root.
          if (std::optional<std::string> address = browser::commandLineAddress(argv[1]))
            frame.view()->openCmdText(*address, "");
          else if (std::optional<std::string> file = browser::commandLineFile(argv[1]))
            frame.view()->openLocalFile(*file);
          else  // a path GBK cannot hold would open another file, or none
            frame.messageBox(browser::texts::kPathNotGbk, browser::texts::kAppTitle);
        }
        if (const char* shot = std::getenv("YUB_SCREENSHOT"); shot != nullptr && *shot != '\0') {
          const char* typed = std::getenv("YUB_SCREENSHOT_TYPE");
          browser::scheduleScreenshot(frame, shot, typed != nullptr ? typed : "");
        }
        code = QApplication::exec();
        browser::unregisterAppObject();
      }
    }  // windows first
    browser::uninstallHtmlPages();
    browser.exitInstance();
  }
  return code;  // the application object last
}
