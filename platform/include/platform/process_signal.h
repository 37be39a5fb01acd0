// Ending processes. Every signal the runtime sends by id goes through one guarded
// primitive: an id of 0 or below never reaches kill (kill(0) reaches the caller's whole
// process group, kill(-1) every process the caller may signal). A process found by a lookup
// is signalled through a pidfd instead (PinnedProcess), which names one process only.
#pragma once
#include <sys/types.h>

#include "platform/export.h"

namespace sys {

// The operating-system call used to send signals; replaceable so that tests can record
// what would be sent instead of sending it.
using KillPrimitive = int (*)(pid_t pid, int signal);

// Installs a primitive (null restores ::kill) and returns the one installed before.
PLATFORM_API KillPrimitive setKillPrimitive(KillPrimitive primitive) noexcept;

// Ends the process at once (SIGKILL, the counterpart of terminating a process on Windows,
// which the process cannot refuse). True only when the signal was delivered; false for
// an id of 0 or below, which is refused without a call.
PLATFORM_API bool endProcess(pid_t pid) noexcept;

// True when this process may signal `pid` (probe without a signal); false for 0 or below.
PLATFORM_API bool maySignal(pid_t pid) noexcept;

// A process held by a pidfd: while the handle is open its id cannot come to name another
// process, so a process found by a lookup is ended only if it is still that process. The
// pin is empty for an id of 0 or below, or a process that is gone or not ours to see.
class PLATFORM_API PinnedProcess {
public:
  explicit PinnedProcess(pid_t pid) noexcept;
  ~PinnedProcess();
  PinnedProcess(const PinnedProcess&) = delete;
  PinnedProcess& operator=(const PinnedProcess&) = delete;

  bool valid() const noexcept { return fd_ >= 0; }
  pid_t pid() const noexcept { return pid_; }
  // Ends the pinned process at once (SIGKILL through the pidfd); false when the pin is empty,
  // the process has ended meanwhile or may not be signalled.
  bool end() noexcept;

private:
  pid_t pid_ = 0;
  int fd_ = -1;
};

}  // namespace sys
