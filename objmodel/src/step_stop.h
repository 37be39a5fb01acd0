// The stop check of long work on script values: a sort of a container, a deep copy. Their
// work grows with the container (n log n comparisons, one step per element copied), so every
// kStepsPerCheck steps they check, as a native wait does at its slices, whether the thread must
// stop (platform::stopRequestedInWait, which also serves the slow-script question on the GUI
// thread; the page's events wait while it is open, see script_watch.h).
//
// Unlike long work on files (platform/long_work.h), the script lock is never let go or handed
// over between steps: another thread given it could change the container half-way. The work
// runs on a copy (an order of its own, a copy built apart) and a stop ends it as a failure
// with the container as it was.
#pragma once
#include <cstdint>

#include "platform/thread_stop.h"

namespace objmodel {

class StepStop {
public:
  // About a millisecond of comparisons or element copies: the checks cost nothing beside them.
  static constexpr uint32_t kStepsPerCheck = 16384;

  // Counts one step; true, for good, once a check found that the thread must stop.
  bool stop() noexcept {
    if (stopped_) return true;
    if (++steps_ < kStepsPerCheck) return false;
    steps_ = 0;
    stopped_ = platform::stopRequestedInWait();
    return stopped_;
  }

private:
  uint32_t steps_ = 0;
  bool stopped_ = false;
};

// Thrown from a comparison to end a sort that was stopped (a sort has no other way out).
struct SortStopped {};

}  // namespace objmodel
