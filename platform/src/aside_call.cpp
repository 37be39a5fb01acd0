// Running a library call on a thread of its own while the caller waits with stop checks.
#include "platform/aside_call.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/thread_stop.h"

namespace platform {
namespace {

// How often the waiting thread looks at its stop request: often enough that a worker whose
// thread is cancelled ends well within the grace its owner gives it.
constexpr auto kLookEvery = std::chrono::milliseconds(20);

struct Call {
  std::mutex guard;
  std::condition_variable ended;
  bool done = false;
  std::function<void()> work;
};

}  // namespace

AsideEnd runAside(std::function<void()> work, const std::function<void()>& cancel,
                  const std::atomic<bool>* stop, bool& stopped,
                  std::chrono::milliseconds grace) noexcept {
  stopped = false;
  std::shared_ptr<Call> call;
  try {
    call = std::make_shared<Call>();
    call->work = std::move(work);
    std::thread([call] {
      try {
        call->work();
      } catch (...) {
        // The work reports its own failures; nothing may leave the thread.
      }
      std::lock_guard<std::mutex> hold(call->guard);
      call->done = true;
      call->ended.notify_all();
    }).detach();
  } catch (...) {
    // Without a thread the call runs here, unwatched, as it did before.
    if (call && call->work) {
      try {
        call->work();
      } catch (...) {
      }
    }
    return AsideEnd::Done;
  }
  std::chrono::steady_clock::time_point giveUpAt{};
  std::unique_lock<std::mutex> hold(call->guard);
  for (;;) {
    if (call->ended.wait_for(hold, kLookEvery, [&] { return call->done; })) return AsideEnd::Done;
    if (stopped) {
      if (std::chrono::steady_clock::now() >= giveUpAt) return AsideEnd::Abandoned;
      // Again at every slice: a cancel that came just before the call reached the library
      // finds nothing to cancel.
      hold.unlock();
      if (cancel) cancel();
      hold.lock();
      continue;
    }
    // The check runs without the guard: the question it may put runs scripts meanwhile.
    hold.unlock();
    const bool stopNow = (stop != nullptr && stop->load(std::memory_order_acquire)) ||
                          stopRequestedInWait();
    if (stopNow) {
      stopped = true;
      if (cancel) cancel();
      giveUpAt = std::chrono::steady_clock::now() + grace;
    }
    hold.lock();
    if (stopNow && grace <= std::chrono::milliseconds::zero())
      return call->done ? AsideEnd::Done : AsideEnd::Abandoned;
  }
}

}  // namespace platform
