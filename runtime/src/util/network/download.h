// Downloading a resource named by a URL (http, https, ftp, file) into a file, blocking,
// through libcurl. The resource is written to a temporary file beside the target, which
// replaces the target only when the whole transfer succeeded: a failure never leaves a
// partial file and never touches a file the user already had.
#pragma once
#include <string>
#include <string_view>

namespace util::download {

enum class Mode {
  Binary,  // byte for byte; an empty resource is a failure
  Text,    // a line feed not already after a carriage return is written as CR LF
};

// url in UTF-8; target an operating-system path whose folder exists. True on success. An
// HTTP status of 400 or more, a refused connection, an unknown scheme or a target that
// cannot be written is a failure.
bool toFile(const std::string& url, const std::string& targetOsPath, Mode mode) noexcept;

// The text form of a transfer: every LF not preceded by CR (also across pieces: prevCR
// tells whether the piece before ended with CR, and is updated) becomes CR LF.
std::string textLineEnds(std::string_view piece, bool& prevCR);

}  // namespace util::download
