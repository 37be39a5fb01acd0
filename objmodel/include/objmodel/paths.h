// Paths as the system writes them: GBK text, absolute paths in drive form
// ("Z:/opt/app/bin"), "\" and "/" both separators on input, "/" on output. Separators are
// found character by character, so the second byte of a double-byte character (which
// may be 0x5C, the code of "\") is never taken for one.
#pragma once
#include <cstddef>
#include <string>

#include "platform/ospath.h"

namespace objmodel {

// The platform's path limit: no path here reaches this many bytes.
inline constexpr std::size_t kPathLimit = platform::kMaxPath;

// The folder of the running program file (also when asked inside a library), with "/"
// separators and no trailing one. Always true.
bool getExeFolder(std::string& out) noexcept;

// The path up to (not including) its last separator; a separator at position 0 gives "".
// False, out unchanged, for a null path, one of kPathLimit bytes or more, or one without
// separator.
bool getParentFolder(std::string& out, const char* path) noexcept;

// The absolute form of path: a relative one against the current folder, one beginning
// with a separator on the current folder's drive; "." and ".." folded, repeated
// separators made one, "/" separators, a trailing separator kept. A result that would
// reach kPathLimit bytes, or a current folder that cannot be read, gives "". Always true.
bool getFullPath(const char* path, std::string& out) noexcept;

// Turns a path written in a page or script into a full file path:
//   "%rest"          the parent of the program folder followed directly by rest
//   "/x" or "\x"     the parent of the program folder, "/wwwroot", then the whole path
//   "D:..." (more than two bytes, ":" second)  the path itself
//   anything else    base, "/", then the path; an empty or null base is the program folder
// each made absolute with getFullPath. A path of kPathLimit bytes or longer names no file
// the system could open: out is empty (it is not folded, which at the text limit would take
// seconds without a stop check). Always true.
bool resolvePagePath(const char* path, std::string& out, const char* base = nullptr) noexcept;

// The extension of the path's file name with its dot, "" when it has none.
void getFileExtension(std::string& out, const char* path) noexcept;

// The file name without its extension, and the extension with its dot; either out may
// be null.
void splitFileName(std::string* extension, std::string* name, const char* path) noexcept;

}  // namespace objmodel
