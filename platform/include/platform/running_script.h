// The script runner whose code runs on the calling thread. A module that makes something for
// a script and ties it to that script's page asks here (a media player stops when the runner
// of the page that made it goes). The script engine marks every call into a runner with a
// RunningScriptScope; scopes nest, so a runner called from another runner's script is the
// running one until it returns, and the outer one is back afterwards. The end of a thread's
// outermost scope ends its run (the counted debugger lines of repeated_lines.h report there).
#pragma once
#include "platform/export.h"

namespace platform {

// The entry object of the runner (as values hold it) whose code runs on the calling thread;
// null when no script runs there.
PLATFORM_API void* runningScript() noexcept;

class PLATFORM_API RunningScriptScope {
public:
  explicit RunningScriptScope(void* runner) noexcept;
  ~RunningScriptScope();
  RunningScriptScope(const RunningScriptScope&) = delete;
  RunningScriptScope& operator=(const RunningScriptScope&) = delete;

private:
  void* previous_;
};

}  // namespace platform
