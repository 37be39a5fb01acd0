// Reading a script or page file whole, as the engine's loaders and the include statement do.
#pragma once
#include <string>

namespace script {

// Resolves the path with the page-path rule against the program folder ("%", "/" or "\"
// first, "X:" second, else under the program folder), opens the file and reads its whole
// length; the text ends at the file's first zero byte. False, text untouched, when the file
// cannot be opened, is not a regular file, or fewer bytes than its length could be read.
bool readFileToString(const char* path, std::string& text) noexcept;

}  // namespace script
