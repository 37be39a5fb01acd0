// Where a request lands in the web root. Request targets come from any program on the
// machine, so a path never leaves the root: a ".." segment, written plainly or encoded,
// answers nothing. Page links were written for a case-insensitive file system and often carry
// doubled separators, so "//" counts as "/" and a file is retried without regard to case.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace httpserver {

// A request target ("/a/b.yubx?key=x") split at its first "?".
struct RequestTarget {
  std::string path;   // before the "?", still encoded
  std::string query;  // after it, still encoded; "" when there is none
};
RequestTarget splitTarget(std::string_view target);

// "%XX" (two hex digits, either case) becomes its byte; a "%" without two hex digits after it
// and every other byte, "+" included, stay as they are.
std::string percentDecode(std::string_view text);

// The system's text (GBK) of decoded URL bytes: UTF-8 is converted; bytes that are not
// UTF-8, or that GBK cannot hold, are kept as they came (a page may have sent GBK itself).
std::string systemText(std::string_view decoded);

// The web root as an absolute, lexically normal operating-system path (no "." or ".."
// segment, no separator at its end but for "/" itself), a relative one taken from the current
// folder now. Pages are run by their absolute path, and the current folder may change while
// the server runs; a root whose folder cannot be told (the current folder is gone) is kept.
std::string absoluteRoot(const std::string& root);

// The file a decoded request path names under root (an operating-system path): the path is
// split at "/" and "\" (empty and "." segments dropped); any ".." segment or zero byte refuses
// it. Each component is found without regard to ASCII case when it is not there as written.
// A folder gives its index page ("index.html", "index.htm", then "index.yubx"). A file whose
// real path (symbolic links followed) lies outside the root's real path is refused. nullopt
// when refused or when no regular file is found.
std::optional<std::string> fileInRoot(const std::string& root, std::string_view decodedPath);

}  // namespace httpserver
