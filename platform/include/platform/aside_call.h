// Library calls that cannot look at a stop request themselves (a resolver's lookup, an ODBC
// driver's execute, fetch or connect) run on a thread of their own while the calling thread
// waits for them as every native wait does: in slices, each ending with the wait check
// (platform::stopRequestedInWait; on the GUI thread the slow-script question is put from
// there). A stop (the thread's stop request, the user's Stop, or the caller's own flag)
// cancels the call; a call that does not end within the caller's grace after its cancel is
// left to finish on its thread, and the caller goes on without it.
//
// The other shape of long native work, work the caller cuts into chunks of its own on the
// calling thread, is platform/long_work.h.
#pragma once
#include <atomic>
#include <chrono>
#include <functional>

#include "platform/export.h"

namespace platform {

enum class AsideEnd {
  Done,       // the call returned (possibly after a cancel)
  Abandoned,  // stopped, and it did not return within the grace: it finishes on its own
};

// How long a cancelled call is waited for, by default, before it is left behind.
inline constexpr std::chrono::milliseconds kCancelGrace{2000};

// Runs work on its own thread (on the calling thread when no thread can be made) and waits
// for it. On a stop, cancel (may be empty) is called from the waiting thread, and again at
// every slice while the work is waited for, up to grace (0: the caller goes on at once).
// `stop`, when given, is a further stop flag read at every slice. `stopped` tells whether a
// stop was seen. Whatever work touches must stay valid until it returns, also after
// Abandoned: it holds its state by shared pointers.
PLATFORM_API AsideEnd runAside(std::function<void()> work, const std::function<void()>& cancel,
                               const std::atomic<bool>* stop, bool& stopped,
                               std::chrono::milliseconds grace = kCancelGrace) noexcept;

}  // namespace platform
