// The kernel's life-cycle calls, recorded once per process.
#include "platform/life_cycle.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<const LifeCycleCalls*> g_calls{nullptr};
}

void recordLifeCycleCalls(const LifeCycleCalls* calls) noexcept {
  g_calls.store(calls, std::memory_order_release);
}

void forgetLifeCycleCalls(const LifeCycleCalls* calls) noexcept {
  const LifeCycleCalls* expected = calls;
  g_calls.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

const LifeCycleCalls* lifeCycleCalls() noexcept { return g_calls.load(std::memory_order_acquire); }

}  // namespace platform
