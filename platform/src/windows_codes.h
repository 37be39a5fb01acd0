// The two-byte codes of Windows code pages 936 and 950 that glibc's iconv rejects but Windows
// maps to private-use characters (user-defined areas, and in 936 the unassigned codes too).
#pragma once
#include <cstdint>

namespace platform::detail {

// The private-use character Windows gives the code (lead, trail) in `codePage`, or 0 when the
// code is not one of these.
char32_t windowsExtraDecode(int codePage, unsigned char lead, unsigned char trail);

// The two-byte code (lead << 8 | trail) Windows gives `c` in `codePage`, or 0 when `c` is not
// one of these characters.
uint16_t windowsExtraEncode(int codePage, char32_t c);

}  // namespace platform::detail
