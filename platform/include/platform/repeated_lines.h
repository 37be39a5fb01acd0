// Every diagnostic line is counted by its site, so that no site can flood the debugger
// output: a failing statement, an unknown name or a refused split in a loop writes a bounded
// number of lines and a count, not one line a pass.
//
// A site is where a line is written (the call of debugOutput, by its file and line; see
// debug.h), or, for debugOutputCounted, the line's text (the place together with what it
// names: the unknown name, the refused service). Within a run (from the thread's outermost
// running script, running_script.h, until that returns):
//   - a text already written by its site in the run is only counted; when the run ends, each
//     text written more than once gets one more line, itself with the count:
//       YUB Call Err-- no find func: Util::noSuch (200000 times in this run)
//   - a site writes at most kMaxLinesPerSite different texts; further ones are counted and
//     told at the run's end after the site's first text:
//       DS: SQLite3 exec: no such table: t0 (and 9992 other lines from here in this run, not shown)
//   - a run keeps at most kMaxRepeatedSites sites (and kMaxRepeatedBytes of their texts);
//     lines of further sites are counted together and reported as
//       YUB Call Err-- <n> more lines of other sites in this run, not shown
// Outside any run (a host's own call: a page the user opens, a player the program starts)
// there is no end to report at: a site's first kMaxLinesPerSite lines in the process are
// written (a text site is its text while kMaxOutsideSites of them and kMaxRepeatedBytes of
// their texts are kept, then the place that writes it), and after them only the lines whose number is a power of two, each with it:
//   Media: cannot open the media file /tmp/x.mp3 (line 64 from here; the others not shown)
// so that a million lines from one place write about thirty (a test's DebugCapture starts
// these counts afresh: forgetLinesOutsideRuns in debug.h).
#pragma once
#include <cstddef>
#include <source_location>
#include <string_view>

#include "platform/export.h"

namespace platform {

inline constexpr std::size_t kMaxRepeatedSites = 64;
inline constexpr std::size_t kMaxRepeatedBytes = std::size_t{256} << 10;
inline constexpr std::size_t kMaxLinesPerSite = 8;
inline constexpr std::size_t kMaxOutsideSites = 4096;

// Writes line to the debugger output, counted as a site of its own text (Qt's messages, which
// one place passes on; an unknown name, whose text names it).
PLATFORM_API void debugOutputCounted(std::string_view line,
                                     std::source_location where = std::source_location::current()) noexcept;

// Ends the calling thread's run: writes the counts of its sites that wrote more than once
// and forgets them. RunningScriptScope calls it when the thread's outermost scope ends.
PLATFORM_API void endRepeatedLinesRun() noexcept;

}  // namespace platform
