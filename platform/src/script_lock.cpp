// The process's script lock (see script_lock.h).
#include "platform/script_lock.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

thread_local bool tServingLent = false;

// Where the rule was broken, when the program runs under a sanitizer that can say it.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));
[[noreturn]] void abortWith(const char* message) noexcept {
  std::fputs(message, stderr);
  if (&__sanitizer_print_stack_trace != nullptr) __sanitizer_print_stack_trace();
  std::abort();
}

}  // namespace

ScriptLock& ScriptLock::instance() noexcept {
  static ScriptLock& lock = [] () -> ScriptLock& {
    static ScriptLock made;
    // Counted only, unless a debug build is asked to stop at the first such take.
    const char* check = std::getenv("YUB_SCRIPT_LOCK_CHECK");
#ifdef NDEBUG
    (void)check;
    made.unboundedCheck_.store(UnboundedTake::count);
#else
    made.unboundedCheck_.store(check != nullptr && std::strcmp(check, "abort") == 0
                                   ? UnboundedTake::abort
                                   : UnboundedTake::count);
#endif
    return made;
  }();
  return lock;
}

void ScriptLock::setPriorityThread(ThreadTest isPriority, WaitService serve) noexcept {
  isPriority_.store(isPriority);
  serve_.store(serve);
}

bool ScriptLock::isPriority() const noexcept {
  ThreadTest test = isPriority_.load(std::memory_order_relaxed);
  return test != nullptr && test();
}

