// The GUI bridge on the shared GUI layer yubGui: its GUI-thread work (which gives up when
// the calling thread's stop request is set) and its message posting.
#include "util/desktop/gui_bridge.h"

#include "gui/gui_thread.h"
#include "gui/window.h"

namespace util::guibridge {

bool runOnGuiThread(const std::function<void()>& work) noexcept {
  return ::gui::runOnGuiThread(work) == ::gui::GuiRun::Done;
}

void postWindowMessage(int32_t window, uint32_t message, uint64_t wParam,
                       int64_t lParam) noexcept {
  ::gui::postWindowMessage(window, message, wParam, lParam);
}

}  // namespace util::guibridge
