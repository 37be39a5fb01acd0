// The calling thread's stop request, kept once per process in this library.
#include "platform/thread_stop.h"

#include <utility>

namespace platform {
namespace {

thread_local std::shared_ptr<ThreadStop> tCurrent;

}  // namespace

ThreadStopScope::ThreadStopScope(std::shared_ptr<ThreadStop> stop) noexcept
    : previous_(std::exchange(tCurrent, std::move(stop))) {}

ThreadStopScope::~ThreadStopScope() { tCurrent = std::move(previous_); }

std::shared_ptr<ThreadStop> currentThreadStop() noexcept { return tCurrent; }

bool stopRequested() noexcept { return tCurrent && tCurrent->requested(); }

}  // namespace platform
