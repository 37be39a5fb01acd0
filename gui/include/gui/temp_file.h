// Temporary files owned by the object that made them (downloaded page images and the like).
// The file is created atomically under a fresh name, so it can never be another program's file,
// and it is deleted only by its owner, only while it is still the file that was created.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "gui/export.h"

namespace gui {

class GUI_API TempFile {
public:
  // Creates an empty file "yub" + random letters + extension (e.g. ".png", kept as given; it
  // must not hold "/" or a zero byte) in the temporary folder ($TMPDIR, else /tmp), with
  // O_CREAT | O_EXCL and mode 0600, retrying under another name when one is taken. Empty on
  // failure (folder not writable, bad extension).
  static std::optional<TempFile> create(std::string_view extension = {},
                                        std::string_view folder = {});
  // Deletes the file when it is still the one created. The file stays open for the owner's
  // life, so its inode cannot be reused by a file that someone else puts under the name.
  ~TempFile();
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Operating-system path (UTF-8).
  const std::string& osPath() const { return osPath_; }
  // The same path in the system's drive form, GBK ("Z:/tmp/yubk3J9aQ.png").
  std::string systemPath() const;

private:
  TempFile() = default;
  void remove();
  std::string osPath_;
  int fd_ = -1;
};

}  // namespace gui
