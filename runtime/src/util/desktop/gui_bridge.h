// Where the utility services meet the GUI layer: running GUI work on the GUI thread, and posting
// Windows-style messages to a window handle.
// Nothing here creates an application itself: a console host has none until something
// first needs it (platform/gui_demand.h), and then its own maker makes it.
#pragma once
#include <cstdint>
#include <functional>

namespace util::guibridge {

// Runs work on the GUI application's thread and waits for it (at once when called there),
// through the GUI layer yubGui. False, work not run, when there is no GUI application, when
// work threw, or when the calling thread's stop request ended the wait.
bool runOnGuiThread(const std::function<void()>& work) noexcept;

// Posts a message to the window registered as `window`, delivered later on the GUI thread
// by calling the window's invokable method
//   onWindowMessage(uint message, qulonglong wParam, qlonglong lParam)
// when it has one. The handle is resolved at delivery, so a window closed meanwhile gets
// nothing. Does nothing without an application or for handle 0. Safe from any thread.
void postWindowMessage(int32_t window, uint32_t message, uint64_t wParam, int64_t lParam) noexcept;

}  // namespace util::guibridge
