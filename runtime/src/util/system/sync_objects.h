// The lock and event objects scripts on several threads coordinate through: script
// objects answering their methods by name, made by "Util::newLock" and "Util::newEvent",
// registered in the life-cycle list and ended by their "delete" method.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"

namespace util {

// What both objects share: the shared end (objmodel::ScriptObject); nothing is held
// between calls, and destroying runs the deleting destructor through this base.
class SyncObject : public objmodel::ScriptObject {
public:
  virtual ~SyncObject() = default;
  void destroy() noexcept override { delete this; }

private:
  void endContent() noexcept override {}
};

// RT_Lock: a lock the same thread may take again (each "lock" needs its own "unlock").
// Methods: "delete", "lock", "unlock" (none takes an argument or writes a result).
class RT_Lock final : public SyncObject {
public:
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // Waits while another thread holds the lock (letting go of the thread's script lock
  // meanwhile); false, not taken, when the thread's stop request is set while it waits.
  bool lock() noexcept;
  // False, and nothing changes, when the calling thread does not hold the lock.
  bool unlock() noexcept;

private:
  std::mutex guard_;
  std::condition_variable freed_;
  std::thread::id owner_;  // default id: nobody holds it
  uint32_t depth_ = 0;
};

// RT_Event: an auto-reset event, initially not signalled. Methods: "delete", "setEvent",
// "waitForEvent" (0 arguments, or 1: milliseconds; none writes a result).
class RT_Event final : public SyncObject {
public:
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // Signals: one waiting thread is released, or the next wait returns at once; the event
  // does not count (two signals before a wait release one wait).
  void set() noexcept;
  // Waits until signalled (taking the signal) or until the time has passed; a negative
  // time waits without limit. True when the signal was taken. The wait lets go of the
  // thread's script lock and ends, false, once the thread's stop request is set.
  bool wait(int32_t millis) noexcept;

private:
  std::mutex guard_;
  std::condition_variable signalled_;
  bool set_ = false;
};

}  // namespace util
