// Reading a script or page file whole, as the engine's loaders and the include statement do.
#pragma once
#include <cstdint>
#include <string>

#include "platform/whole_file.h"

namespace script {

// Resolves the path with the page-path rule against the program folder ("%", "/" or "\"
// first, "X:" second, else under the program folder) and reads the file whole through
// platform::readWholeFile; the text ends at the file's first zero byte. False, text
// untouched, when the file cannot be opened without waiting, is not a regular file, cannot be
// read or is 2 GiB or larger, and for a path of objmodel::kPathLimit bytes or more (not
// resolved: the system could not open it). A smaller maxBytes refuses a longer file from its size, before
// reading it; *tooLong (when given) then receives that size, else 0.
bool readFileToString(const char* path, std::string& text,
                      int64_t maxBytes = platform::kMaxWholeFile,
                      int64_t* tooLong = nullptr) noexcept;

}  // namespace script
