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
#include <fstream>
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
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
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

// The mode a new file gets: 0666 less the process's umask, read from /proc (asking umask()
// changes it, for every thread).
mode_t newFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0)
      return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  return 0644;
}

// The folder part of a path with its separator ("" for a bare name).
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A fresh hidden name beside the target.
std::string hiddenName(const std::string& target, unsigned& seed) {
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  seed = seed * 1103515245u + 12345u + counter.fetch_add(1);
  char tag[16];
  std::snprintf(tag, sizeof tag, ".%06x~", seed & 0xFFFFFF);
  return folderOf(target) + "." + base + tag;
}

unsigned freshSeed() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<unsigned>(now.tv_nsec) ^ (static_cast<unsigned>(::getpid()) << 16);
}

// The new content's file, in the target's folder, open for reading and writing, readable by
// its owner alone until it is given its final mode: nobody else can open it meanwhile and
// keep a descriptor that reads what is written later. Where the file system allows, it has
// no name at all until publish() (a process killed meanwhile leaves nothing behind);
// elsewhere it is a hidden named file, removed when it is not published.
class Temporary {
public:
  explicit Temporary(const std::string& target) : target_(target) {
    const std::string folder = folderOf(target);
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
    unsigned seed = freshSeed();
    for (int attempt = 0; attempt < 100; ++attempt) {
      name_ = hiddenName(target, seed);
      fd_ = ::open(name_.c_str(),
                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
      if (fd_ >= 0) return;
      if (errno != EEXIST) break;
    }
    const int error = errno;
    name_.clear();
    errno = error;
  }
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty() && !published_) ::unlink(name_.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int fd() const { return fd_; }

  // Closes the file (a failing close is a failure: some file systems report a full disk
  // only there) and renames it over the target; 0, or the error number. The file stays
  // open, and unpublished, when the rename fails.
  int publish() {
    if (name_.empty()) {
      // An unnamed file is linked under a hidden name first; the rename then replaces the
      // target in one step.
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      unsigned seed = freshSeed();
      for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
        std::string name = hiddenName(target_, seed);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
          name_ = std::move(name);
        else if (errno != EEXIST)
          return errno;
      }
      if (name_.empty()) return EEXIST;
    }
    if (::rename(name_.c_str(), target_.c_str()) != 0) return errno;
    published_ = true;
    return 0;
  }

  // Closes the descriptor, so that a failing close is seen; 0 or the error number.
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

private:
  std::string target_;
  std::string name_;  // the file's name while it has one
  int fd_ = -1;
  bool published_ = false;
};

// The read-only rule every writer keeps: no write bit for anyone is the read-only mark,
// which root respects here too; otherwise the system must grant writing.
WriteOutcome writableRegular(const std::string& target, const struct stat& existing) {
  if ((existing.st_mode & 0222) == 0) return {WriteProblem::ReadOnly, 0};
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return errno == EROFS ? failed(errno) : WriteOutcome{WriteProblem::ReadOnly, errno};
  return {};
}

// What a replace writes: bytes at hand, or a producer that writes them to a descriptor.
struct Content {
  std::string_view bytes;
  const ContentFill* fill = nullptr;
  int newMode = -1;  // the mode of a file made new; -1: the mode a new file gets

  mode_t modeOfNewFile() const {
    return newMode >= 0 ? static_cast<mode_t>(newMode) & 07777 : newFileMode();
  }

  // Writes the whole content at the descriptor's position; 0 or the error number.
  int writeTo(int fd) const {
    if (fill == nullptr) return writeAll(fd, bytes, -1);
    try {
      return (*fill)(fd);
    } catch (...) {
      return ENOMEM;
    }
  }
};

