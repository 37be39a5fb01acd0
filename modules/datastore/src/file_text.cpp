// Reading and replacing whole files at the operating-system boundary.
#include "file_text.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "objmodel/paths.h"
#include "platform/limits.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"

namespace datastore {
namespace {

bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t wrote = ::write(fd, content.data(), content.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

}  // namespace

std::string resolveDataPath(std::string_view pagePath) {
  std::string path(pagePath), resolved;
  objmodel::resolvePagePath(path.c_str(), resolved);
  return resolved;
}

bool readWholeFile(const std::string& systemPath, std::string& out) noexcept {
  try {
    std::optional<std::string> osPath = platform::osPathFor(systemPath);
    return osPath && platform::readWholeFile(*osPath, out, platform::limits::kReaderBytes);
  } catch (...) {
    return false;
  }
}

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

bool writeWholeFile(const std::string& systemPath, std::string_view content) noexcept {
  try {
    std::optional<std::string> osPath = platform::osPathFor(systemPath);
    if (!osPath) return false;
    // Writing through a link replaces the file it leads to, not the link.
    std::string target = *osPath;
    if (char* real = ::realpath(osPath->c_str(), nullptr)) {
      target = real;
      ::free(real);
    }
    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0) {
      // A new file: nothing to protect, made with the usual mode under the umask.
      int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) return false;
      bool ok = writeAll(fd, content);
      ok = ::close(fd) == 0 && ok;
      if (!ok) ::unlink(target.c_str());
      return ok;
    }
    std::string temporary = target + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, existing.st_mode & 07777) == 0 && writeAll(fd, content) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
  } catch (...) {
    return false;
  }
}

}  // namespace datastore
