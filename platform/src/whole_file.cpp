// Whole-file reading and writing at the operating-system boundary.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/ospath.h"

namespace platform {
namespace {

class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close (a full disk on some file systems) is seen.
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// mkdir -p of the folder part of an operating-system path; true when it exists afterwards.
bool makeFolders(const std::string& osPath) {
  std::size_t slash = osPath.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string folder = osPath.substr(0, slash);
  for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) break;
  }
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int openRegularFile(const std::string& osPath, int64_t* size) noexcept {
  if (osPath.empty()) return -1;
  const int fd = ::open(osPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  // Reads of a regular file never wait; the flag only had to keep the open from waiting.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (size != nullptr) *size = static_cast<int64_t>(info.st_size);
  return fd;
}

bool readWholeFile(const std::string& osPath, std::string& out, int64_t maxBytes) noexcept {
  if (maxBytes < 0 || maxBytes > kMaxWholeFile) maxBytes = kMaxWholeFile;
  int64_t size = 0;
  const int fd = openRegularFile(osPath, &size);
  if (fd < 0) return false;
  bool whole = size <= maxBytes;
  std::string content;
  try {
    // Read to the end, not just the size found: files of the proc file system report none.
    content.resize(whole ? static_cast<std::size_t>(size) + 1 : 0);
    std::size_t got = 0;
    while (whole) {
      if (got == content.size()) {
        if (static_cast<int64_t>(content.size()) > maxBytes) {
          whole = false;
          break;
        }
        content.resize(content.size() + content.size() / 2 + 4096);
      }
      const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) whole = false;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    whole = whole && static_cast<int64_t>(got) <= maxBytes;
    content.resize(whole ? got : 0);
  } catch (...) {
    whole = false;
  }
  ::close(fd);
  if (!whole) return false;
  out = std::move(content);
  return true;
}

bool readFileToString(std::string_view systemPath, std::string& text) {
  std::optional<std::string> os = osPathFor(systemPath);
  std::string bytes;
  if (!os || os->empty() || !readWholeFile(*os, bytes)) return false;
  std::size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  text = std::move(bytes);
  return true;
}

bool writeStringToFile(std::string_view systemPath, std::string_view text) {
  std::optional<std::string> os = osPathFor(systemPath);
  if (!os || os->empty() || !makeFolders(*os)) return false;
  Descriptor file(::open(os->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) return false;
  bool ok = writeAll(file.get(), text) && writeAll(file.get(), std::string_view("\0", 1));
  return file.close() && ok;
}

}  // namespace platform
