// The runner running on each thread (see running_script.h).
#include "platform/running_script.h"

#include <utility>

#include "platform/repeated_lines.h"

namespace platform {
namespace {

thread_local void* tRunning = nullptr;

}  // namespace

void* runningScript() noexcept { return tRunning; }

RunningScriptScope::RunningScriptScope(void* runner) noexcept
    : previous_(std::exchange(tRunning, runner)) {}

RunningScriptScope::~RunningScriptScope() {
  const void* ended = std::exchange(tRunning, previous_);
  // The thread's outermost run is over: its counted lines tell their counts.
  if (previous_ == nullptr && ended != nullptr) endRepeatedLinesRun();
}

}  // namespace platform
