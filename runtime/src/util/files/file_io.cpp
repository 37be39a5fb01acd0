// Whole-file reading and writing through the platform boundary.
#include "util/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "util/files/file_entries.h"
#include "platform/file_replace.h"
#include "platform/limits.h"
#include "platform/long_work.h"

namespace util::fileio {
namespace {

// The operating-system form of a system path; empty when it has none.
std::string osPathOf(std::string_view systemPath) noexcept {
  std::optional<std::string> path = entries::osPath(systemPath);
  // A refused path becomes the empty string, which the callers treat as failure through empty().
  return path ? *path : std::string();
}

}  // namespace

InputFile::~InputFile() { close(); }

InputFile::InputFile(InputFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)), bytes(other.bytes), dev(other.dev), ino(other.ino) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    // This object's own descriptor is released before it takes the other's, so it is not leaked.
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
  // Opening again closes any earlier file first, so a failed open leaves the object closed rather
  // than still on the old file.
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
    // Only an interrupted read is retried, and any other error returns -1 at once.
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool InputFile::readExactly(void* into, std::size_t n) noexcept {
  char* p = static_cast<char*>(into);
  while (n > 0) {
    int64_t got = read(p, n);
    // A count of 0 means the file ended before n bytes arrived, for example because it shrank
    // after being opened, so the read fails.
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<OwnBytes> readAll(InputFile& file) noexcept {
  if (file.size() < 0 || file.size() > kMaxWholeFile) return std::nullopt;
  platform::LongWork work(platform::LongWork::Lock::LetGo);
  // The first check comes before the allocation, so a stop costs no memory.
  if (work.step()) return std::nullopt;  // before gigabytes are taken
  OwnBytes bytes;
  bytes.size = static_cast<std::size_t>(file.size());
  // Not zero-filled first: that alone would be a pass over gigabytes before the first check.
  bytes.data.reset(new (std::nothrow) char[bytes.size == 0 ? 1 : bytes.size]);
  if (!bytes.data) return std::nullopt;
  for (std::size_t done = 0; done < bytes.size;) {
    const std::size_t n = std::min(platform::kChunkBytes, bytes.size - done);
    if (!file.readExactly(bytes.data.get() + done, n)) return std::nullopt;
    done += n;
    // Checks fall between chunks and not after the last one, so a complete read is never
    // discarded.
    if (done < bytes.size && work.step()) return std::nullopt;
  }
  return bytes;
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
  // Folders are made from the system path before it is mapped, which is the order
  // makeParentFolders expects.
  if (makeFolders) entries::makeParentFolders(systemPath);
  std::optional<std::string> path = entries::osPath(systemPath);
  return path && platform::replaceFile(*path, bytes, false).ok();
}

bool appendBytes(std::string_view systemPath, std::string_view bytes) noexcept {
  const std::string path = osPathOf(systemPath);
  return !path.empty() && platform::appendToFile(path, bytes).ok();
}

bool appendText(std::string_view systemPath, std::string_view text) noexcept {
  std::string crlf;
  try {
    // The reserve adds an eighth for carriage returns, and a failed allocation is caught and
    // returns false instead of throwing.
    crlf.reserve(text.size() + text.size() / 8);
    for (char c : text) {
      // Every line feed gains a CR, so "a\nb" becomes "a\r\nb" and an existing "\r\n" becomes
      // "\r\r\n".
      if (c == '\n') crlf.push_back('\r');
      crlf.push_back(c);
    }
  } catch (...) {
    return false;
  }
  return appendBytes(systemPath, crlf);
}

bool createEmpty(std::string_view systemPath) noexcept {
  entries::makeParentFolders(systemPath);
  const std::string path = osPathOf(systemPath);
  // Replacing with no bytes either creates the file or truncates an existing regular one.
  return !path.empty() && platform::replaceFile(path, {}, false).ok();
}

}  // namespace util::fileio
