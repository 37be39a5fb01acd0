// Downloaded temporary files.
#include "downloaded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "objmodel/named_call.h"
#include "objmodel/value.h"

namespace scada_records {

// Gives null when no temporary file can be reserved, the runtime call fails, or it reports 0. The
// file is then opened with O_NOFOLLOW, so a symbolic link at the path is refused; the descriptor
// is kept to identify the file later.
std::unique_ptr<DownloadedFile> DownloadedFile::fetch(const std::string& url) {
  std::optional<gui::TempFile> reserved = gui::TempFile::create();
  if (!reserved) return nullptr;
  YUB_X address(url), target(reserved->systemPath()), done;
  int32_t ok = 0;
  if (objmodel::sendRuntime("Util::downloadFile", &done, {&address, &target}) != 1 ||
      !done.getInt(ok) || ok == 0)
    return nullptr;
  int fd = ::open(reserved->osPath().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<DownloadedFile>(new DownloadedFile(std::move(*reserved), fd));
}

// The path is unlinked only while it still names the same device and inode as the open descriptor,
// so a file put at that path in the meantime is left in place.
DownloadedFile::~DownloadedFile() {
  if (fd_ < 0) return;
  struct stat mine, there;
  if (::fstat(fd_, &mine) == 0 && ::lstat(osPath().c_str(), &there) == 0 &&
      mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
    ::unlink(osPath().c_str());
  ::close(fd_);
  // reserved_ then finds its own (replaced) file gone and deletes nothing.
}

}  // namespace scada_records
