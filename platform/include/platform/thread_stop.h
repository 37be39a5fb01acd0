// Per-thread stop requests. A thread's owner holds a ThreadStop and sets it when the thread
// must end (a page load stopping its worker threads); the thread installs it for as long as
// it runs, and every wait it makes on another thread's behalf (GUI-thread work, sleeps, lock
// and event waits) gives up once it is set. No thread is ever killed: stopping is always
// cooperative. The script interpreter reads the calling thread's flags at every instruction
// boundary, so a stop ends only that thread's script frames, never another thread's frames
// on the same runner.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/export.h"

namespace platform {

// One stop request; shared between the thread's owner and the thread. Besides the stop it
// carries a yield request: another thread wants a lock this thread holds, and the thread
// lets its locks go for a moment at its next check point (see blocking_region.h); and an
// ask request: the GUI thread's script has held it too long, and the interpreter asks the
// user what to do at its next instruction boundary (see script_watch.h).
class PLATFORM_API ThreadStop {
public:
  enum : uint32_t { kStop = 1u, kYield = 2u, kAsk = 4u };
  void request() noexcept { flags_.fetch_or(kStop, std::memory_order_release); }
  // Takes a stop back: the run it ended is over and the thread goes on (the GUI thread
  // after the user stopped one of its scripts).
  void withdraw() noexcept { flags_.fetch_and(~uint32_t{kStop}, std::memory_order_acq_rel); }
  void requestAsk() noexcept { flags_.fetch_or(kAsk, std::memory_order_release); }
  // Clears a pending ask request; true when there was one.
  bool takeAsk() noexcept {
    return (flags_.fetch_and(~uint32_t{kAsk}, std::memory_order_acq_rel) & kAsk) != 0;
  }
  bool requested() const noexcept {
    return (flags_.load(std::memory_order_acquire) & kStop) != 0;
  }
  void requestYield() noexcept { flags_.fetch_or(kYield, std::memory_order_release); }
  // Clears a pending yield request; true when there was one.
  bool takeYield() noexcept {
    return (flags_.fetch_and(~uint32_t{kYield}, std::memory_order_acq_rel) & kYield) != 0;
  }
  // Non-zero while a stop or a yield is pending: what a hot loop reads.
  const std::atomic<uint32_t>& flags() const noexcept { return flags_; }

private:
  std::atomic<uint32_t> flags_{0};
};

// Installs `stop` as the calling thread's stop request while the scope lives and puts back
// the one installed before (scopes nest).
class PLATFORM_API ThreadStopScope {
public:
  explicit ThreadStopScope(std::shared_ptr<ThreadStop> stop) noexcept;
  ~ThreadStopScope();
  ThreadStopScope(const ThreadStopScope&) = delete;
  ThreadStopScope& operator=(const ThreadStopScope&) = delete;

private:
  std::shared_ptr<ThreadStop> previous_;
};

// The calling thread's stop request; null when none is installed.
PLATFORM_API std::shared_ptr<ThreadStop> currentThreadStop() noexcept;

// Installs a stop request for the rest of the calling thread's life when none is installed
// (a thread that takes the script lock can then be asked to hand it over).
PLATFORM_API void ensureThreadStop() noexcept;

// True when the calling thread has a stop request and it is set.
PLATFORM_API bool stopRequested() noexcept;

// The check a native wait makes at each of its slices (a sleep's, a lock or event wait's, a
// wait for a program), with no lock of its own held: a pending ask request is served first
// by the asker the running script installed (script_watch.h), the question open meanwhile;
// then answers whether the wait must give up (the thread's stop request is set: its owner
// stops it, or the user chose Stop). Without an asker the ask request is left for the
// interpreter's next boundary.
PLATFORM_API bool stopRequestedInWait() noexcept;

// The flags of the calling thread's stop request, or of a request that is never set when
// none is installed. Valid while the installing scope lives: a loop reads it once on entry
// and then loads it cheaply at every step.
PLATFORM_API const std::atomic<uint32_t>* currentThreadFlags() noexcept;

// The check point of a long computation (the interpreter's instruction boundary): serves a
// pending yield request (the thread's held locks let go and taken back, see
// blocking_region.h), then answers whether the thread must stop.
PLATFORM_API bool atCheckPoint() noexcept;

}  // namespace platform
