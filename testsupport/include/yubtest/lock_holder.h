// Another thread that keeps the script lock as a page's worker in long native work does: it
// never hands it over. For tests that the GUI thread's work is kept, never waited for, while
// a worker keeps the lock, and done once it frees.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/script_lock.h"

namespace yubtest {

class LockHolder {
public:
  // Returns once the thread holds the lock. The thread lets go when told, or at the latest
  // after `bound`, so a GUI thread that waits for it makes the test fail instead of hanging.
  explicit LockHolder(std::chrono::seconds bound = std::chrono::seconds(30))
      : takesBefore_(platform::ScriptLock::instance().unboundedTakes()),
        thread_([this, bound] {
          platform::ScriptLock::Hold hold;
          std::unique_lock<std::mutex> lock(guard_);
          holding_ = true;
          changed_.notify_all();
          changed_.wait_for(lock, bound, [this] { return letGo_; });
        }) {
    std::unique_lock<std::mutex> lock(guard_);
    changed_.wait(lock, [this] { return holding_; });
  }
  ~LockHolder() { letGo(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Lets go of the lock; returns once the thread has ended.
  void letGo() {
    {
      std::lock_guard<std::mutex> lock(guard_);
      letGo_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  // Whether the GUI thread took the lock without a bound (waited for this thread) since the
  // holder began.
  bool guiThreadWaited() const {
    return platform::ScriptLock::instance().unboundedTakes() != takesBefore_;
  }

private:
  std::mutex guard_;
  std::condition_variable changed_;
  bool holding_ = false;
  bool letGo_ = false;
  std::uint64_t takesBefore_;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace yubtest