// The content into a new file that is then renamed over the target. `existing` is the
// target's state when there is one (null for a new file): the new file takes its owner
// before anything is written and its mode just before the rename (a new target gets the
// mode a new file gets). *inPlace is set, and the target left alone, when the new file
// cannot be made in the folder, cannot take the old one's owner or may not replace it; a
// produced content then stays in *staged (at its end), so that it is produced only once.
WriteOutcome replaceByRename(const std::string& target, const struct stat* existing,
                             const Content& content, bool* inPlace, Descriptor* staged) {
  Temporary file(target);
  if (file.fd() < 0) {
    const int error = errno;
    if (existing != nullptr && (error == EACCES || error == EPERM || error == EROFS)) {
      *inPlace = true;
      return {};
    }
    return failed(error);
  }
  if (existing != nullptr) {
    struct stat made {};
    if (::fstat(file.fd(), &made) != 0) return failed(errno);
    if ((made.st_uid != existing->st_uid || made.st_gid != existing->st_gid) &&
        ::fchown(file.fd(), existing->st_uid, existing->st_gid) != 0) {
      *inPlace = true;
      return {};
    }
  }
  if (const int error = content.writeTo(file.fd())) return failed(error);
  if (::fsync(file.fd()) != 0 && errno != EINVAL) return failed(errno);
  // After the owner: a change of owner clears the set-id bits. Only now may others read it.
  const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : content.modeOfNewFile();
  if (::fchmod(file.fd(), mode) != 0) return failed(errno);
  if (const int error = file.publish()) {
    // A folder that lets only a file's owner replace it (the sticky bit): written in place.
    if (existing != nullptr && (error == EPERM || error == EACCES)) {
      *inPlace = true;
      if (content.fill != nullptr && staged != nullptr) *staged = Descriptor(::dup(file.fd()));
      return {};
    }
    return failed(error);
  }
  if (const int error = file.close()) return failed(error);
  return {};
}

// A produced content staged in a file of its own (no name, where the file system allows),
// beside the target or else in the temporary folder; the descriptor, at the content's end,
// or -1 with *error set.
int stageContent(const std::string& target, const Content& content, int* error) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folders[] = {folderOf(target).empty() ? std::string(".") : folderOf(target),
                                 tmp != nullptr && *tmp != 0 ? std::string(tmp) : "/tmp"};
  for (const std::string& folder : folders) {
    Temporary file(folder + "/staged");
    if (file.fd() < 0) {
      *error = errno;
      continue;
    }
    if (const int failure = content.writeTo(file.fd())) {
      *error = failure;
      return -1;
    }
    return ::dup(file.fd());
  }
  return -1;
}

// The content over the target's own content, only once the room for it is reserved, so
// that a full disk is found before anything is overwritten. A produced content is staged
// first (or taken from `staged`), so that its size is known.
WriteOutcome replaceInPlace(const std::string& target, const Content& content, int staged) {
  Descriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return failed(errno);
  struct stat now {};
  if (::fstat(file.get(), &now) != 0) return failed(errno);
  if (!S_ISREG(now.st_mode)) return {WriteProblem::NotRegular, 0};
  Descriptor stage(-1);
  off_t size = static_cast<off_t>(content.bytes.size());
  if (content.fill != nullptr) {
    int error = 0;
    stage = Descriptor(staged >= 0 ? ::dup(staged) : stageContent(target, content, &error));
    if (stage.get() < 0) return failed(error != 0 ? error : errno);
    size = ::lseek(stage.get(), 0, SEEK_END);
    if (size < 0) return failed(errno);
  }
  if (size > 0) {
    int reserved;
    do {
      reserved = ::fallocate(file.get(), 0, 0, size);
    } while (reserved != 0 && errno == EINTR);
    if (reserved != 0) {
      const int error = errno;
      // A reservation that failed half way may have lengthened the file: cut it back.
      cutBack(file.get(), now.st_size);
      if (error == EOPNOTSUPP || error == ENOSYS) return {WriteProblem::CannotReserve, error};
      return failed(error);
    }
  }
  if (content.fill == nullptr) {
    if (const int error = writeAll(file.get(), content.bytes, 0)) return failed(error);
  } else {
    char chunk[65536];
    for (off_t at = 0; at < size;) {
      const ssize_t got = ::pread(stage.get(), chunk, sizeof chunk, at);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return failed(got < 0 ? errno : EIO);
      if (const int error = writeAll(file.get(), std::string_view(chunk, std::size_t(got)), at))
        return failed(error);
      at += got;
    }
  }
  if (::ftruncate(file.get(), size) != 0) return failed(errno);
  if (::fsync(file.get()) != 0 && errno != EINVAL) return failed(errno);
  if (!file.close()) return failed(errno);
  return {};
}

