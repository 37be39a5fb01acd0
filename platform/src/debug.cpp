// Debugger-output sink: one lock, one destination chosen at first use.
#include "platform/debug.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::mutex& sinkLock() {
  static std::mutex m;
  return m;
}

DebugSink& currentSink() {
  static DebugSink sink;
  return sink;
}

// Where messages go without a sink: the file YUB_DEBUG_LOG names, opened for appending on the
// first write that needs it, else standard error. Only a regular file is taken as the log (a
// FIFO or device named there would hold or swallow every message), and the open never waits.
int destination() {
  static const int fd = [] {
    const char* path = std::getenv("YUB_DEBUG_LOG");
    if (path == nullptr || *path == 0) return STDERR_FILENO;
    const int f = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                         0666);
    if (f < 0) return STDERR_FILENO;
    struct stat st {};
    if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(f);
      return STDERR_FILENO;
    }
    return f;
  }();
  return fd;
}

// Writes every byte (a short write goes on where it stopped); a failure drops the rest, as a
// debugger that is not listening would.
void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// True while debugOutputPiece hands its bytes to a sink (on the writing thread).
thread_local bool deliveringPiece = false;
// True when the default destination's last write was a piece that left its line open.
bool lineOpen = false;

void write(std::string_view bytes, bool piece) {
  std::lock_guard<std::mutex> lock(sinkLock());
  if (currentSink()) {
    deliveringPiece = piece;
    currentSink()(bytes);
    deliveringPiece = false;
    return;
  }
  // Each message is a line of its own: one that brings no line end gets one, and one that
  // follows an unfinished line of pieces starts a new line, so that two messages never run
  // together on a terminal or in the log. Pieces are written as given. Everything reaches the
  // destination before the call returns, so that a hang, a kill or a crash loses nothing.
  if (bytes.empty()) return;
  const int fd = destination();
  const bool before = !piece && lineOpen;
  const bool after = !piece && bytes.back() != '\n';
  lineOpen = piece && bytes.back() != '\n';
  std::string line;
  try {
    line.reserve(bytes.size() + 2);
    if (before) line += '\n';
    line.append(bytes);
    if (after) line += '\n';
  } catch (...) {
    if (before) writeAll(fd, "\n", 1);
    writeAll(fd, bytes.data(), bytes.size());
    if (after) writeAll(fd, "\n", 1);
    return;
  }
  writeAll(fd, line.data(), line.size());
}

}  // namespace

void debugOutputAsCounted(std::string_view bytes) { write(bytes, false); }

void debugOutputPiece(std::string_view bytes) { write(bytes, true); }

bool debugPieceBeingWritten() { return deliveringPiece; }

DebugSink setDebugSink(DebugSink sink) {
  std::lock_guard<std::mutex> lock(sinkLock());
  DebugSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace platform
