// The runner running on each thread (see running_script.h).
#include "platform/running_script.h"

#include <utility>

namespace platform {
namespace {

thread_local void* tRunning = nullptr;

}  // namespace

void* runningScript() noexcept { return tRunning; }

RunningScriptScope::RunningScriptScope(void* runner) noexcept
    : previous_(std::exchange(tRunning, runner)) {}

RunningScriptScope::~RunningScriptScope() { tRunning = previous_; }

}  // namespace platform
