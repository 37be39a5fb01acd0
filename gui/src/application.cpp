// Presence of the GUI application and its thread; the application a console host makes on
// demand.
#include "gui/application.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "gui/host_setup.h"
#include "gui/translations.h"
#include "platform/gui_demand.h"

namespace gui {

bool hasApplication() {
  platform::needGuiApplication();  // a host that makes it on demand makes it now
  return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool userCanAnswer() {
  if (!hasApplication()) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool isGuiThread() {
  return hasApplication() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

namespace {
QApplication *g_hostApplication = nullptr;
}  // namespace

}  // namespace gui

extern "C" GUI_API int YUB_makeHostApplication(const char *programName) {
  if (QCoreApplication::instance() != nullptr) return 0;
  gui::prepareQtHost();
  auto isSet = [](const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  // A display that cannot be reached falls back to offscreen instead of ending the program.
  if (!isSet("QT_QPA_PLATFORM"))
    ::setenv("QT_QPA_PLATFORM",
             isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") ? "xcb;wayland;offscreen" : "offscreen",
             1);
  // Qt keeps argc and argv for the application's life: they live as long as the process.
  static int argc = 1;
  static char name[64] = {};
  static char *argv[] = {name, nullptr};
  std::snprintf(name, sizeof name, "%s", programName != nullptr ? programName : "");
  {
    gui::WindowSystemStart starting(name);
    gui::g_hostApplication = new QApplication(argc, argv);
  }
  gui::installQtTranslations();
  return 1;
}

extern "C" GUI_API void YUB_releaseHostApplication() {
  delete gui::g_hostApplication;
  gui::g_hostApplication = nullptr;
}
