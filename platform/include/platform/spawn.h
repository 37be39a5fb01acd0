// Starting programs without a shell, and the one service that does go through the shell.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/export.h"

namespace sys {

// Starts argv[0] with the arguments (texts as the operating system takes them, UTF-8) and
// does not wait. A program without "/" is searched in PATH. The child runs in a session of
// its own, with standard input from /dev/null, standard output and error shared with this
// process, no other inherited descriptor, default signal handling and an empty signal mask.
// When argv[0] does not exist and ends in ".exe" (any case), the name without it is tried,
// then the stand-ins of a web browser's name (programStandIns).
// Returns the child's id, or -1 when it could not be started (empty argv, unknown program,
// no permission). Started children are reaped in the background.
PLATFORM_API pid_t startDetached(std::vector<std::string> argv);

// Runs `/bin/sh -c command` with this process's standard streams (flushed first) and waits
// for it in slices, each ending with the wait check (platform::stopRequestedInWait: the
// slow-script question on the GUI thread). The exit status, 128 + the signal number when a
// signal ended it, or -1 when the shell could not be started or the calling thread's stop
// request ended the wait (the shell then goes on, reaped in the background).
PLATFORM_API int runShell(const std::string& command);

// True once the background reaper has collected the child `pid` that startDetached
// started (tests); waits at most `timeout` for it.
PLATFORM_API bool waitReaped(pid_t pid, std::chrono::milliseconds timeout);

}  // namespace sys
