// ZIP archives of one file: packing a file as one deflated entry named by its file name,
// and unpacking an archive's first entry to a named file.
#pragma once
#include <string_view>

namespace util::archive {

// Makes a new archive at archivePath (an existing file there is replaced) holding the file
// as one deflated entry named by its name and extension. False, with no archive left
// behind, when the file is missing, a folder or unreadable, or the archive cannot be
// written.
bool packFile(std::string_view filePath, std::string_view archivePath) noexcept;

// Writes the archive's first entry to targetPath, making the missing folders of its folder
// part; a first entry that is a folder makes targetPath a folder. False for a missing or
// read-only archive (it is opened for writing too), an empty or damaged one, an encrypted
// entry or a target that cannot be written (a half-written target is removed).
bool unpackFirst(std::string_view archivePath, std::string_view targetPath) noexcept;

}  // namespace util::archive
