// The process-wide debugger-output channel.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// Writes one message; thread-safe. An installed sink receives the bytes exactly as given;
// else they go to the file named by YUB_DEBUG_LOG, else to standard error, followed by a line
// end when they do not end with one (an empty message writes nothing there).
// Each message reaches standard error or the file before the call returns (the file only
// when it is a regular file; anything else named there leaves the messages on standard
// error), so a hang, a kill or a crash loses none.
PLATFORM_API void debugOutput(std::string_view bytes);

using DebugSink = std::function<void(std::string_view)>;

// Installs a sink (an empty function restores the default) and returns the previous one.
PLATFORM_API DebugSink setDebugSink(DebugSink sink);

// Collects everything written to the debug output while it lives: each message as given
// (tests), or, with kLines, each followed by a line end when it brings none, as the default
// destinations write it (text held back and written again later as one message).
class DebugCapture {
public:
  enum Form { kAsGiven, kLines };
  explicit DebugCapture(Form form = kAsGiven) {
    previous_ = setDebugSink([this, form](std::string_view b) {
      text_.append(b);
      if (form == kLines && !b.empty() && b.back() != '\n') text_ += '\n';
    });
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
