// Text conversion between the system's 8-bit code pages and Unicode, used only at the edges
// (Qt strings, file names, terminal output). Conversions follow the Windows code pages: every
// two-byte code of 936 and 950 that Windows maps to a private-use character (user-defined areas
// and unassigned codes) converts to that character and back, so such bytes round-trip.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// Windows code page numbers.
enum class CodePage : int { Gbk = 936, Big5 = 950, Utf8 = 65001 };

// Converts bytes from one code page to another. Returns true when the whole input converted.
// Otherwise `out` holds the conversion of the input before the stop and *stop (when given) is
// the byte offset where conversion stopped: an invalid sequence, a sequence cut off by the end
// of the input, or a character the target cannot hold. On success *stop is the input size.
PLATFORM_API bool convert(std::string_view in, CodePage from, CodePage to, std::string& out,
                          std::size_t* stop = nullptr);

// Converts everything, putting one replacement for each character that cannot be converted
// (U+FFFD into Unicode, "?" into a code page) and continuing after it.
PLATFORM_API std::string convertLossy(std::string_view in, CodePage from, CodePage to);

// As convert, into UTF-16 (*stop is a byte offset into `in`).
PLATFORM_API bool toUtf16(std::string_view in, CodePage from, std::u16string& out,
                          std::size_t* stop = nullptr);

// As convert, from UTF-16 (*stop counts UTF-16 code units; a lone surrogate stops conversion).
PLATFORM_API bool fromUtf16(std::u16string_view in, CodePage to, std::string& out,
                            std::size_t* stop = nullptr);

// As convertLossy, into and from UTF-16.
PLATFORM_API std::u16string toUtf16Lossy(std::string_view in, CodePage from);
PLATFORM_API std::string fromUtf16Lossy(std::u16string_view in, CodePage to);

}  // namespace platform
