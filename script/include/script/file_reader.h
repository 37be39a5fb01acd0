// Reading a script or page file whole, as the engine's loaders and the include statement do.
#pragma once
#include <string>

namespace script {

// Resolves the path with the page-path rule against the program folder ("%", "/" or "\"
// first, "X:" second, else under the program folder) and reads the file whole through
// platform::readWholeFile; the text ends at the file's first zero byte. False, text
// untouched, when the file cannot be opened without waiting, is not a regular file, cannot be
// read or is 2 GiB or larger.
bool readFileToString(const char* path, std::string& text) noexcept;

}  // namespace script
