// One look at a file to be read whole, counted and captured once per process.
#include "platform/file_probe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/ospath.h"
#include "platform/whole_file.h"

namespace platform {
namespace {

// Relaxed ordering is enough because only the total is ever read.
std::atomic<uint64_t> g_probes{0};
// The innermost capture of this thread, or null.
thread_local FileProbeCapture* t_capture = nullptr;

FileProbe::Kind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileProbe::Kind::regular;
  if (S_ISDIR(mode)) return FileProbe::Kind::folder;
  if (S_ISFIFO(mode)) return FileProbe::Kind::fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileProbe::Kind::device;
  if (S_ISSOCK(mode)) return FileProbe::Kind::socket;
  return FileProbe::Kind::other;
}

// Stops at the first stage that decides the reason. An empty or untranslatable path is unnamed. A
// failed stat marks the file missing, with reason missing only for ENOENT. Each non-regular kind
// gets its own reason. A regular file is opened once to test reading and learn its size.
void classify(FileProbe& probe, std::string_view systemPath, int64_t budget) {
  const std::optional<std::string> os =
      systemPath.empty() ? std::nullopt : osPathFor(systemPath);
  if (!os) {
    probe.reason = FileReason::unnamed;
    return;
  }
  probe.osPath = *os;
  struct stat info {};
  // stat follows links, so a link to a regular file is probed as that file.
  if (::stat(os->c_str(), &info) != 0) {
    probe.error = errno;
    probe.kind = FileProbe::Kind::missing;
    probe.reason = errno == ENOENT ? FileReason::missing : FileReason::unreadable;
    return;
  }
  probe.kind = kindOf(info.st_mode);
  switch (probe.kind) {
    case FileProbe::Kind::regular: break;
    case FileProbe::Kind::folder: probe.reason = FileReason::folder; return;
    case FileProbe::Kind::fifo: probe.reason = FileReason::fifo; return;
    case FileProbe::Kind::device: probe.reason = FileReason::device; return;
    case FileProbe::Kind::socket: probe.reason = FileReason::socket; return;
    default: probe.reason = FileReason::unreadable; return;
  }
  // The open, not the mode bits, says whether the file can be read; it never waits.
  errno = 0;
  const int fd = openRegularFile(*os, &probe.size);
  if (fd < 0) {
    probe.error = errno;
    probe.reason = FileReason::unreadable;
    return;
  }
  ::close(fd);
  // A size equal to the budget passes; only a larger one is tooLarge.
  if (probe.size > budget) probe.reason = FileReason::tooLarge;
}

}  // namespace

FileProbe probeFile(std::string_view path, std::string_view systemPath, int64_t budget) {
  g_probes.fetch_add(1, std::memory_order_relaxed);
  FileProbe probe;
  probe.given = true;
  probe.path = path;
  classify(probe, systemPath, budget);
  // Only the first probe made under the innermost capture is kept; later ones do not overwrite it,
  // and outer captures receive none.
  if (t_capture != nullptr && !t_capture->probe_) t_capture->probe_ = probe;
  return probe;
}

uint64_t fileProbeCount() noexcept { return g_probes.load(std::memory_order_relaxed); }

// Captures nest per thread: each one saves the previous innermost and restores it on destruction,
// so they must end in reverse order on the thread that made them.
FileProbeCapture::FileProbeCapture() noexcept : outer_(t_capture) { t_capture = this; }

FileProbeCapture::~FileProbeCapture() { t_capture = outer_; }

}  // namespace platform
