// The whole-file reader behind script loading and includes.
#include "script/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "objmodel/paths.h"
#include "platform/ospath.h"

namespace script {

bool readFileToString(const char* path, std::string& text) noexcept {
  if (path == nullptr) return false;
  try {
    std::string resolved;
    objmodel::resolvePagePath(path, resolved);
    const std::optional<std::string> osPath = platform::osPathFor(resolved);
    if (!osPath) return false;
    const int fd = ::open(osPath->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    std::string content;
    bool whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (whole) {
      content.resize(static_cast<std::size_t>(info.st_size));
      std::size_t got = 0;
      while (got < content.size()) {
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      whole = got == content.size();
    }
    ::close(fd);
    if (!whole) return false;
    content.resize(std::strlen(content.c_str()));
    text = std::move(content);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace script