bool ScriptLock::heldByCaller() const noexcept {
  return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void ScriptLock::lock() noexcept {
  // Only this thread ever stores its own id: when it reads it, it holds the lock.
  if (owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    ++depth_;
    return;
  }
  // The holder of a thread without a stop request of its own could never be asked to hand
  // over: every thread that runs scripts gets one.
  ensureThreadStop();
  checkUnboundedTake();
  acquire(1, Take::first);
  noteHeld(this);
}

void ScriptLock::checkUnboundedTake() noexcept {
  // Work another thread lent the lock to is what that thread waits for: never kept waiting.
  if (tServingLent || !isPriority()) return;
  if (owner_.load(std::memory_order_relaxed) == std::thread::id()) return;
  unboundedTakes_.fetch_add(1);
  if (unboundedCheck_.load() != UnboundedTake::abort) return;
  abortWith("ScriptLock: the GUI thread takes the script lock without a bound while another "
            "thread holds it; its work must use lockWithin, or be kept or parked until the lock "
            "frees\n");
}

bool ScriptLock::lockUnlessStopped() noexcept {
  if (owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    ++depth_;
    return true;
  }
  ensureThreadStop();
  const std::shared_ptr<ThreadStop> stop = currentThreadStop();
  if (!acquire(1, Take::first, stop.get())) return false;
  noteHeld(this);
  return true;
}

bool ScriptLock::lockWithin(std::chrono::milliseconds limit) noexcept {
  if (owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    ++depth_;
    return true;
  }
  ensureThreadStop();
  const std::shared_ptr<ThreadStop> stop = currentThreadStop();
  if (!acquire(1, Take::first, stop.get(), &limit)) return false;
  noteHeld(this);
  return true;
}

void ScriptLock::unlock() noexcept {
  // Only its holder gives a level back: every unlock pairs with a lock of the same thread,
  // and a blocking region or a lend that let it go takes it back before the thread goes on.
  const bool held = owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
  assert(held);
  if (!held) return;
  assert(depth_ >= 1);
  if (depth_ > 1) {
    --depth_;
    return;
  }
  {
    std::lock_guard<std::mutex> hold(guard_);
    releaseLocked();
  }
  noteReleased(this);
}

int ScriptLock::releaseAll() noexcept {
  if (owner_.load(std::memory_order_relaxed) != std::this_thread::get_id()) return 0;
  std::lock_guard<std::mutex> hold(guard_);
  const int depth = depth_;
  releaseLocked();
  return depth;
}

void ScriptLock::retake(int depth) noexcept {
  if (depth <= 0) return;
  if (owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    depth_ += depth;  // taken again inside the region and still held
    return;
  }
  acquire(depth, Take::retake);
}

void ScriptLock::releaseLocked() {
  owner_.store(std::thread::id(), std::memory_order_relaxed);
  depth_ = 0;
  holderStop_.reset();
  yielder_ = waiting_ > 0 ? std::this_thread::get_id() : std::thread::id();
  changed_.notify_all();
}

bool ScriptLock::lendToPriorityThread() noexcept {
  if (owner_.load(std::memory_order_relaxed) != std::this_thread::get_id() || isPriority())
    return false;
  std::lock_guard<std::mutex> hold(guard_);
  if (lent_) return false;
  lent_ = true;
  lentOpen_ = 0;
  lentDepth_ = depth_;
  releaseLocked();
  return true;
}

bool ScriptLock::openLendForWait() noexcept {
  if (!tServingLent || !isPriority()) return false;
  std::lock_guard<std::mutex> hold(guard_);
  if (!lent_) return false;
  ++lentOpen_;
  changed_.notify_all();
  return true;
}

void ScriptLock::closeLendAfterWait() noexcept {
  std::lock_guard<std::mutex> hold(guard_);
  if (lent_ && lentOpen_ > 0) --lentOpen_;
}

void ScriptLock::endLend() noexcept { acquire(0, Take::endLend); }

ScriptLock::ServeLent::ServeLent() noexcept : outer_(tServingLent) { tServingLent = true; }

ScriptLock::ServeLent::~ServeLent() { tServingLent = outer_; }

ScriptLock::ModalLoop::ModalLoop() noexcept {
  ScriptLock& lock = instance();
  if (!tServingLent || !lock.isPriority()) return;
  std::lock_guard<std::mutex> hold(lock.guard_);
  if (!lock.lent_) return;
  ++lock.modalOpen_;
  opened_ = true;
  lock.changed_.notify_all();
}

ScriptLock::ModalLoop::~ModalLoop() {
  if (!opened_) return;
  ScriptLock& lock = instance();
  std::lock_guard<std::mutex> hold(lock.guard_);
  --lock.modalOpen_;  // the lender waits for this work, so its lend is still on
}

bool ScriptLock::acquire(int depth, Take take, const ThreadStop* giveUpOn,
                         const std::chrono::milliseconds* patience) {
  const bool endingLend = take == Take::endLend;
  const std::thread::id me = std::this_thread::get_id();
  const bool priority = isPriority();
  std::unique_lock<std::mutex> hold(guard_);
  ++waiting_;
  if (priority) ++priorityWaiting_;
  // With patience: the time it gives up, put off whenever it ran work handed to it.
  std::chrono::steady_clock::time_point until;
  if (patience != nullptr) until = std::chrono::steady_clock::now() + *patience;
  const auto giveUp = [&] {
    // Out of the queue: a thread that yielded to this one may take it back now.
    --waiting_;
    if (priority) --priorityWaiting_;
    changed_.notify_all();
    return false;
  };
  for (;;) {
    if (giveUpOn != nullptr && giveUpOn->requested()) return giveUp();
    const bool free = owner_.load(std::memory_order_relaxed) == std::thread::id();
    bool mayTake = false;
    if (endingLend || (lent_ && (lentOpen_ > 0 || modalOpen_ > 0)))
      mayTake = true;
    else if (lent_)
      mayTake = priority && tServingLent;  // reserved for the lent work
    else
      mayTake = priority || (priorityWaiting_ == 0 && !(yielder_ == me && waiting_ > 1));
    if (free && mayTake) break;
    if (patience != nullptr && std::chrono::steady_clock::now() >= until) return giveUp();
    if (priority && !tServingLent) {
      // The holder may be waiting for work it handed to this thread: run it meanwhile.
      if (WaitService serve = serve_.load()) {
        hold.unlock();
        const bool ran = serve();
        hold.lock();
        if (ran) {
          // The holder waits for this thread, which is no holder that never hands over.
          if (patience != nullptr) until = std::chrono::steady_clock::now() + *patience;
          continue;
        }
      }
    }
    // A holder lets go at its next quiet instruction boundary or wait; another thread
    // asking is served the same way, at most 50 ms later.
    if (!free && holderStop_) holderStop_->requestYield();
    auto step = std::chrono::steady_clock::now() + std::chrono::milliseconds(priority ? 5 : 50);
    if (patience != nullptr && until < step) step = until;
    changed_.wait_until(hold, step);
  }
  --waiting_;
  if (priority) --priorityWaiting_;
  if (endingLend) {
    assert(lent_);  // endLend follows a lend that succeeded, and only it ends the lend
    lent_ = false;
    lentOpen_ = 0;
    depth = lentDepth_;
    lentDepth_ = 0;
  }
  owner_.store(me, std::memory_order_relaxed);
  depth_ = depth;
  yielder_ = std::thread::id();
  // The priority thread is never asked to hand over.
  holderStop_ = priority ? nullptr : currentThreadStop();
  // A lender taking its lock back (or a thread let in by lent work that waits) may pass
  // the priority thread waiting for it, which only asks the holder it finds holding: a
  // thread whose every statement lends the lock to the GUI thread would otherwise keep
  // it for as long as it runs. It hands over at its next quiet boundary instead.
  if (holderStop_ && priorityWaiting_ > 0) holderStop_->requestYield();
  return true;
}

}  // namespace platform
