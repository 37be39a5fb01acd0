// Ending processes. Every signal the runtime sends goes through one guarded primitive:
// an id of 0 or below never reaches kill (kill(0) reaches the caller's whole process
// group, kill(-1) every process the caller may signal).
#pragma once
#include <sys/types.h>

namespace sys {

// The operating-system call used to send signals; replaceable so that tests can record
// what would be sent instead of sending it.
using KillPrimitive = int (*)(pid_t pid, int signal);

// Installs a primitive (null restores ::kill) and returns the one installed before.
KillPrimitive setKillPrimitive(KillPrimitive primitive) noexcept;

// Ends the process at once (SIGKILL, the counterpart of terminating a process on Windows,
// which the process cannot refuse). True only when the signal was delivered; false for
// an id of 0 or below, which is refused without a call.
bool endProcess(pid_t pid) noexcept;

// True when this process may signal `pid` (probe without a signal); false for 0 or below.
bool maySignal(pid_t pid) noexcept;

}  // namespace sys
