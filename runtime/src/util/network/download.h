// Downloading a resource named by a URL (http, https, ftp, file) into a file, blocking,
// through libcurl. The target is replaced by the rule every writer keeps
// (platform::replaceFileWith): the resource is written to a new file in the target's folder
// (unnamed where the file system allows), which is given the target's name only when the
// whole transfer succeeded: a failure never leaves a partial file and never touches a file
// the user already had, a process killed in the middle leaves nothing behind, and only a
// regular file is replaced (a FIFO, device or folder is refused, a read-only file too).
// A transfer is bounded (platform/limits.h): in size, in the time it may go without a byte,
// and by the calling thread's stop request.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/limits.h"

namespace util::download {

enum class Mode {
  Binary,  // byte for byte; an empty resource is a failure
  Text,    // a line feed not already after a carriage return is written as CR LF
};

// The bounds of one transfer.
struct Budget {
  int64_t bytes = platform::limits::kDownloadBytes;  // most bytes received
  long stallSeconds = platform::limits::kDownloadStallSeconds;  // longest time without a byte
  long connectSeconds = platform::limits::kDownloadConnectSeconds;
};

// url in UTF-8; target an operating-system path whose folder exists. True on success. An
// HTTP status of 400 or more, a refused connection, an unknown scheme, a "file:" URL naming
// anything but a regular file (a device, a FIFO, a folder), a resource past the budget, a
// stall, a stop request or a target that cannot be written is a failure.
bool toFile(const std::string& url, const std::string& targetOsPath, Mode mode,
            const Budget& budget) noexcept;
// The same within the system's budget.
bool toFile(const std::string& url, const std::string& targetOsPath, Mode mode) noexcept;

// The text form of a transfer: every LF not preceded by CR (also across pieces: prevCR
// tells whether the piece before ended with CR, and is updated) becomes CR LF.
std::string textLineEnds(std::string_view piece, bool& prevCR);

}  // namespace util::download
