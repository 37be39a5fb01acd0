// posix_spawn-based starting of programs and the background reaper for the children.
//
// The reaper waits only for the children startDetached started and the shells runShell
// stopped waiting for, by id (never "any child"), so it cannot take the status of a child
// another part of the process waits for (a shell runShell waits for, a Qt process). It watches each child through a process descriptor and
// wakes when one ends; the thread is joined when the library is unloaded, so no code of an
// unloaded library ever runs.
#include "platform/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/command_line.h"
#include "platform/thread_stop.h"

extern char** environ;

namespace sys {
namespace {

class Reaper {
public:
  ~Reaper() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    wake();
    if (worker_.joinable()) worker_.join();
    for (const Child& child : children_)
      if (child.fd >= 0) ::close(child.fd);
    if (wakeFd_ >= 0) ::close(wakeFd_);
  }

  void track(pid_t pid) {
    // A descriptor of a child that already ended still works: it reads as ended. Process
    // descriptors are always close-on-exec.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    std::lock_guard<std::mutex> hold(lock_);
    if (wakeFd_ < 0) wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    children_.push_back({pid, fd});
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    wake();
  }

  bool waitReaped(pid_t pid, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(lock_);
    return reapedCv_.wait_for(hold, timeout, [&] {
      for (pid_t p : reaped_)
        if (p == pid) return true;
      return false;
    });
  }

private:
  struct Child {
    pid_t pid;
    int fd;  // process descriptor, -1 when the kernel has none to give
  };

  // How often children without a process descriptor are looked at (and stopping_, when
  // there is no wake descriptor).
  static constexpr int kFallbackPollMs = 100;
  // Ids of reaped children remembered for waitReaped; older ones are forgotten.
  static constexpr std::size_t kReapedMemory = 64;

  void wake() {
    if (wakeFd_ >= 0) {
      const uint64_t one = 1;
      [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
  }

  void run() {
    std::vector<pollfd> fds;
    for (;;) {
      // Without a wake descriptor the loop must also look at stopping_ now and then.
      int timeout = -1;
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (stopping_) return;
        collect();
        if (wakeFd_ < 0) timeout = kFallbackPollMs;
        fds.assign(1, pollfd{wakeFd_, POLLIN, 0});
        for (const Child& child : children_) {
          if (child.fd >= 0) fds.push_back(pollfd{child.fd, POLLIN, 0});
          else timeout = kFallbackPollMs;
        }
      }
      ::poll(fds.data(), fds.size(), timeout);
      uint64_t count;
      if (wakeFd_ >= 0)
        while (::read(wakeFd_, &count, sizeof count) > 0) {
        }
    }
  }

  // Reaps every tracked child that has ended. Runs with lock_ held.
  void collect() {
    bool any = false;
    for (std::size_t i = 0; i < children_.size();) {
      int status = 0;
      const pid_t r = ::waitpid(children_[i].pid, &status, WNOHANG);
      if (r == 0 || (r < 0 && errno == EINTR)) {
        ++i;
        continue;
      }
      // Ended and reaped, or no longer our child to wait for (ECHILD): forget it.
      if (children_[i].fd >= 0) ::close(children_[i].fd);
      reaped_.push_back(children_[i].pid);
      if (reaped_.size() > kReapedMemory) reaped_.pop_front();
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      any = true;
    }
    if (any) reapedCv_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable reapedCv_;
  std::vector<Child> children_;
  std::deque<pid_t> reaped_;
  std::thread worker_;
  int wakeFd_ = -1;
  bool stopping_ = false;
};

// How long runShell waits for its shell between two wait checks.
constexpr int kShellSliceMs = 50;

Reaper& reaper() {
  static Reaper instance;
  return instance;
}

// Attributes and file actions shared by every start. `detached`: a new session, standard
// input from /dev/null and no descriptor beyond the standard three.
class SpawnSetup {
public:
  explicit SpawnSetup(bool detached) {
    ::posix_spawnattr_init(&attr_);
    ::posix_spawn_file_actions_init(&actions_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);  // cannot be changed: no default to restore
    sigdelset(&all, SIGSTOP);
    ::posix_spawnattr_setsigmask(&attr_, &none);
    ::posix_spawnattr_setsigdefault(&attr_, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (detached) {
      flags |= POSIX_SPAWN_SETSID;
      ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
      ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    ::posix_spawnattr_setflags(&attr_, flags);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // The error number of the start (0 on success).
  int spawn(pid_t& pid, const std::vector<std::string>& argv) {
    std::vector<char*> raw;
    raw.reserve(argv.size() + 1);
    for (const std::string& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
    raw.push_back(nullptr);
    const bool search = argv[0].find('/') == std::string::npos;
    return search ? ::posix_spawnp(&pid, raw[0], &actions_, &attr_, raw.data(), environ)
                  : ::posix_spawn(&pid, raw[0], &actions_, &attr_, raw.data(), environ);
  }

private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

}  // namespace

pid_t startDetached(std::vector<std::string> argv) {
  if (argv.empty() || argv[0].empty()) return -1;
  SpawnSetup setup(true);
  pid_t pid = -1;
  const std::vector<std::string> standIns = programStandIns(argv[0]);
  int error = setup.spawn(pid, argv);
  if (error == ENOENT && endsWithExe(argv[0])) {
    argv[0].resize(argv[0].size() - 4);
    if (!argv[0].empty() && argv[0].back() != '/') error = setup.spawn(pid, argv);
  }
  for (std::size_t i = 0; error == ENOENT && i < standIns.size(); ++i) {
    argv[0] = standIns[i];
    error = setup.spawn(pid, argv);
  }
  if (error != 0) return -1;
  reaper().track(pid);
  return pid;
}

int runShell(const std::string& command) {
  std::fflush(nullptr);  // the command's output comes after what this process printed
  SpawnSetup setup(false);
  pid_t pid = -1;
  if (setup.spawn(pid, {"/bin/sh", "-c", command}) != 0) return -1;
  // Watched through a process descriptor (a short sleep without one) in slices, each ending
  // with the wait check.
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  int status = 0;
  pid_t r;
  for (;;) {
    r = ::waitpid(pid, &status, WNOHANG);
    if (r != 0 && !(r < 0 && errno == EINTR)) break;
    if (r == 0 && platform::stopRequestedInWait()) {
      // Given up: the shell goes on by itself and is reaped in the background.
      if (fd >= 0) ::close(fd);
      reaper().track(pid);
      return -1;
    }
    pollfd ended{fd, POLLIN, 0};
    ::poll(&ended, fd >= 0 ? 1 : 0, kShellSliceMs);
  }
  if (fd >= 0) ::close(fd);
  if (r < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool waitReaped(pid_t pid, std::chrono::milliseconds timeout) {
  return reaper().waitReaped(pid, timeout);
}

}  // namespace sys
