// Temporary files made with O_EXCL under random names and removed only by their owner.
#include "gui/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include "platform/ospath.h"

namespace gui {

namespace {

// Tries before giving up: with 10 random letters from 62 a clash is already unlikely, so
// running out means the folder itself is unusable.
constexpr int kAttempts = 100;

std::string randomLetters(int n) {
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 rng{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
  std::string s;
  for (int i = 0; i < n; ++i) s += letters[pick(rng)];
  return s;
}

}  // namespace

std::optional<TempFile> TempFile::create(std::string_view extension, std::string_view folder) {
  if (extension.find('/') != std::string_view::npos ||
      extension.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::string dir(folder);
  if (dir.empty()) {
    const char* env = std::getenv("TMPDIR");
    dir = env && *env ? env : "/tmp";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string path = dir + "/yub" + randomLetters(10) + std::string(extension);
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    TempFile f;
    f.osPath_ = std::move(path);
    f.fd_ = fd;
    return f;
  }
  return std::nullopt;
}

TempFile::~TempFile() { remove(); }

TempFile::TempFile(TempFile&& o) noexcept : osPath_(std::move(o.osPath_)), fd_(o.fd_) {
  o.osPath_.clear();
  o.fd_ = -1;
}

TempFile& TempFile::operator=(TempFile&& o) noexcept {
  if (this != &o) {
    remove();
    osPath_ = std::move(o.osPath_);
    fd_ = o.fd_;
    o.osPath_.clear();
    o.fd_ = -1;
  }
  return *this;
}

std::string TempFile::systemPath() const { return platform::fromOsPath(osPath_); }

void TempFile::remove() {
  if (fd_ < 0) return;
  struct stat mine, there;
  // Another file put in its place (after someone else deleted ours) is left alone.
  if (::fstat(fd_, &mine) == 0 && ::lstat(osPath_.c_str(), &there) == 0 &&
      mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
    ::unlink(osPath_.c_str());
  ::close(fd_);
  fd_ = -1;
  osPath_.clear();
}

}  // namespace gui
