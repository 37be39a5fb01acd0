// The Qt side of the GUI bridge.
#include "util/desktop/gui_bridge.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

#include "platform/handles.h"

namespace util::gui {

bool guiApplicationExists() noexcept {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool widgetApplicationExists() noexcept {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool runOnGuiThread(const std::function<void()>& work) noexcept {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  bool done = false;
  auto guarded = [&]() {
    try {
      work();
      done = true;
    } catch (...) {
    }
  };
  if (QThread::currentThread() == app->thread()) {
    guarded();
    return done;
  }
  if (!QMetaObject::invokeMethod(app, guarded, Qt::BlockingQueuedConnection)) return false;
  return done;
}

QWidget* windowOf(int32_t window) noexcept {
  // Window handles register the window's QWidget.
  return static_cast<QWidget*>(platform::resolveHandle(window, platform::HandleKind::Window));
}

void postWindowMessage(int32_t window, uint32_t message, uint64_t wParam,
                       int64_t lParam) noexcept {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || window == 0) return;
  QMetaObject::invokeMethod(
      app,
      [=]() {
        QWidget* target = windowOf(window);
        if (target == nullptr) return;
        static const QByteArray signature =
            QMetaObject::normalizedSignature("onWindowMessage(uint,qulonglong,qlonglong)");
        const QMetaObject* meta = target->metaObject();
        int index = meta->indexOfMethod(signature.constData());
        if (index < 0) return;
        meta->method(index).invoke(target, Qt::DirectConnection, Q_ARG(uint, message),
                                   Q_ARG(qulonglong, wParam), Q_ARG(qlonglong, lParam));
      },
      Qt::QueuedConnection);
}

}  // namespace util::gui
