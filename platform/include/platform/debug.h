// The process-wide debugger-output channel.
#pragma once
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// Writes one diagnostic message, counted by its call site (the file and line that call it;
// repeated_lines.h): a site that writes again and again, in a script's loop or outside one,
// writes a bounded number of lines and a count. Thread-safe.
PLATFORM_API void debugOutput(std::string_view bytes,
                              std::source_location where = std::source_location::current());

// Writes one message as given, not counted: for bytes whose writer bounds them itself (the
// script engine's refusals, counted per call of the script) or that were counted when first
// written and are only passed on (a host that held a load's output back). An installed sink
// receives the bytes exactly as given; else they go to the file named by YUB_DEBUG_LOG, else
// to standard error, followed by a line end when they do not end with one (an empty message
// writes nothing there). Each message reaches standard error or the file before the call
// returns (the file only when it is a regular file; anything else named there leaves the
// messages on standard error), so a hang, a kill or a crash loses none.
PLATFORM_API void debugOutputAsCounted(std::string_view bytes);

// Writes a piece of a line whose writer ends it itself (a script's trace calls): written as
// given, no line end added; a whole message written after an unfinished line starts a line
// of its own.
PLATFORM_API void debugOutputPiece(std::string_view bytes);

// True while a sink is being handed a piece (debugOutputPiece) rather than a whole message.
PLATFORM_API bool debugPieceBeingWritten();

using DebugSink = std::function<void(std::string_view)>;

// Installs a sink (an empty function restores the default) and returns the previous one.
PLATFORM_API DebugSink setDebugSink(DebugSink sink);

// Forgets the counts of lines written outside any run (repeated_lines.h), as in a new process.
PLATFORM_API void forgetLinesOutsideRuns() noexcept;

// Collects everything written to the debug output while it lives: each message as given
// (tests), or, with kLines, each followed by a line end when it brings none, as the default
// destinations write it (text held back and written again later as one message); pieces
// join into the line their writer ends. A test's capture (kFreshCounts) sees every site's
// lines outside a run counted afresh, as a new program would write them; a host that holds
// output back keeps the counts going (kCountsGoOn).
class DebugCapture {
public:
  enum Form { kAsGiven, kLines };
  enum Counts { kFreshCounts, kCountsGoOn };
  explicit DebugCapture(Form form = kAsGiven, Counts counts = kFreshCounts) {
    if (counts == kFreshCounts) forgetLinesOutsideRuns();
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
