// The process-wide debugger-output channel.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// Writes the bytes exactly as given (no line end added); thread-safe.
// Goes to the installed sink, else to the file named by YUB_DEBUG_LOG, else to standard error.
// Standard error gets each write at once; the file is written through a buffer that is
// flushed when a sink is installed or removed and at process exit.
PLATFORM_API void debugOutput(std::string_view bytes);

using DebugSink = std::function<void(std::string_view)>;

// Installs a sink (an empty function restores the default) and returns the previous one.
PLATFORM_API DebugSink setDebugSink(DebugSink sink);

// Collects everything written to the debug output while it lives (for tests).
class DebugCapture {
public:
  DebugCapture() {
    previous_ = setDebugSink([this](std::string_view b) { text_.append(b); });
  }
  ~DebugCapture() { setDebugSink(std::move(previous_)); }
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

private:
  std::string text_;
  DebugSink previous_;
};

}  // namespace platform
