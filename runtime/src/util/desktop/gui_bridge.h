// Where the utility services meet the GUI layer: whether this process has a GUI application, running
// GUI work on the GUI thread, and posting Windows-style messages to a window handle.
// Nothing here creates an application itself: a console host has none until something
// first needs it (platform/gui_demand.h), and then its own maker makes it.
#pragma once
#include <cstdint>
#include <functional>

class QWidget;

namespace util::guibridge {

// True when a QGuiApplication (or QApplication) exists: cursors need it.
bool guiApplicationExists() noexcept;
// True when a QApplication exists: dialogs and message boxes need widgets.
bool widgetApplicationExists() noexcept;

// Runs work on the GUI application's thread and waits for it (at once when called there),
// through the GUI layer yubGui. False, work not run, when there is no GUI application, when
// work threw, or when the calling thread's stop request ended the wait.
bool runOnGuiThread(const std::function<void()>& work) noexcept;

// The widget registered as window handle `window`; null for 0, a stale or forged id.
// Call on the GUI thread only (a window dies there).
QWidget* windowOf(int32_t window) noexcept;

// Posts a message to the window registered as `window`, delivered later on the GUI thread
// by calling the window's invokable method
//   onWindowMessage(uint message, qulonglong wParam, qlonglong lParam)
// when it has one. The handle is resolved at delivery, so a window closed meanwhile gets
// nothing. Does nothing without an application or for handle 0. Safe from any thread.
void postWindowMessage(int32_t window, uint32_t message, uint64_t wParam, int64_t lParam) noexcept;

}  // namespace util::guibridge
