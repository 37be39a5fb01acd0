// One number formatted with a script's printf-style format, checked before the C library
// sees it: a script's text never reaches printf unless it is exactly one conversion that
// fits the number.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

// Largest width or precision a format may ask for: keeps every conversion well inside
// the 1024-byte text the service has always built.
inline constexpr int kMaxFormatField = 512;
// Longest text a formatted number may give (the service's 1024-byte buffer, less its end).
inline constexpr std::size_t kMaxFormattedText = 1023;

// The format applied to an int or a real. Accepted: literal text ("%%" for a percent sign)
// around exactly one conversion "%[flags][width][.precision][length]type" with flags from
// "-+ #0", width and precision as digits up to kMaxFormatField, and
//   int:  types d i o u x X (length h or l) and c (no length);
//   real: types e E f g G (length l).
// Reals are written as the Windows C runtime writes them: at least three exponent digits
// and no sign on a negative zero; the text never depends on the process locale.
// False, with out untouched, for any other format or a text longer than kMaxFormattedText.
bool formatIntChecked(std::string_view format, int32_t value, std::string& out);
bool formatRealChecked(std::string_view format, double value, std::string& out);

}  // namespace util
