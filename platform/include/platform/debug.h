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

// Writes a piece of a line whose writer ends it itself (a script's trace calls): written as
// given, no line end added; a whole message written after an unfinished line starts a line
// of its own.
PLATFORM_API void debugOutputPiece(std::string_view bytes);

// True while a sink is being handed a piece (debugOutputPiece) rather than a whole message.
PLATFORM_API bool debugPieceBeingWritten();

using DebugSink = std::function<void(std::string_view)>;

// Installs a sink (an empty function restores the default) and returns the previous one.
PLATFORM_API DebugSink setDebugSink(DebugSink sink);

// Collects everything written to the debug output while it lives: each message as given
// (tests), or, with kLines, each followed by a line end when it brings none, as the default
// destinations write it (text held back and written again later as one message); pieces
// join into the line their writer ends.
class DebugCapture {
public:
  enum Form { kAsGiven, kLines };
  explicit DebugCapture(Form form = kAsGiven) {
    previous_ = setDebugSink([this, form](std::string_view b) {
      if (form != kLines || b.empty()) {
        text_.append(b);
        return;
      }
      const bool piece = debugPieceBeingWritten();
      if (!piece && lineOpen_) text_ += '\n';
      text_.append(b);
      if (!piece && b.back() != '\n') text_ += '\n';
      lineOpen_ = piece && b.back() != '\n';
    });
  }
  ~DebugCapture() { setDebugSink(std::move(previous_)); }
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

private:
  std::string text_;
  bool lineOpen_ = false;  // the last piece left its line unfinished
  DebugSink previous_;
};

}  // namespace platform
