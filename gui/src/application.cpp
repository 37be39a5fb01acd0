// Presence of the GUI application and its thread.
#include "gui/application.h"

#include <QApplication>
#include <QThread>

namespace gui {

bool hasApplication() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

bool userCanAnswer() {
  if (!hasApplication()) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool isGuiThread() {
  return hasApplication() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace gui
