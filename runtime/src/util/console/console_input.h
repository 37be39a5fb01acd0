// Console input for the console services: keys and lines from standard input. At a
// terminal keys are read one at a time without waiting for Enter (termios) and come as the
// Windows console's codes; a pipe or file gives its bytes unchanged. Every read flushes
// standard output first and returns at once when input has ended or is closed.
//
// Standard input is read only where the host claims it as its scripts' console
// (platform/console_input.h: the console host); elsewhere every read answers at once as at
// the end of input. A read waits for the user in slices: the thread's script lock is let go
// meanwhile (platform::BlockingRegion), and each slice ends with the wait check
// (platform::stopRequestedInWait), so a thread that must stop gets the end of input.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace util::console {

// What a key read gives when standard input has ended, is closed or fails (C's EOF).
inline constexpr int kEndOfInput = -1;

// Reads one key. A special key at a terminal gives its two codes over two calls; a Chinese
// character its two GBK bytes. With echo the key is written to standard output.
int readKey(bool echo) noexcept;

// True when a key (or byte) is waiting to be read; never blocks.
bool keyWaiting() noexcept;

// Reads one line without its line end (LF or CR LF); a terminal's UTF-8 becomes GBK. At
// most maxBytes are kept, cut before a double-byte character that would not fit; the rest
// of the line is read and dropped. nullopt when input ended before any byte.
std::optional<std::string> readLine(std::size_t maxBytes) noexcept;

}  // namespace util::console
