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

// YUB_DEBUG_LOG names a file that receives the output; otherwise standard error.
std::FILE* defaultStream() {
  static std::FILE* stream = [] {
    const char* path = std::getenv("YUB_DEBUG_LOG");
    std::FILE* f = (path && *path) ? std::fopen(path, "ab") : nullptr;
    return f ? f : stderr;
  }();
  return stream;
}

}  // namespace

void debugOutput(std::string_view bytes) {
  std::lock_guard<std::mutex> lock(sinkLock());
  if (currentSink()) {
    currentSink()(bytes);
    return;
  }
  std::FILE* f = defaultStream();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
}

DebugSink setDebugSink(DebugSink sink) {
  std::lock_guard<std::mutex> lock(sinkLock());
  DebugSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace platform
