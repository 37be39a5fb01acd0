// The calling thread's stop request, kept once per process in this library.
#include "platform/thread_stop.h"

#include <utility>

#include "platform/blocking_region.h"

namespace platform {
namespace {

thread_local std::shared_ptr<ThreadStop> tCurrent;
thread_local const std::atomic<uint32_t>* tFlags = nullptr;

const std::atomic<uint32_t> kNeverSet{0};

}  // namespace

ThreadStopScope::ThreadStopScope(std::shared_ptr<ThreadStop> stop) noexcept
    : previous_(std::exchange(tCurrent, std::move(stop))) {
  tFlags = tCurrent ? &tCurrent->flags() : nullptr;
}

ThreadStopScope::~ThreadStopScope() {
  tCurrent = std::move(previous_);
  tFlags = tCurrent ? &tCurrent->flags() : nullptr;
}

std::shared_ptr<ThreadStop> currentThreadStop() noexcept { return tCurrent; }

void ensureThreadStop() noexcept {
  if (tCurrent) return;
  try {
    tCurrent = std::make_shared<ThreadStop>();
    tFlags = &tCurrent->flags();
  } catch (...) {
    // Without memory the thread simply cannot be asked to hand over.
  }
}

bool stopRequested() noexcept { return tCurrent && tCurrent->requested(); }

const std::atomic<uint32_t>* currentThreadFlags() noexcept {
  return tFlags != nullptr ? tFlags : &kNeverSet;
}

bool atCheckPoint() noexcept {
  if (!tCurrent) return false;
  if (tCurrent->takeYield()) yieldHeldLocks();
  return tCurrent->requested();
}

}  // namespace platform
