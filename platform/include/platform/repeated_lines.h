// Debugger-output lines that a script can make its thread write without bound: an unknown
// name called in a loop, a call refused in a recursion that branches. Each is written the
// first time its site writes it in a run; later ones are only counted, and when the run ends
// every site that wrote more than once gets one more line, its first line with the count:
//   YUB Call Err-- no find func: Util::noSuch (200000 times in this run)
// as the script engine does for a call refused at its level limit.
//
// A site is the line's text: the place that writes it (its words) together with what it
// names (the unknown name, the refused service, the size refused). A run lasts from the
// thread's outermost running script (running_script.h) until that returns. Outside any run
// (a host's own call) every line is written: there is no end to report the count at.
//
// A run keeps at most kMaxRepeatedSites sites (and kMaxRepeatedBytes of their texts); lines
// of further sites are counted together, not written, and reported as
//   YUB Call Err-- <n> more lines of other sites in this run, not shown
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/export.h"

namespace platform {

inline constexpr std::size_t kMaxRepeatedSites = 64;
inline constexpr std::size_t kMaxRepeatedBytes = std::size_t{256} << 10;

// Writes line to the debugger output unless the same line was already written in the
// thread's run, which then only counts it.
PLATFORM_API void debugOutputCounted(std::string_view line) noexcept;

// Ends the calling thread's run: writes the counts of its sites that wrote more than once
// and forgets them. RunningScriptScope calls it when the thread's outermost scope ends.
PLATFORM_API void endRepeatedLinesRun() noexcept;

}  // namespace platform
