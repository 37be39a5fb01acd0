// The path transformations and process folders behind the program-path services. Paths
// handed back are in drive form ("Z:/home/user") with "/" separators unless said otherwise.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace util::paths {

// Every "/" made "\" (stdWindowsPath), byte for byte; the other way round is
// platform::gbk::withSlashes, which walks characters so a double-byte one stays whole.
std::string withBackslashes(std::string_view path);

// A path cut as the C library's _splitpath cuts it: the drive ("C:" when the second
// character is a colon), the folder part up to and including the last "/" or "\", the file
// name without extension, and the extension from the name's last point. No absolute form
// is made; separators stay as written. A double-byte character is never cut.
struct Parts {
  std::string drive, folder, name, extension;
};
Parts split(std::string_view path);

// The drive and folder part of an absolute path, ending with "/" ("Util::getFileDir" of an
// absolute form).
std::string folderPart(std::string_view absolutePath);

// The temporary folder (TMPDIR when it names a folder, else /tmp), ending with "/".
std::optional<std::string> tempFolder();

// The process's current folder; empty when it cannot be read.
std::optional<std::string> currentFolder();

// Changes the process's current folder; false when the folder cannot be entered.
bool setCurrentFolder(std::string_view systemPath) noexcept;

// The full path of the running program file: the program folder and the program's name.
std::string programFile();

}  // namespace util::paths
