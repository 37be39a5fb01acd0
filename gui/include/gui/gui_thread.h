// Running work on the GUI thread. Widgets are touched there only; any other thread (a page's
// worker threads, the media module's callbacks) hands its GUI work over with runOnGuiThread
// and waits, or posts it with postToGuiThread and goes on.
#pragma once
#include <chrono>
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
// it. Work that has started is always waited for (it may use the caller's locals). A caller
// holding the script lock lends it to the work (platform/script_lock.h): no other thread
// runs scripts until the work is done. Any other wait is a blocking region
// (platform/blocking_region.h).
GUI_API GuiRun runOnGuiThread(const std::function<void()>& work) noexcept;

// On the GUI thread: runs the calls other threads handed over and wait for (true when it
// ran any). Elsewhere nothing. Waits of the GUI thread for other threads call it, so that a
// thread waiting for the GUI thread never waits on a waiting GUI thread.
GUI_API bool serveHandedCalls() noexcept;
// Waits for the duration; on the GUI thread it runs handed-over calls meanwhile, as they
// arrive.
GUI_API void waitServingHandedCalls(std::chrono::milliseconds duration) noexcept;

// How many handed-over calls the calling thread is running, one inside another: 0 in the
// event loop's own work and on other threads, one more inside each handed call the GUI thread
// runs (from the event loop or from a wait). GUI-thread work that waits notes the depth it
// began at: what later runs deeper was handed over by another thread while it waited.
GUI_API int handedCallDepth() noexcept;

// The gate of a script-visible face over widgets: as runOnGuiThread, but without a GUI
// application the work runs directly on the calling thread (there are no widgets to keep on
// one thread), so a face answers the same in a console program.
GUI_API GuiRun runWhereWidgetsLive(const std::function<void()>& work) noexcept;

// Queues `work` to run on the GUI thread after the current call returns to the event loop
// (also when called on the GUI thread). False, work dropped, without a GUI application.
// Work still queued when the application ends is dropped.
GUI_API bool postToGuiThread(std::function<void()> work) noexcept;

// Posts a plain function of a library that may be unloaded before the queue is drained (a
// module): the queue holds only this library's code, and the function is run from it on
// the GUI thread unless cancelled first. Posted again while still queued, it runs once.
// A module cancels its functions before it goes, so nothing of its code is left queued.
GUI_API bool postFunctionToGuiThread(void (*function)()) noexcept;
GUI_API void cancelPostedFunction(void (*function)()) noexcept;

}  // namespace gui
