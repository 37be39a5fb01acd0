// The text every page tab shows: exactly 12 bytes. A longer text keeps its first 9 bytes
// and "..." (8 bytes and "...." when byte 8 begins a double-byte character); a shorter one
// is padded with blanks.
#pragma once
#include <string>

namespace browser {

inline constexpr int kTabTextBytes = 12;

std::string tabText(const std::string& text);

}  // namespace browser
