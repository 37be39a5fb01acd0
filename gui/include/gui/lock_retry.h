// Work of the GUI thread that needs the script lock and may not wait for it without bound:
// a page window's end (its release, its memory), or the browser letting go of a page's
// values, while another thread keeps the lock, say a worker of another page in a long native
// filter. The GUI thread goes on at once (the tab goes, the browser paints on) and the work
// runs later, under the lock, as soon as it can be had: a timer of the GUI thread tries it
// often with a short patience.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "gui/export.h"

namespace gui {

// How often the parked work tries the lock, and how long each try waits: the GUI thread
// spends at most a tenth of its time on it while a holder never hands over, and a holder
// that does hands over within the patience.
constexpr std::chrono::milliseconds kRetryEvery{100};
constexpr std::chrono::milliseconds kRetryPatience{10};
// How long the application's end still tries what is parked (the workers were asked to stop).
constexpr std::chrono::milliseconds kEndPatience{3000};

// Runs `work` on the GUI thread holding the script lock, in the order the works were given,
// once the lock can be had. `owner` names what the work is for: cancelRetries(owner) drops
// its works (the owner went another way). GUI thread only.
GUI_API void retryUnderLock(const void* owner, std::function<void()> work);
// Runs `work` holding the script lock now when nothing is parked and the lock comes within
// kRetryPatience (or the caller holds it), else parks it as retryUnderLock does. Once the
// main loop is over nothing would retry: the work then waits for the lock (every worker was
// asked to stop by then). GUI thread only.
GUI_API void runUnderLock(const void* owner, std::function<void()> work);
GUI_API void cancelRetries(const void* owner) noexcept;
// Lets go of a script value (moved from `value`, which is left empty) under the lock, at
// once or once it frees, as runUnderLock runs work: its count and what its end frees are
// shared with the workers. Value is the object model's value type (clear() lets go).
template <class Value>
void releaseUnderLock(Value& value) {
  runUnderLock(nullptr, [held = std::make_shared<Value>(std::move(value))] { held->clear(); });
}
// Works still waiting for the lock.
GUI_API std::size_t pendingRetries() noexcept;
// Tries the waiting works now (what the timer does); true when none is left.
GUI_API bool retryNow();

}  // namespace gui
