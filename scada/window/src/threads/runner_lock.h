// The page's runner lock: one page runner and context are used by one thread at a time.
// Recursive (modal dialogs and menus nest event loops on the GUI thread) and fair: the GUI
// thread asking for it asks the holder to yield (its ThreadStop's yield request, served at
// the worker's next instruction boundary or wait), and a thread that lets it go while
// others wait does not take it back before one of them had it. Every wait of a holder (a
// sleep, a stop poll, a wait for the GUI thread) lets it go completely
// (platform::BlockingRegion).
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/blocking_region.h"
#include "platform/thread_stop.h"

namespace scada {

class RunnerLock final : public platform::ReleasableLock {
public:
  void lock() noexcept;
  void unlock() noexcept;
  int releaseAll() noexcept override;
  void retake(int depth) noexcept override;

  // Holds the lock for a scope; the lock object stays alive while held.
  class Hold {
  public:
    explicit Hold(std::shared_ptr<RunnerLock> lock) : lock_(std::move(lock)) { lock_->lock(); }
    ~Hold() { lock_->unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    std::shared_ptr<RunnerLock> lock_;
  };

private:
  void acquire(int depth);
  void releaseLocked(std::unique_lock<std::mutex>& hold);

  std::mutex guard_;
  std::condition_variable changed_;
  std::thread::id owner_;
  int depth_ = 0;
  int waiting_ = 0;          // threads waiting for it
  int guiWaiting_ = 0;       // of them, the GUI thread (served first)
  std::thread::id yielder_;  // let it go while others waited: waits until one had it
  std::shared_ptr<platform::ThreadStop> holderStop_;
};

}  // namespace scada
