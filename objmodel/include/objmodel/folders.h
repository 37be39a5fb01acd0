// Folder helpers of the host programs: making the folders a file path needs, and listing
// a folder by its path. Names are GBK, as the system holds them.
#pragma once
#include <string>
#include <vector>

namespace objmodel {

// Creates every missing folder of the path's folder part (the text up to its last
// separator; the file name is ignored), component by component from the first one (with
// its drive), each by its full path, so the current folder is neither used for the walk
// nor changed. The walk stops at the first folder that cannot be created; the ones made
// before it stay. False only for a null path.
bool createPathFolders(const char* path) noexcept;

// Empties list and fills it with the names of the sub-folders of folder (a system path;
// the current folder is neither used nor changed), "." and ".." left out, sorted
// byte-wise. False when the folder cannot be listed (a missing one included).
bool listSubFolders(const std::string& folder, std::vector<std::string>& list) noexcept;

// Empties list and fills it with the names of the entries of folder that are not folders
// and match "webSites*.lst" without regard to ASCII case, sorted byte-wise. False when
// there is none or the folder cannot be listed.
bool listWebSiteLists(const std::string& folder, std::vector<std::string>& list) noexcept;

}  // namespace objmodel
