// Folder listings for "Util::findDirs" and "Util::findFiles": a search pattern is a folder
// part and a name pattern with the wildcards "*" and "?", matched without regard to case.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace util::listing {

// True when a name matches a Windows-style pattern: "*" any run of characters, "?" one
// character (a double-byte GBK character counts as one), ASCII letters compared without
// regard to case; "*.*" matches every name.
bool matches(std::string_view pattern, std::string_view name) noexcept;

enum class Kind { Folders, NonFolders };

// The names (GBK, no folder part) of the entries of the pattern's folder that match its
// name part and are of the kind, "." and ".." left out, sorted byte-wise. The folder part
// runs to the last "/" or "\" (none: the current folder). An unusable pattern or folder
// gives an empty list.
std::vector<std::string> find(std::string_view pattern, Kind kind) noexcept;

}  // namespace util::listing
