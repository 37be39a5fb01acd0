// Files and folders as entries: existence, size, delete, move, copy, make and remove
// folders. Paths are system paths crossing the platform boundary here (drive mapping,
// separators, GBK names, the case-insensitive retry for existing entries).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace util::entries {

// The operating system's path for a system path; empty for a path the boundary refuses
// (invalid GBK, a zero byte, longer than the longest path the system opens).
std::optional<std::string> osPath(std::string_view systemPath) noexcept;

// True when a file or folder of that name exists.
bool exists(std::string_view systemPath) noexcept;
// True when a folder of that name exists.
bool isFolder(std::string_view systemPath) noexcept;

// The low 32 bits of a regular file's size; 0 when it cannot be opened for reading
// (missing, a folder, unreadable).
int32_t fileSizeLow(std::string_view systemPath) noexcept;

// Deletes a file (never a folder).
bool removeFile(std::string_view systemPath) noexcept;

// Moves or renames a file or folder; never replaces an existing target and makes no
// folders. Across file systems a file is copied, then the source deleted (the copy goes in
// chunks, as copyFile's; a stop leaves the source where it was and no target).
bool moveEntry(std::string_view from, std::string_view to) noexcept;

// Copies a regular file, making the missing folders of the target; an existing target is
// replaced. Copying a file onto itself fails and leaves it intact. The copy goes in chunks
// with the script lock let go (platform/long_work.h: the slow-script question comes between
// them on the GUI thread); a stop fails it and leaves the old target as it was.
bool copyFile(std::string_view from, std::string_view to) noexcept;

// Makes the missing folders of a system file path's folder part (the name is not made).
void makeParentFolders(std::string_view systemPath) noexcept;

// "Util::createDir": makes the folder and every missing parent; true only when the folder
// exists afterwards. An empty path gives false.
bool createFolder(std::string_view systemPath) noexcept;

// Removes an empty folder.
bool removeFolder(std::string_view systemPath) noexcept;

// True when both operating-system paths name one existing file.
bool sameFile(const std::string& osA, const std::string& osB) noexcept;

}  // namespace util::entries
