// Whole-file reading and writing for the file, checksum and archive services. Paths are
// system paths (GBK, drive form or relative to the current folder); each crosses the
// platform boundary (drive mapping, separators, the case-insensitive retry) here. A
// folder is never a file: reading or opening one fails as a missing file would.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/whole_file.h"

namespace util::fileio {

// Largest file read whole: lengths travel as signed 32-bit ints (buffer sizes, results),
// so a file of 2 GiB or more cannot be handed back and is refused.
inline constexpr int64_t kMaxWholeFile = platform::kMaxWholeFile;

// A regular file open for reading (platform::openRegularFile: a FIFO or device is refused
// without waiting); closed when it dies.
class InputFile {
public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;

  // Opens the file at a system path; false when it is missing, a folder or unreadable.
  bool open(std::string_view systemPath) noexcept;
  // Opens a path already in the operating system's form.
  bool openOs(const std::string& osPath) noexcept;

  bool isOpen() const noexcept { return fd >= 0; }
  int64_t size() const noexcept { return bytes; }
  // Reads up to n bytes at the current position; the count read, 0 at the end, -1 on error.
  int64_t read(void* into, std::size_t n) noexcept;
  // Reads exactly n bytes; false on an error or when the file ends first.
  bool readExactly(void* into, std::size_t n) noexcept;
  // The device and inode of the open file (for telling two paths of one file apart).
  uint64_t device() const noexcept { return dev; }
  uint64_t inode() const noexcept { return ino; }

private:
  void close() noexcept;
  int fd = -1;
  int64_t bytes = 0;
  uint64_t dev = 0;
  uint64_t ino = 0;
};

// The rest of the open file (its size as opened, at most kMaxWholeFile bytes) into a buffer
// of the call's own, read as long work: a chunk at a time with the script lock let go
// (platform::LongWork::Lock::LetGo), so a file of gigabytes neither holds other
// threads out nor keeps its thread past a stop or the slow-script question. Null when the
// file cannot be read whole (it shrank, an error) or a check said stop.
struct OwnBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};
std::optional<OwnBytes> readAll(InputFile& file) noexcept;

// The file's bytes up to its first zero byte. Empty when the file is missing, a folder,
// unreadable, 2 GiB or larger, or could not be read whole.
std::optional<std::string> readText(std::string_view systemPath) noexcept;

// Replaces the file's content with the bytes (binary, unchanged; platform::replaceFile: a
// failure leaves the old file whole, only a regular file is written, a read-only one is
// refused). makeFolders first makes the missing folders of the path's folder part. False
// when nothing was written.
bool writeBytes(std::string_view systemPath, std::string_view bytes, bool makeFolders) noexcept;

// Appends the bytes at the end of the file, which is created when missing (no folders made),
// whole or not at all (platform::appendToFile): only a regular file is written (a FIFO or
// device is refused without waiting for a reader), a read-only one is refused, and a full
// disk adds nothing.
bool appendBytes(std::string_view systemPath, std::string_view bytes) noexcept;

// Appends a text as the text mode of the Windows C library wrote it: every line feed
// becomes carriage return and line feed. False when the file cannot be opened or a write
// or the close fails.
bool appendText(std::string_view systemPath, std::string_view text) noexcept;

// Makes the missing folders, then creates the file or empties an existing regular one, by
// the replace rule (platform::replaceFile: a read-only file is refused).
bool createEmpty(std::string_view systemPath) noexcept;

}  // namespace util::fileio
