// Reading and replacing whole files at the operating-system boundary.
#include "file_text.h"

#include <sys/stat.h>

#include "objmodel/paths.h"
#include "platform/file_replace.h"
#include "platform/limits.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"

namespace datastore {
// resolvePagePath takes a null-terminated C string, so the view is copied into a std::string
// first.
std::string resolveDataPath(std::string_view pagePath) {
  std::string path(pagePath), resolved;
  objmodel::resolvePagePath(path.c_str(), resolved);
  return resolved;
}

// An unconvertible path (no osPath) and any exception, such as out of memory, both give false,
// which keeps the noexcept promise.
bool readWholeFile(const std::string& systemPath, std::string& out) noexcept {
  try {
    std::optional<std::string> osPath = platform::osPathFor(systemPath);
    return osPath && platform::readWholeFile(*osPath, out, platform::limits::kReaderBytes);
  } catch (...) {
    return false;
  }
}

// After a failed read, lstat decides: a path that is absent or cannot be converted reads as an
// empty file. A path that exists, even a dangling symlink since lstat does not follow links, stays
// false.
bool readFileIfPresent(const std::string& systemPath, std::string& out) noexcept {
  if (readWholeFile(systemPath, out)) return true;
  try {
    std::optional<std::string> osPath = platform::osPathFor(systemPath);
    struct stat st {};
    if (!osPath || ::lstat(osPath->c_str(), &st) != 0) {
      out.clear();
      return true;
    }
    return false;
  } catch (...) {
    return false;
  }
}

// A failed path conversion and a refused replace both give false, and exceptions are swallowed
// here too.
bool writeWholeFile(const std::string& systemPath, std::string_view content) noexcept {
  try {
    std::optional<std::string> osPath = platform::osPathFor(systemPath);
    return osPath && platform::replaceFile(*osPath, content, false).ok();
  } catch (...) {
    return false;
  }
}

}  // namespace datastore