// A file that does not exist yet, named through a link that leads nowhere: made where the
// link leads (there was nothing to keep), readable by others only once it is whole.
WriteOutcome writeThroughDanglingLink(const std::string& link, const Content& content) {
  Descriptor file(
      ::open(link.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600));
  if (file.get() < 0) return failed(errno);
  struct stat now {};
  if (::fstat(file.get(), &now) != 0) return failed(errno);
  if (!S_ISREG(now.st_mode)) return {WriteProblem::NotRegular, 0};
  if (now.st_size != 0) return {WriteProblem::Failed, EEXIST};  // made meanwhile by another
  if (const int error = content.writeTo(file.get())) {
    cutBack(file.get(), 0);
    return failed(error);
  }
  if (::fchmod(file.get(), content.modeOfNewFile()) != 0) return failed(errno);
  if (!file.close()) return failed(errno);
  return {};
}

WriteOutcome replaceWith(const std::string& osPath, const Content& content,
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
        if (errno == ENOENT) return writeThroughDanglingLink(osPath, content);
        return failed(errno);
      }
      target = real;
      ::free(real);
    }
    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0) {
      if (errno != ENOENT) return failed(errno);
      bool inPlace = false;
      return replaceByRename(target, nullptr, content, &inPlace, nullptr);
    }
    if (!S_ISREG(existing.st_mode)) return {WriteProblem::NotRegular, 0};
    if (const WriteOutcome refused = writableRegular(target, existing); !refused.ok())
      return refused;
    bool inPlace = existing.st_nlink > 1;  // renaming would part the names of the file
    Descriptor staged(-1);
    if (!inPlace) {
      WriteOutcome outcome = replaceByRename(target, &existing, content, &inPlace, &staged);
      if (!inPlace) return outcome;
    }
    return replaceInPlace(target, content, staged.get());
  } catch (...) {
    return {WriteProblem::Failed, ENOMEM};
  }
}

}  // namespace

WriteOutcome replaceFile(const std::string& osPath, std::string_view bytes,
                         bool makeFolders) noexcept {
  return replaceWith(osPath, Content{bytes, nullptr, -1}, makeFolders);
}

WriteOutcome replaceFileWith(const std::string& osPath, const ContentFill& fill,
                             bool makeFolders, int newMode) noexcept {
  return replaceWith(osPath, Content{{}, &fill, newMode}, makeFolders);
}

WriteOutcome appendToFile(const std::string& osPath, std::string_view bytes) noexcept {
  if (osPath.empty() || osPath.back() == '/') return {WriteProblem::BadPath, 0};
  // The open never waits: a FIFO without a reader fails at once, one with a reader is
  // refused below. A missing file is made, with the mode a new file gets.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  Descriptor file(::open(osPath.c_str(), kFlags));
  bool made = false;
  if (file.get() < 0 && errno == ENOENT) {
    file = Descriptor(::open(osPath.c_str(), kFlags | O_CREAT | O_EXCL, 0666));
    made = file.get() >= 0;
  }
  if (file.get() < 0) return failed(errno);
  struct stat now {};
  if (::fstat(file.get(), &now) != 0) return failed(errno);
  if (!S_ISREG(now.st_mode)) return {WriteProblem::NotRegular, 0};
  // The read-only rule of a replace, also for root.
  if (!made && (now.st_mode & 0222) == 0) return {WriteProblem::ReadOnly, 0};
  if (bytes.empty()) return {};
  const off_t old = now.st_size;
  // The room first, where the file system can reserve it: a full disk is found before a
  // byte is added.
  int reserved;
  do {
    reserved = ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, old, static_cast<off_t>(bytes.size()));
  } while (reserved != 0 && errno == EINTR);
  if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
    const int error = errno;
    cutBack(file.get(), old);  // frees what a half reservation took
    return failed(error);
  }
  int error = writeAll(file.get(), bytes, -1);
  if (error == 0 && ::fsync(file.get()) != 0 && errno != EINVAL) error = errno;
  if (error != 0) {
    // Whole or nothing: what was added goes again.
    cutBack(file.get(), old);
    return failed(error);
  }
  if (!file.close()) return failed(errno);
  return {};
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
