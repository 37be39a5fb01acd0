// A web view printed by the engine: its print is asynchronous, so a local event loop waits
// for its report, as a caller painting into a print preview needs the pages at once.
#include "gui/web_print.h"

#include <QEventLoop>
#include <QPrinter>
#include <QWebEngineView>
#include <QWidget>

#include "gui/qt_window.h"

namespace gui {

bool printWebView(int32_t webViewWindow, QPrinter& printer) {
  QWidget* host = qtWidget(webViewWindow);
  if (host == nullptr) return false;
  auto* view = qobject_cast<QWebEngineView*>(host);
  if (view == nullptr) view = host->findChild<QWebEngineView*>();
  if (view == nullptr || view->url().isEmpty()) return false;
  QEventLoop wait;
  bool ok = false;
  QObject::connect(view, &QWebEngineView::printFinished, &wait, [&](bool success) {
    ok = success;
    wait.quit();
  });
  view->print(&printer);
  wait.exec();
  return ok;
}

}  // namespace gui
