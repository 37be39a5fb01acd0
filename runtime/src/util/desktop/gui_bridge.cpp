// The GUI bridge on the shared GUI layer yubGui: its GUI-thread work (which gives up when
// the calling thread's stop request is set) and its message posting.
#include "util/desktop/gui_bridge.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include "gui/gui_thread.h"
#include "gui/window.h"
#include "platform/gui_demand.h"
#include "platform/handles.h"

namespace util::guibridge {

bool guiApplicationExists() noexcept {
  platform::needGuiApplication();  // a host that makes it on demand makes it now
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool widgetApplicationExists() noexcept {
  platform::needGuiApplication();
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool runOnGuiThread(const std::function<void()>& work) noexcept {
  return ::gui::runOnGuiThread(work) == ::gui::GuiRun::Done;
}

QWidget* windowOf(int32_t window) noexcept {
  // Window handles register the window's QWidget.
  return static_cast<QWidget*>(platform::resolveHandle(window, platform::HandleKind::Window));
}

void postWindowMessage(int32_t window, uint32_t message, uint64_t wParam,
                       int64_t lParam) noexcept {
  ::gui::postWindowMessage(window, message, wParam, lParam);
}

}  // namespace util::guibridge
