// Where the system's paths meet the operating system's. Inside the system a path is GBK text,
// absolute ones in drive form ("Z:/home/user/a.txt"), with "\" or "/" as separators; the
// operating system gets POSIX paths in UTF-8.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// The longest path the platform handles, in bytes (Linux's PATH_MAX).
inline constexpr std::size_t kMaxPath = 4096;

// The operating system's form of a system path: any drive letter and its colon become "/",
// "\" becomes "/", the text becomes UTF-8. Relative paths stay relative; a leading "/" or "\"
// keeps its meaning. Empty when the path is not valid GBK or holds a zero byte, so that no other
// file is touched.
PLATFORM_API std::optional<std::string> toOsPath(std::string_view systemPath);

// The system's form of an operating-system path: absolute paths gain the drive "Z:", the text
// becomes GBK (a character GBK lacks, or a byte that is not UTF-8, becomes "?").
PLATFORM_API std::string fromOsPath(std::string_view osPath);

// A system path as a person reads it on this host: a drive-form path without its drive
// ("Z:/tmp/a.txt" and "z:\tmp\a.txt" read "/tmp/a.txt"), every separator written "/"
// (the second byte of a double-byte character kept). Other paths keep their letters. GBK in
// and out. For titles, tabs, boxes, status texts and error lines only: what scripts read and
// pages store keeps the drive form.
PLATFORM_API std::string shownPath(std::string_view systemPath);

// Page files were written for a case-insensitive file system. Returns `osPath` itself when it
// exists; otherwise each leading component that exists under another ASCII case is replaced by
// its real name (the first in byte order when several match) and the components from the
// first one not found on are kept as given, so that a file can still be created there.
PLATFORM_API std::string resolveCase(std::string_view osPath);

// toOsPath followed by resolveCase: the path to hand to open, stat or dlopen.
PLATFORM_API std::optional<std::string> osPathFor(std::string_view systemPath);

// The folder of the running program file (also when asked from a library), in drive form,
// without a trailing separator.
PLATFORM_API std::string programFolder();

// Replaces the program folder (tests); an empty text restores the real one.
PLATFORM_API void setProgramFolder(std::string folder);

}  // namespace platform
