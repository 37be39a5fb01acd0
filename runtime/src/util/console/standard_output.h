// The process's standard output as scripts see it: C stdio, GBK bytes unchanged into a
// pipe or file, converted to UTF-8 when it is a terminal.
#pragma once
#include <string_view>

namespace util {

// Writes bytes (GBK) to standard output through stdio. Buffered: the console reads flush
// it first, and the C library flushes it at exit.
void writeStandardOutput(std::string_view bytes) noexcept;

}  // namespace util
