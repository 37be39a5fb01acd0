// Number text that never depends on the process locale, with the formats of the
// Windows C runtime that stored data and scripts were written against.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// Decimal text of an int ("-12").
PLATFORM_API std::string formatInt(int32_t value);

// As printf "%.<decimals>f" in the "C" locale; negative zero is printed without its sign.
// For both formats a negative count means 6, as printf's, and counts above 512 are taken as
// 512 so that one call's text stays bounded; "inf", "-inf" and "nan" as printf writes them.
PLATFORM_API std::string formatFixed(double value, int decimals);

// As printf "%.<decimals>e" in the "C" locale with at least three exponent digits
// ("1.000000e+006"); negative zero is printed without its sign.
PLATFORM_API std::string formatExp(double value, int decimals = 6);

// As strtol in the "C" locale: leading white space, an optional sign, then the longest run
// of digits of the base (base 16 also accepts a "0x" prefix). The result is clamped to the
// signed 32-bit range. *used receives the number of bytes taken (0 when no number starts the text).
// Base 0 picks 16, 8 or 10 from the prefix as strtol does; other bases outside 2..36 give 0.
PLATFORM_API int32_t parseInt(std::string_view text, std::size_t* used = nullptr, int base = 10);

// As strtod in the "C" locale: the longest prefix that is a real number (white space, sign,
// digits, point, exponent). *used as for parseInt. Words are no numbers ("inf", "nan" and
// their forms give 0.0, nothing used), nor are hexadecimal reals ("0x10" is 0, one byte used).
// Too large a magnitude gives +-infinity, too small a one zero.
PLATFORM_API double parseReal(std::string_view text, std::size_t* used = nullptr);

}  // namespace platform
