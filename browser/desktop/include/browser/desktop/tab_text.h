// The text every page tab shows: exactly 12 bytes. A longer text keeps its first 9 bytes
// and "..." (8 bytes and "...." when byte 8 begins a double-byte character); a shorter one
// is padded with blanks.
#pragma once
#include <string>

#include "browser/pages/page.h"

namespace browser {

inline constexpr int kTabTextBytes = 12;

std::string tabText(const std::string& text);

// A page's title in its tab. A path longer than the tab is cut from the left instead, so
// that the file name and as much of its folder as fits stay (after the mark and "…":
// "…/x/a.txt"), and two files of one name in different folders show apart; a name too long
// even alone is shown by the rule above. Any other title follows the rule above.
std::string tabText(const ShownTitle& title);

}  // namespace browser
