// Debugger-output sink: one lock, one destination chosen at first use.
#include "platform/debug.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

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

// The file YUB_DEBUG_LOG names, opened on the first write that needs it; null until then
// and when it cannot be opened.
std::FILE*& logFile() {
  static std::FILE* file = nullptr;
  return file;
}

// A log file is written through a buffer, so a burst of lines (one per queue element of a
// large search) costs no system call each; standard error stays unbuffered.
constexpr std::size_t kLogBuffer = 64 * 1024;

void flushLogAtExit() {
  std::lock_guard<std::mutex> lock(sinkLock());
  if (logFile() != nullptr) std::fflush(logFile());
}

std::FILE* defaultStream() {
  static std::FILE* stream = [] {
    const char* path = std::getenv("YUB_DEBUG_LOG");
    std::FILE* f = (path && *path) ? std::fopen(path, "ab") : nullptr;
    if (f == nullptr) return stderr;
    std::setvbuf(f, nullptr, _IOFBF, kLogBuffer);
    logFile() = f;
    std::atexit(flushLogAtExit);
    return f;
  }();
  return stream;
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
  // together on a terminal or in the log. Pieces are written as given.
  if (bytes.empty()) return;
  std::FILE* f = defaultStream();
  if (!piece && lineOpen) std::fputc('\n', f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  if (!piece && bytes.back() != '\n') std::fputc('\n', f);
  lineOpen = piece && bytes.back() != '\n';
  if (f == stderr) std::fflush(f);
}

}  // namespace

void debugOutput(std::string_view bytes) { write(bytes, false); }

void debugOutputPiece(std::string_view bytes) { write(bytes, true); }

bool debugPieceBeingWritten() { return deliveringPiece; }

DebugSink setDebugSink(DebugSink sink) {
  std::lock_guard<std::mutex> lock(sinkLock());
  // What was written to the log file so far reaches it before the destination changes.
  if (logFile() != nullptr) std::fflush(logFile());
  DebugSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace platform
