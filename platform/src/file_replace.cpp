// Replacing a file's whole content: a temporary file renamed over it, or, where renaming
// would change the file, a write in place into room reserved first.
#include "platform/file_replace.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Cuts the file back to a length after a failure; what the cut answers changes nothing more
// that could be done.
void cutBack(int fd, off_t length) {
  if (::ftruncate(fd, length) != 0) return;
}

// A descriptor closed when it goes, unless closed (and checked) before.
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
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

WriteOutcome failed(int error) {
  WriteProblem problem = WriteProblem::Failed;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      problem = WriteProblem::DiskFull;
      break;
    case EACCES:
    case EPERM:
      problem = WriteProblem::Denied;
      break;
    case ENOENT:
    case ENOTDIR:
      problem = WriteProblem::NoFolder;
      break;
    case EISDIR:
    case ENXIO:  // a FIFO without a reader, opened without waiting
      problem = WriteProblem::NotRegular;
      break;
    default:
      break;
  }
  return {problem, error};
}

// Writes all bytes at the offset (-1: at the descriptor's position); the error number of
// the first failure, 0 when all were written.
int writeAll(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t wrote = at < 0 ? ::write(fd, bytes.data(), bytes.size())
                                 : ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return ENOSPC;  // no progress: stop rather than spin
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
    if (at >= 0) at += wrote;
  }
  return 0;
}

