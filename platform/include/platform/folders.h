// Folders on disk by their system paths (drive form, GBK; platform/ospath.h maps them):
// making the folders a file path needs, and listing a folder. The current folder is neither
// used for a walk nor changed, since other threads share it.
#pragma once
#include <string>
#include <vector>

#include "platform/export.h"

namespace platform {

// Creates every missing folder of the path's folder part (the text up to its last
// separator, "/" or "\" as platform/gbk.h finds it; the file name is ignored), component by
// component from the first one (with its drive), each by its full path. A relative path is
// taken from the current folder. The walk stops at the first folder that cannot be created;
// the ones made before it stay. False only for a null path.
PLATFORM_API bool createPathFolders(const char* path) noexcept;

// Empties list and fills it with the names of the sub-folders of folder, "." and ".." left
// out, in the system's text, sorted byte-wise. False when the folder cannot be listed (a
// missing one included).
PLATFORM_API bool listSubFolders(const std::string& folder,
                                 std::vector<std::string>& list) noexcept;

// Empties list and fills it with the names of the entries of folder that are not folders,
// in the system's text, sorted byte-wise. False when the folder cannot be listed.
PLATFORM_API bool listFiles(const std::string& folder, std::vector<std::string>& list) noexcept;

}  // namespace platform
