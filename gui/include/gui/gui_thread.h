// Running work on the GUI thread. Widgets are touched there only; any other thread (a page's
// worker threads, the media module's callbacks) hands its GUI work over with runOnGuiThread
// and waits, or posts it with postToGuiThread and goes on.
#pragma once
#include <functional>

#include "gui/export.h"

namespace gui {

// How a runOnGuiThread call ended.
enum class GuiRun {
  Done,           // the work ran to its end
  NoApplication,  // no GUI application (a console program), or it went away: not run
  Stopped,        // the caller's stop request was set before the work started: not run
  Failed,         // the work threw; the exception does not leave this call
};

// Runs `work` on the GUI thread and waits for it; runs it directly when called there.
// The waiting thread wakes at least every 50 ms to look at its stop request
// (platform::stopRequested): once set, work that has not started is dropped and the call
// answers Stopped, so a thread being stopped never deadlocks with a GUI thread waiting for
// it. Work that has started is always waited for (it may use the caller's locals). The wait
// is a blocking region (platform/blocking_region.h): the caller's page lock is let go.
GUI_API GuiRun runOnGuiThread(const std::function<void()>& work) noexcept;

// The gate of a script-visible face over widgets: as runOnGuiThread, but without a GUI
// application the work runs directly on the calling thread (there are no widgets to keep on
// one thread), so a face answers the same in a console program.
GUI_API GuiRun runWhereWidgetsLive(const std::function<void()>& work) noexcept;

// Queues `work` to run on the GUI thread after the current call returns to the event loop
// (also when called on the GUI thread). False, work dropped, without a GUI application.
// Work still queued when the application ends is dropped.
GUI_API bool postToGuiThread(std::function<void()> work) noexcept;

}  // namespace gui
