/*
 * A recursive lock that the GUI thread always gets first. A waiting worker must wait until no GUI
 * wait is pending, and the thread that just released may not take it back while another thread
 * waits. Each waiter asks the holder to yield through the stop handle recorded when the holder
 * acquired. releaseAll gives up every level and returns the depth, and retake restores that depth.
 */
#include "runner_lock.h"

#include "gui/application.h"

namespace scada {

void RunnerLock::lock() noexcept {
  {
    std::lock_guard<std::mutex> hold(guard_);
    // The owner taking it again only deepens the count.
    if (owner_ == std::this_thread::get_id()) {
      ++depth_;
      return;
    }
  }
  acquire(1);
  platform::noteHeld(this);
}

void RunnerLock::unlock() noexcept {
  std::unique_lock<std::mutex> hold(guard_);
  // An unlock from a thread that does not own the lock is ignored.
  if (owner_ != std::this_thread::get_id() || depth_ == 0) return;
  if (--depth_ > 0) return;
  releaseLocked(hold);
  hold.unlock();
  platform::noteReleased(this);
}

int RunnerLock::releaseAll() noexcept {
  std::unique_lock<std::mutex> hold(guard_);
  if (owner_ != std::this_thread::get_id()) return 0;
  const int depth = depth_;
  releaseLocked(hold);
  return depth;
}

void RunnerLock::retake(int depth) noexcept {
  if (depth > 0) acquire(depth);
}

void RunnerLock::releaseLocked(std::unique_lock<std::mutex>&) {
  owner_ = std::thread::id();
  depth_ = 0;
  holderStop_.reset();
  // The releasing thread is marked while others wait, so it cannot at once retake the lock ahead
  // of them.
  yielder_ = waiting_ > 0 ? std::this_thread::get_id() : std::thread::id();
  changed_.notify_all();
}

void RunnerLock::acquire(int depth) {
  const std::thread::id me = std::this_thread::get_id();
  const bool gui = gui::isGuiThread();
  std::unique_lock<std::mutex> hold(guard_);
  ++waiting_;
  if (gui) ++guiWaiting_;
  for (;;) {
    const bool free = owner_ == std::thread::id();
    const bool mayTake = gui || (guiWaiting_ == 0 && !(yielder_ == me && waiting_ > 1));
    if (free && mayTake) break;
    // A worker holding it lets go at its next instruction boundary or wait; another worker
    // asking is served the same way, at most 50 ms later.
    if (!free && holderStop_) holderStop_->requestYield();
    if (gui)
      changed_.wait(hold);
    else
      changed_.wait_for(hold, std::chrono::milliseconds(50));
  }
  --waiting_;
  if (gui) --guiWaiting_;
  owner_ = me;
  depth_ = depth;
  yielder_ = std::thread::id();
  // The holder's stop handle, which later waiters use to ask it to yield.
  holderStop_ = platform::currentThreadStop();
}

}  // namespace scada
