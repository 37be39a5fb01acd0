// Lock and event objects, their method tables and the two factories.
#include "util/system/sync_objects.h"

#include <mutex>
#include <new>
#include <string>

#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "platform/blocking_region.h"
#include "platform/repeated_lines.h"
#include "platform/thread_stop.h"
#include "util/family.h"
#include "util/handler.h"

namespace util {
namespace {

// How often a waiting thread looks at its stop request.
constexpr auto kStopPoll = std::chrono::milliseconds(50);

// ---- methods --------------------------------------------------------------------------

uint8_t deleteSyncObject(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return static_cast<SyncObject*>(self)->answerDelete(r);
}

uint8_t lockMethod(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  static_cast<RT_Lock*>(self)->lock();
  return 1;
}

uint8_t unlockMethod(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  return static_cast<RT_Lock*>(self)->unlock() ? 1 : 0;
}

uint8_t setEventMethod(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  static_cast<RT_Event*>(self)->set();
  return 1;
}

// No argument waits without limit (-1); the outcome is not reported.
uint8_t waitForEventMethod(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (r->argc > 1 || !objmodel::argsPresent(r)) return 0;
  int32_t millis = -1;
  if (r->argc == 1 && !r->argv[0]->getInt(millis)) return 0;
  static_cast<RT_Event*>(self)->wait(millis);
  return 1;
}

// A class's method table, filled on first use and kept while the library is loaded.
const YUB_Container& lockTable() {
  static constexpr objmodel::NamedHandler kRows[] = {
      {"delete", &deleteSyncObject}, {"lock", &lockMethod}, {"unlock", &unlockMethod}};
  static const objmodel::NameTable table(kRows);
  return *table.get();
}

const YUB_Container& eventTable() {
  static constexpr objmodel::NamedHandler kRows[] = {{"delete", &deleteSyncObject},
                                                      {"setEvent", &setEventMethod},
                                                      {"waitForEvent", &waitForEventMethod}};
  static const objmodel::NameTable table(kRows);
  return *table.get();
}

uint8_t dispatch(YUB_IEntry* self, const YUB_Container& table, const char* complaint,
                 YUB_CallRecord* r) noexcept {
  if (!objmodel::recordIsSound(r)) return 0;
  auto* object = static_cast<SyncObject*>(self);
  if (object->ended()) return object->answerEnded(r);
  if (YUB_Handler handler = table.findMethod(r->name)) return handler(self, r);
  try {
    platform::debugOutputCounted(std::string(complaint) + r->name);
  } catch (...) {
  }
  return 0;
}

// ---- factories ------------------------------------------------------------------------

// Makes the object only when a result is wanted, sets it as the result, then registers it
// in the life-cycle list (count 1: the result's hold). A result that refuses the object
// answers 0 and the object is destroyed unregistered.
template <class Object>
uint8_t makeObject(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  auto* object = new (std::nothrow) Object();
  if (object == nullptr) return 0;
  if (!r->result->setObject(object)) {
    delete object;
    return 0;
  }
  objmodel::sendRuntime_putObjIntoLC(r->result);
  return 1;
}

constexpr Row kRows[] = {
    {"Util::newLock", &makeObject<RT_Lock>},
    {"Util::newEvent", &makeObject<RT_Event>},
};

}  // namespace

// ---- RT_Lock --------------------------------------------------------------------------

uint8_t RT_Lock::entry(YUB_CallRecord* record) noexcept {
  return dispatch(this, lockTable(), "ERR:: RT_Lock::entry(), no find function:", record);
}

bool RT_Lock::lock() noexcept {
  const std::thread::id me = std::this_thread::get_id();
  const auto isFree = [&] { return owner_ == std::thread::id(); };
  {
    std::lock_guard<std::mutex> hold(guard_);
    if (owner_ == me) {
      ++depth_;
      return true;
    }
    if (isFree()) {
      owner_ = me;
      depth_ = 1;
      return true;
    }
  }
  // Waiting lets go of the thread's script lock (taken back after guard_ is given up), and a
  // thread being stopped gives up. The wait check runs without guard_: the slow-script
  // question it may put runs scripts, which may use this lock.
  platform::BlockingRegion region;
  std::unique_lock<std::mutex> hold(guard_);
  while (!freed_.wait_for(hold, kStopPoll, isFree)) {
    hold.unlock();
    const bool stop = platform::stopRequestedInWait();
    hold.lock();
    if (stop) return false;
  }
  owner_ = me;
  depth_ = 1;
  return true;
}

bool RT_Lock::unlock() noexcept {
  std::unique_lock<std::mutex> hold(guard_);
  if (owner_ != std::this_thread::get_id()) return false;
  if (--depth_ == 0) {
    owner_ = std::thread::id();
    hold.unlock();
    freed_.notify_one();
  }
  return true;
}

// ---- RT_Event -------------------------------------------------------------------------

uint8_t RT_Event::entry(YUB_CallRecord* record) noexcept {
  return dispatch(this, eventTable(), "ERR:: RT_Event::entry(), no find function:", record);
}

void RT_Event::set() noexcept {
  {
    std::lock_guard<std::mutex> hold(guard_);
    set_ = true;
  }
  signalled_.notify_one();
}

bool RT_Event::wait(int32_t millis) noexcept {
  // Waiting lets go of the thread's script lock, and a thread being stopped gives up. The wait
  // check runs without guard_ (the slow-script question it may put runs scripts, which may
  // set this event).
  platform::BlockingRegion region;
  std::unique_lock<std::mutex> hold(guard_);
  const auto isSet = [&] { return set_; };
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  for (;;) {
    auto step = std::chrono::steady_clock::now() + kStopPoll;
    if (millis >= 0 && end < step) step = end;
    if (signalled_.wait_until(hold, step, isSet)) break;
    hold.unlock();
    const bool stop = platform::stopRequestedInWait();
    hold.lock();
    if (stop) return false;
    if (set_) break;
    if (millis >= 0 && std::chrono::steady_clock::now() >= end) return false;
  }
  set_ = false;  // auto-reset: this waiter takes the signal
  return true;
}

std::span<const Row> syncObjectRows() { return kRows; }

}  // namespace util
