// Per-thread stop requests. A thread's owner holds a ThreadStop and sets it when the thread
// must end (a page load stopping its worker threads); the thread installs it for as long as
// it runs, and every wait it makes on another thread's behalf (GUI-thread work) gives up
// once it is set. No thread is ever killed: stopping is always cooperative.
#pragma once
#include <atomic>
#include <memory>

#include "platform/export.h"

namespace platform {

// One stop request; shared between the thread's owner and the thread.
class PLATFORM_API ThreadStop {
public:
  void request() noexcept { requested_.store(true, std::memory_order_release); }
  bool requested() const noexcept { return requested_.load(std::memory_order_acquire); }

private:
  std::atomic<bool> requested_{false};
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

// True when the calling thread has a stop request and it is set.
PLATFORM_API bool stopRequested() noexcept;

}  // namespace platform
