// The local HTTP server the browser's page templates and searches are served by: found by
// its process name, started from the program folder when none runs.
#pragma once
#include <sys/types.h>

#include <string>

namespace browser {

// True when a running process is named "yubHttpServer.exe", compared without regard to case
// and to a ".exe" ending (so "yubHttpServer" and "YUBHTTPSERVER" count), as the runtime's
// process table lists them.
bool findHttpServerProcess();

// Starts the program at the system path, as one argument vector (no shell, no arguments:
// blanks and quotes in the path are part of the name), and does not wait. The child's id,
// or -1 when it cannot be started.
pid_t startProcess(const std::string& programPath);

// Starts "<programFolder>/yubHttpServer" unless findHttpServerProcess finds one running.
// The started child's id; 0 when one was running; -1 when the start failed (not reported).
pid_t startHttpServer(const std::string& programFolder);

}  // namespace browser
