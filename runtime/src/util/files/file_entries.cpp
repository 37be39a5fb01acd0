// Files and folders as entries, through the platform boundary.
#include "util/files/file_entries.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_replace.h"
#include "platform/folders.h"
#include "platform/long_work.h"
#include "platform/ospath.h"
#include "util/files/file_io.h"

namespace util::entries {
namespace {

bool statOs(const std::string& path, struct stat& st) noexcept {
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Copies the rest of an open file to a descriptor; 0 or the error number (ECANCELED when the
// calling thread was stopped).
int copyRest(fileio::InputFile& source, int out) noexcept {
  char chunk[65536];
  int error = 0;
  // In chunks with the script lock let go (platform/long_work.h): a stop between two of them
  // fails the copy (ECANCELED), whose target is then not kept.
  const platform::WorkEnd end = platform::runChunked(platform::LongWork::Lock::LetGo, [&] {
    for (std::size_t copied = 0; copied < platform::kChunkBytes;) {
      const int64_t got = source.read(chunk, sizeof chunk);
      if (got < 0) error = errno != 0 ? errno : EIO;
      if (got <= 0) return error == 0 ? platform::ChunkStep::Done : platform::ChunkStep::Failed;
      for (int64_t done = 0; done < got;) {
        const ssize_t n = ::write(out, chunk + done, static_cast<std::size_t>(got - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n == 0) error = ENOSPC;
        if (error != 0) return platform::ChunkStep::Failed;
        done += n;
      }
      copied += static_cast<std::size_t>(got);
    }
    return platform::ChunkStep::More;
  });
  return end == platform::WorkEnd::Stopped ? ECANCELED : error;
}

// Copies an open regular file into a new file at osTo, which must not exist yet; the copy
// gets the source's permission bits only once it is whole (until then nobody else may open
// it), and one left half-written is removed.
bool copyIntoNew(fileio::InputFile& source, const std::string& osTo, mode_t mode) noexcept {
  const int out = ::open(osTo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (out < 0) return false;
  bool ok = copyRest(source, out) == 0 && ::fchmod(out, mode & 07777) == 0;
  if (::close(out) != 0) ok = false;
  if (!ok) ::unlink(osTo.c_str());
  return ok;
}

// rename that never replaces an existing target. File systems without RENAME_NOREPLACE
// get a hard link and unlink for files (atomic too), a checked rename for folders.
int renameNoReplace(const std::string& from, const std::string& to) noexcept {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    return ::unlink(from.c_str());
  }
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

}  // namespace

std::optional<std::string> osPath(std::string_view systemPath) noexcept {
  // A path longer than the longest the system opens names nothing; it is refused from its
  // length, before its characters are converted and its folders looked up one by one.
  if (systemPath.size() > platform::kMaxPath + 2) return std::nullopt;
  try {
    return platform::osPathFor(systemPath);
  } catch (...) {
    return std::nullopt;
  }
}

bool exists(std::string_view systemPath) noexcept {
  std::optional<std::string> path = osPath(systemPath);
  struct stat st;
  return path && statOs(*path, st);
}

bool isFolder(std::string_view systemPath) noexcept {
  std::optional<std::string> path = osPath(systemPath);
  struct stat st;
  return path && statOs(*path, st) && S_ISDIR(st.st_mode);
}

int32_t fileSizeLow(std::string_view systemPath) noexcept {
  fileio::InputFile file;
  if (!file.open(systemPath)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(file.size()));
}

bool removeFile(std::string_view systemPath) noexcept {
  std::optional<std::string> path = osPath(systemPath);
  struct stat st;
  if (!path || !statOs(*path, st) || S_ISDIR(st.st_mode)) return false;
  return ::unlink(path->c_str()) == 0;
}

bool moveEntry(std::string_view from, std::string_view to) noexcept {
  std::optional<std::string> src = osPath(from);
  std::optional<std::string> dst = osPath(to);
  struct stat st;
  if (!src || !dst || dst->empty() || !statOs(*src, st)) return false;
  // A rename that changes only the case of the name: the case-insensitive retry found the
  // source itself as the target, so rename to the name exactly as written.
  if (sameFile(*src, *dst)) {
    std::optional<std::string> exact;
    try {
      exact = platform::toOsPath(to);
    } catch (...) {
      return false;
    }
    if (!exact || *exact == *src) return false;
    dst = exact;
  }
  if (renameNoReplace(*src, *dst) == 0) return true;
  if (errno != EXDEV || !S_ISREG(st.st_mode)) return false;
  // Another file system: copy to a target that must not exist yet, then delete the source.
  fileio::InputFile source;
  if (!source.openOs(*src) || !copyIntoNew(source, *dst, st.st_mode)) return false;
  if (::unlink(src->c_str()) != 0) {
    ::unlink(dst->c_str());
    return false;
  }
  return true;
}

bool copyFile(std::string_view from, std::string_view to) noexcept {
  std::optional<std::string> src = osPath(from);
  std::optional<std::string> dst = osPath(to);
  fileio::InputFile source;
  if (!src || !dst || dst->empty() || !source.openOs(*src)) return false;
  if (sameFile(*src, *dst)) return false;  // truncating the target would destroy the source
  makeParentFolders(to);
  dst = osPath(to);  // folders just made may change how the case-insensitive retry reads it
  if (!dst) return false;
  // By the replace rule: a failed copy leaves the old target whole, only a regular file is
  // replaced (a FIFO is refused without waiting), a read-only one is refused, an existing
  // target keeps its mode and owner. A new target gets the source's permission bits.
  struct stat st;
  const int mode = statOs(*src, st) ? static_cast<int>(st.st_mode & 0777) : -1;
  return platform::replaceFileWith(
             *dst, [&](int out) { return copyRest(source, out); }, false, mode)
      .ok();
}

void makeParentFolders(std::string_view systemPath) noexcept {
  if (systemPath.size() > platform::kMaxPath + 2) return;  // names nothing (see osPath)
  try {
    platform::createPathFolders(std::string(systemPath).c_str());
  } catch (...) {
  }
}

bool createFolder(std::string_view systemPath) noexcept {
  if (systemPath.empty() || systemPath.size() > platform::kMaxPath + 2) return false;
  try {
    // The folders of a file inside the folder are exactly the folder and its parents.
    // A path ending in a separator gets a second one, which the walk takes as one.
    std::string file = std::string(systemPath) + "/temp.txt";
    platform::createPathFolders(file.c_str());
  } catch (...) {
    return false;
  }
  return isFolder(systemPath);
}

bool removeFolder(std::string_view systemPath) noexcept {
  std::optional<std::string> path = osPath(systemPath);
  return path && !path->empty() && ::rmdir(path->c_str()) == 0;
}

bool sameFile(const std::string& osA, const std::string& osB) noexcept {
  struct stat a, b;
  return statOs(osA, a) && statOs(osB, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace util::entries
