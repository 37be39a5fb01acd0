// A web resource downloaded into a temporary file of its own. The name is made fresh and
// exclusively (gui::TempFile), the runtime's download service ("Util::downloadFile") fills
// it, and the file is deleted with this object, but only while it is still the file the
// download put there.
#pragma once
#include <memory>
#include <string>

#include "gui/temp_file.h"

namespace scada_records {

class DownloadedFile {
public:
  // Null when no temporary file can be made or the download fails (the empty file is gone).
  static std::unique_ptr<DownloadedFile> fetch(const std::string& url);
  ~DownloadedFile();
  DownloadedFile(const DownloadedFile&) = delete;
  DownloadedFile& operator=(const DownloadedFile&) = delete;

  const std::string& osPath() const { return reserved_.osPath(); }
  std::string systemPath() const { return reserved_.systemPath(); }

private:
  DownloadedFile(gui::TempFile reserved, int fd) : reserved_(std::move(reserved)), fd_(fd) {}
  gui::TempFile reserved_;
  // The downloaded file, held open: the download replaces the reserved file by renaming a
  // complete copy over it, so this, not the reserved file, is what must be deleted.
  int fd_ = -1;
};

}  // namespace scada_records
