// The kernel's life-cycle calls, recorded once per process.
#include "platform/life_cycle.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace platform {
namespace {
std::atomic<const LifeCycleCalls*> g_calls{nullptr};

struct EndSteps {
  std::mutex guard;
  std::vector<RuntimeEndStep> steps;
};

EndSteps& endSteps() {
  static EndSteps steps;
  return steps;
}
}  // namespace

void addRuntimeEndStep(RuntimeEndStep step) noexcept {
  if (step == nullptr) return;
  EndSteps& all = endSteps();
  std::lock_guard<std::mutex> hold(all.guard);
  try {
    all.steps.push_back(step);
  } catch (...) {
    // No room: the step is left out, and the objects' own ends do its work one by one.
  }
}

void removeRuntimeEndStep(RuntimeEndStep step) noexcept {
  EndSteps& all = endSteps();
  std::lock_guard<std::mutex> hold(all.guard);
  auto at = std::find(all.steps.begin(), all.steps.end(), step);
  if (at != all.steps.end()) all.steps.erase(at);
}

void runRuntimeEndSteps() noexcept {
  std::vector<RuntimeEndStep> steps;
  {
    EndSteps& all = endSteps();
    std::lock_guard<std::mutex> hold(all.guard);
    try {
      steps = all.steps;
    } catch (...) {
      return;
    }
  }
  // Outside the guard: a step may wait, and what it serves meanwhile may add or remove one.
  for (RuntimeEndStep step : steps) step();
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