// mkdir -p of the folder part of an operating-system path; 0 when it exists afterwards,
// else the error number.
int makeFolders(const std::string& osPath) {
  const std::size_t slash = osPath.rfind('/');
  if (slash == std::string::npos || slash == 0) return 0;
  const std::string folder = osPath.substr(0, slash);
  for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    if (at == std::string::npos) break;
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// A new file beside the target, made with mode 0666 under the umask, as a new target would
// be; its descriptor and name, or -1 with errno set.
int makeTemporary(const std::string& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  unsigned seed = static_cast<unsigned>(now.tv_nsec) ^ (static_cast<unsigned>(::getpid()) << 16);
  for (int attempt = 0; attempt < 100; ++attempt) {
    seed = seed * 1103515245u + 12345u + counter.fetch_add(1);
    char tag[16];
    std::snprintf(tag, sizeof tag, ".%06x~", seed & 0xFFFFFF);
    name = folder + "." + base + tag;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The bytes into a new file that is then renamed over the target. `existing` is the
// target's state when there is one (null for a new file): its mode and owner are given to
// the new file first. *inPlace is set, and the target left alone, when the new file cannot
// be made in the folder, cannot take the old one's owner or may not replace it.
WriteOutcome replaceByRename(const std::string& target, const struct stat* existing,
                             std::string_view bytes, bool* inPlace) {
  std::string name;
  Descriptor file(makeTemporary(target, name));
  if (file.get() < 0) {
    const int error = errno;
    if (existing != nullptr && (error == EACCES || error == EPERM || error == EROFS)) {
      *inPlace = true;
      return {};
    }
    return failed(error);
  }
  struct Cleanup {
    const std::string& name;
    bool keep = false;
    ~Cleanup() {
      if (!keep) ::unlink(name.c_str());
    }
  } cleanup{name};
  if (existing != nullptr) {
    struct stat made {};
    if (::fstat(file.get(), &made) != 0) return failed(errno);
    if ((made.st_uid != existing->st_uid || made.st_gid != existing->st_gid) &&
        ::fchown(file.get(), existing->st_uid, existing->st_gid) != 0) {
      *inPlace = true;
      return {};
    }
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(file.get(), existing->st_mode & 07777) != 0) return failed(errno);
  }
  if (const int error = writeAll(file.get(), bytes, -1)) return failed(error);
  if (::fsync(file.get()) != 0 && errno != EINVAL) return failed(errno);
  if (!file.close()) return failed(errno);
  if (::rename(name.c_str(), target.c_str()) != 0) {
    // A folder that lets only a file's owner replace it (the sticky bit): written in place.
    if (existing != nullptr && (errno == EPERM || errno == EACCES)) {
      *inPlace = true;
      return {};
    }
    return failed(errno);
  }
  cleanup.keep = true;
  return {};
}

// The bytes over the target's own content, only once the room for them is reserved, so
// that a full disk is found before anything is overwritten.
WriteOutcome replaceInPlace(const std::string& target, std::string_view bytes) {
  Descriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return failed(errno);
  struct stat now {};
  if (::fstat(file.get(), &now) != 0) return failed(errno);
  if (!S_ISREG(now.st_mode)) return {WriteProblem::NotRegular, 0};
  if (!bytes.empty()) {
    int reserved;
    do {
      reserved = ::fallocate(file.get(), 0, 0, static_cast<off_t>(bytes.size()));
    } while (reserved != 0 && errno == EINTR);
    if (reserved != 0) {
      const int error = errno;
      // A reservation that failed half way may have lengthened the file: cut it back.
      cutBack(file.get(), now.st_size);
      if (error == EOPNOTSUPP || error == ENOSYS) return {WriteProblem::CannotReserve, error};
      return failed(error);
    }
  }
  if (const int error = writeAll(file.get(), bytes, 0)) return failed(error);
  if (::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0) return failed(errno);
  if (::fsync(file.get()) != 0 && errno != EINVAL) return failed(errno);
  if (!file.close()) return failed(errno);
  return {};
}

// A file that does not exist yet, named through a link that leads nowhere: made where the
// link leads (there was nothing to keep).
WriteOutcome writeThroughDanglingLink(const std::string& link, std::string_view bytes) {
  Descriptor file(
      ::open(link.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  if (file.get() < 0) return failed(errno);
  struct stat now {};
  if (::fstat(file.get(), &now) != 0) return failed(errno);
  if (!S_ISREG(now.st_mode)) return {WriteProblem::NotRegular, 0};
  if (now.st_size != 0) return {WriteProblem::Failed, EEXIST};  // made meanwhile by another
  if (const int error = writeAll(file.get(), bytes, 0)) {
    cutBack(file.get(), 0);
    return failed(error);
  }
  if (!file.close()) return failed(errno);
  return {};
}

}  // namespace

WriteOutcome replaceFile(const std::string& osPath, std::string_view bytes,
                         bool makeFolders) noexcept {
  try {
    if (osPath.empty() || osPath.back() == '/') return {WriteProblem::BadPath, 0};
    if (makeFolders)
      if (const int error = platform::makeFolders(osPath)) return {WriteProblem::NoFolder, error};
    std::string target = osPath;
    struct stat seen {};
    if (::lstat(osPath.c_str(), &seen) == 0 && S_ISLNK(seen.st_mode)) {
      // A link stays a link: the file it leads to is replaced.
      char* real = ::realpath(osPath.c_str(), nullptr);
      if (real == nullptr) {
        if (errno == ENOENT) return writeThroughDanglingLink(osPath, bytes);
        return failed(errno);
      }
      target = real;
      ::free(real);
    }
    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0) {
      if (errno != ENOENT) return failed(errno);
      bool inPlace = false;
      return replaceByRename(target, nullptr, bytes, &inPlace);
    }
    if (!S_ISREG(existing.st_mode)) return {WriteProblem::NotRegular, 0};
    // No write bit for anyone is the read-only mark, which root respects here too.
    if ((existing.st_mode & 0222) == 0) return {WriteProblem::ReadOnly, 0};
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return errno == EROFS ? failed(errno) : WriteOutcome{WriteProblem::ReadOnly, errno};
    bool inPlace = existing.st_nlink > 1;  // renaming would part the names of the file
    if (!inPlace) {
      WriteOutcome outcome = replaceByRename(target, &existing, bytes, &inPlace);
      if (!inPlace) return outcome;
    }
    return replaceInPlace(target, bytes);
  } catch (...) {
    return {WriteProblem::Failed, ENOMEM};
  }
}

std::string writeProblemText(const WriteOutcome& outcome) {
  std::string text;
  switch (outcome.problem) {
    case WriteProblem::None:
      return text;
    case WriteProblem::BadPath:
      text = "\xd5\xe2\xb8\xf6\xc2\xb7\xbe\xb6\xb2\xbb\xc4\xdc\xd3\xc3\xa1\xa3";  // 这个路径不能用。
      break;
    case WriteProblem::NoFolder:
      // 文件所在的文件夹不存在，也不能建立。
      text = "\xce\xc4\xbc\xfe\xcb\xf9\xd4\xda\xb5\xc4\xce\xc4\xbc\xfe\xbc\xd0\xb2\xbb\xb4\xe6"
             "\xd4\xda\xa3\xac\xd2\xb2\xb2\xbb\xc4\xdc\xbd\xa8\xc1\xa2\xa1\xa3";
      break;
    case WriteProblem::NotRegular:
      // 这不是普通文件（它是文件夹、管道或设备），不能写入。
      text = "\xd5\xe2\xb2\xbb\xca\xc7\xc6\xd5\xcd\xa8\xce\xc4\xbc\xfe\xa3\xa8\xcb\xfc\xca\xc7"
             "\xce\xc4\xbc\xfe\xbc\xd0\xa1\xa2\xb9\xdc\xb5\xc0\xbb\xf2\xc9\xe8\xb1\xb8\xa3\xa9"
             "\xa3\xac\xb2\xbb\xc4\xdc\xd0\xb4\xc8\xeb\xa1\xa3";
      break;
    case WriteProblem::ReadOnly:
      // 这个文件是只读的。
      text = "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xca\xc7\xd6\xbb\xb6\xc1\xb5\xc4\xa1\xa3";
      break;
    case WriteProblem::Denied:
      // 系统不允许写入这个文件或它所在的文件夹。
      text = "\xcf\xb5\xcd\xb3\xb2\xbb\xd4\xca\xd0\xed\xd0\xb4\xc8\xeb\xd5\xe2\xb8\xf6\xce\xc4"
             "\xbc\xfe\xbb\xf2\xcb\xfc\xcb\xf9\xd4\xda\xb5\xc4\xce\xc4\xbc\xfe\xbc\xd0\xa1\xa3";
      break;
    case WriteProblem::DiskFull:
      // 磁盘已满，没有空间写入新的内容。
      text = "\xb4\xc5\xc5\xcc\xd2\xd1\xc2\xfa\xa3\xac\xc3\xbb\xd3\xd0\xbf\xd5\xbc\xe4\xd0\xb4"
             "\xc8\xeb\xd0\xc2\xb5\xc4\xc4\xda\xc8\xdd\xa1\xa3";
      break;
    case WriteProblem::CannotReserve:
      // 这个文件只能原地写入（它有多个硬链接，或者不能在它的文件夹里建立新文件、保持它的
      // 所有者），而文件系统不能预先为新的内容留出空间。
      text = "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xd6\xbb\xc4\xdc\xd4\xad\xb5\xd8\xd0\xb4\xc8\xeb"
             "\xa3\xa8\xcb\xfc\xd3\xd0\xb6\xe0\xb8\xf6\xd3\xb2\xc1\xb4\xbd\xd3\xa3\xac\xbb\xf2"
             "\xd5\xdf\xb2\xbb\xc4\xdc\xd4\xda\xcb\xfc\xb5\xc4\xce\xc4\xbc\xfe\xbc\xd0\xc0\xef"
             "\xbd\xa8\xc1\xa2\xd0\xc2\xce\xc4\xbc\xfe\xa1\xa2\xb1\xa3\xb3\xd6\xcb\xfc\xb5\xc4"
             "\xcb\xf9\xd3\xd0\xd5\xdf\xa3\xa9\xa3\xac\xb6\xf8\xce\xc4\xbc\xfe\xcf\xb5\xcd\xb3"
             "\xb2\xbb\xc4\xdc\xd4\xa4\xcf\xc8\xce\xaa\xd0\xc2\xb5\xc4\xc4\xda\xc8\xdd\xc1\xf4"
             "\xb3\xf6\xbf\xd5\xbc\xe4\xa1\xa3";
      break;
    case WriteProblem::Failed:
      text = "\xd0\xb4\xc8\xeb\xca\xa7\xb0\xdc";  // 写入失败
      if (outcome.error != 0) {
        char buffer[128];
        // The system's own words (ASCII in the C locale the programs keep for messages).
        text += std::string(" (") + ::strerror_r(outcome.error, buffer, sizeof buffer) + ")";
      }
      text += "\xa1\xa3";  // 。
      break;
  }
  return text + "\xb4\xc5\xc5\xcc\xc9\xcf\xb5\xc4\xce\xc4\xbc\xfe\xc3\xbb\xd3\xd0\xb8\xc4\xb6"
                "\xaf\xa1\xa3";  // 磁盘上的文件没有改动。
}

}  // namespace platform
