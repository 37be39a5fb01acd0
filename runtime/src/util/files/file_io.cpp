// Whole-file reading and writing through the platform boundary.
#include "util/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "util/files/file_entries.h"
#include "platform/file_replace.h"
#include "platform/limits.h"

namespace util::fileio {
namespace {

// Writes all bytes, retrying short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) noexcept {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;  // no progress (a full device): stop rather than spin
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Opens the operating-system form of a system path for writing with the given flags; only
// a regular file (made when missing) is taken. The open never waits: a FIFO that nobody
// reads fails at once, and one with a reader or a device is refused once opened. `flags`
// may hold O_APPEND; an emptying is done after the check, so that nothing but a regular
// file is ever cut.
int openForWriting(std::string_view systemPath, int flags, bool makeFolders,
                   bool empty) noexcept {
  if (makeFolders) entries::makeParentFolders(systemPath);
  std::optional<std::string> path = entries::osPath(systemPath);
  if (!path || path->empty()) return -1;
  const int fd =
      ::open(path->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (empty && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return -1;
  }
  // Writes to a regular file never wait; the flag only had to keep the open from waiting.
  const int now = ::fcntl(fd, F_GETFL);
  if (now >= 0) ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
  return fd;
}

// Writes the bytes to a descriptor and closes it; false when the open, a write or the
// close failed.
bool writeAndClose(int fd, std::string_view bytes) noexcept {
  if (fd < 0) return false;
  bool written = writeAll(fd, bytes);
  bool closed = ::close(fd) == 0;
  return written && closed;
}

}  // namespace

InputFile::~InputFile() { close(); }

InputFile::InputFile(InputFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)), bytes(other.bytes), dev(other.dev), ino(other.ino) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    close();
    fd = std::exchange(other.fd, -1);
    bytes = other.bytes;
    dev = other.dev;
    ino = other.ino;
  }
  return *this;
}

void InputFile::close() noexcept {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool InputFile::open(std::string_view systemPath) noexcept {
  std::optional<std::string> path = entries::osPath(systemPath);
  return path && !path->empty() && openOs(*path);
}

bool InputFile::openOs(const std::string& osPath) noexcept {
  close();
  int64_t size = 0;
  int f = platform::openRegularFile(osPath, &size);
  if (f < 0) return false;
  struct stat st;
  if (::fstat(f, &st) != 0) {
    ::close(f);
    return false;
  }
  fd = f;
  bytes = size;
  dev = st.st_dev;
  ino = st.st_ino;
  return true;
}

int64_t InputFile::read(void* into, std::size_t n) noexcept {
  for (;;) {
    ssize_t got = ::read(fd, into, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool InputFile::readExactly(void* into, std::size_t n) noexcept {
  char* p = static_cast<char*>(into);
  while (n > 0) {
    int64_t got = read(p, n);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<std::string> readText(std::string_view systemPath) noexcept {
  std::optional<std::string> path = entries::osPath(systemPath);
  std::string text;
  // A file longer than a text may be fails as an unreadable one does.
  if (!path || path->empty() || !platform::readWholeFile(*path, text, platform::limits::kTextBytes))
    return std::nullopt;
  text.resize(std::strlen(text.c_str()));  // the text ends at the file's first zero byte
  return text;
}

bool writeBytes(std::string_view systemPath, std::string_view bytes, bool makeFolders) noexcept {
  if (makeFolders) entries::makeParentFolders(systemPath);
  std::optional<std::string> path = entries::osPath(systemPath);
  return path && platform::replaceFile(*path, bytes, false).ok();
}

bool appendBytes(std::string_view systemPath, std::string_view bytes) noexcept {
  return writeAndClose(openForWriting(systemPath, O_APPEND, false, false), bytes);
}

bool appendText(std::string_view systemPath, std::string_view text) noexcept {
  std::string crlf;
  try {
    crlf.reserve(text.size() + text.size() / 8);
    for (char c : text) {
      if (c == '\n') crlf.push_back('\r');
      crlf.push_back(c);
    }
  } catch (...) {
    return false;
  }
  return appendBytes(systemPath, crlf);
}

bool createEmpty(std::string_view systemPath) noexcept {
  return writeAndClose(openForWriting(systemPath, 0, true, true), {});
}

}  // namespace util::fileio
