// Whole-file reading and writing at the operating-system boundary.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/file_replace.h"
#include "platform/ospath.h"

namespace platform {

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

namespace {

// The rest of the open file from its offset, sized first by size; false when it cannot be
// read or holds more than maxBytes.
bool readRest(int fd, int64_t size, std::string& out, int64_t maxBytes) noexcept {
  if (maxBytes < 0 || maxBytes > kMaxWholeFile) maxBytes = kMaxWholeFile;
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
  if (!whole) return false;
  out = std::move(content);
  return true;
}

}  // namespace

bool readWholeFile(const std::string& osPath, std::string& out, int64_t maxBytes) noexcept {
  int64_t size = 0;
  const int fd = openRegularFile(osPath, &size);
  if (fd < 0) return false;
  const bool whole = readRest(fd, size, out, maxBytes);
  ::close(fd);
  return whole;
}

bool readWholeOpenFile(int fd, std::string& out, int64_t maxBytes) noexcept {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::lseek(fd, 0, SEEK_SET) != 0) return false;
  return readRest(fd, static_cast<int64_t>(info.st_size), out, maxBytes);
}

bool readFileToString(std::string_view systemPath, std::string& text, int64_t maxBytes,
                      int64_t* tooLong) {
  if (tooLong != nullptr) *tooLong = 0;
  std::optional<std::string> os = osPathFor(systemPath);
  if (!os || os->empty()) return false;
  int64_t size = 0;
  const int fd = openRegularFile(*os, &size);
  if (fd < 0) return false;
  std::string bytes;
  const bool whole = readRest(fd, size, bytes, maxBytes);
  ::close(fd);
  if (!whole) {
    if (tooLong != nullptr && size > maxBytes) *tooLong = size;
    return false;
  }
  std::size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  text = std::move(bytes);
  return true;
}

bool writeStringToFile(std::string_view systemPath, std::string_view text, WriteOutcome* why) {
  WriteOutcome outcome{WriteProblem::BadPath, 0};
  std::optional<std::string> os = osPathFor(systemPath);
  if (os && !os->empty()) outcome = replaceFile(*os, text, true);
  if (why != nullptr) *why = outcome;
  return outcome.ok();
}

}  // namespace platform
