// Console input for the console services: keys and lines from standard input. At a
// terminal keys are read one at a time without waiting for Enter (termios) and come as the
// Windows console's codes; a pipe or file gives its bytes unchanged. Every read flushes
// standard output first and returns at once when input has ended or is closed.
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
