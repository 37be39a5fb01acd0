// The one guarded way the runtime signals processes.
#include "sys/process_signal.h"

#include <signal.h>

#include <atomic>

namespace sys {
namespace {

// Atomic so that a test can swap the primitive while other threads send signals.
std::atomic<KillPrimitive> primitive{&::kill};

int send(pid_t pid, int signal) noexcept {
  if (pid <= 0) return -1;
  return primitive.load()(pid, signal);
}

}  // namespace

KillPrimitive setKillPrimitive(KillPrimitive replacement) noexcept {
  // Null is stored as ::kill, so `primitive` is never null and send() calls it without a check.
  return primitive.exchange(replacement != nullptr ? replacement : &::kill);
}

bool endProcess(pid_t pid) noexcept { return send(pid, SIGKILL) == 0; }

bool maySignal(pid_t pid) noexcept { return send(pid, 0) == 0; }

}  // namespace sys
