// The one guarded way the runtime signals processes.
#include "platform/process_signal.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace sys {
namespace {

std::atomic<KillPrimitive> primitive{&::kill};

int send(pid_t pid, int signal) noexcept {
  if (pid <= 0) return -1;
  return primitive.load()(pid, signal);
}

}  // namespace

KillPrimitive setKillPrimitive(KillPrimitive replacement) noexcept {
  return primitive.exchange(replacement != nullptr ? replacement : &::kill);
}

bool endProcess(pid_t pid) noexcept { return send(pid, SIGKILL) == 0; }

bool maySignal(pid_t pid) noexcept { return send(pid, 0) == 0; }

PinnedProcess::PinnedProcess(pid_t pid) noexcept {
  if (pid <= 0) return;
  // Through syscall: this glibc's <sys/pidfd.h> declares the wrappers without C linkage.
  fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd_ >= 0) pid_ = pid;
}

PinnedProcess::~PinnedProcess() {
  if (fd_ >= 0) ::close(fd_);
}

bool PinnedProcess::end() noexcept {
  return fd_ >= 0 && ::syscall(SYS_pidfd_send_signal, fd_, SIGKILL, nullptr, 0) == 0;
}

}  // namespace sys
