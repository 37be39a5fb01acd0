// A web view printed by the engine: its print is asynchronous, so a local event loop waits
// for its report, as a caller painting into a print preview needs the pages at once.
#include <QEventLoop>
#include <QPrinter>
#include <QWebEngineView>
#include <QWidget>

#include "gui/qt_window.h"
#include "platform/script_lock.h"

namespace gui {

namespace {
constexpr int kWebPrintDpi = 300;
}  // namespace

bool printQtWebView(int32_t webViewWindow, QPrinter& printer);

bool printQtWebView(int32_t webViewWindow, QPrinter& printer) {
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
  // The engine paints every page as a picture at the printer's resolution: a printer set up
  // for 1200 dots an inch would take seconds a page for no visible gain, so it draws at 300.
  const int resolution = printer.resolution();
  if (resolution > kWebPrintDpi) printer.setResolution(kWebPrintDpi);
  view->print(&printer);
  {
    platform::ScriptLock::ModalLoop loop;  // other threads' scripts go on meanwhile
    wait.exec();
  }
  if (printer.resolution() != resolution) printer.setResolution(resolution);
  return ok;
}

}  // namespace gui

// What gui::printWebView of the window layer calls in this library once it is loaded.
extern "C" GUI_API bool YUB_printQtWebView(int32_t webViewWindow, QPrinter* printer) {
  return printer != nullptr && gui::printQtWebView(webViewWindow, *printer);
}
