// Comparing GBK texts without regard to letter case, as the browser compares commands,
// prefixes and keys: single-byte ASCII letters fold, the two bytes of a double-byte
// character are compared exactly (a trail byte may lie in the ASCII letter range).
#pragma once
#include <string_view>

namespace browser {

bool equalsNoCase(std::string_view a, std::string_view b);
// True when text begins with prefix (an empty prefix begins every text).
bool startsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace browser
