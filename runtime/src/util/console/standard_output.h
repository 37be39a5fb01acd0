// The process's standard output as scripts see it: C stdio, GBK bytes unchanged into a
// pipe or file, converted to UTF-8 when it is a terminal.
#pragma once
#include <cstddef>
#include <string_view>

namespace util {

// Writes bytes (GBK) to standard output through stdio. Buffered: the console reads flush
// it first, and the C library flushes it at exit. To a terminal a write that ends with the
// first byte of a double-byte character keeps that byte back and shows it with the next
// write, so a character printed in two pieces still shows as one.
void writeStandardOutput(std::string_view bytes) noexcept;

// The length of the longest start of the GBK bytes that does not end inside a double-byte
// character: all of them, or all but a last lead byte.
std::size_t wholeCharactersOf(std::string_view bytes) noexcept;

}  // namespace util
