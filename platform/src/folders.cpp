// Making the folders of a path and listing a folder, through the path mapping (drive form and
// GBK inside, POSIX and UTF-8 outside).
#include "platform/folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/gbk.h"
#include "platform/ospath.h"

namespace platform {

namespace {

bool isFolder(std::string_view systemPath) {
  std::optional<std::string> os = osPathFor(systemPath);
  struct stat st;
  return os && !os->empty() && ::stat(os->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Exists as a folder already, or is made now.
bool assureFolder(std::string_view systemPath) {
  if (isFolder(systemPath)) return true;
  std::optional<std::string> os = osPathFor(systemPath);
  return os && !os->empty() && ::mkdir(os->c_str(), 0777) == 0;
}

// A prefix that names no folder of its own: empty (the root of "/a") or a bare drive.
bool isRootOnly(std::string_view prefix) {
  return prefix.empty() || (prefix.size() == 2 && prefix[1] == ':');
}

// Names of the folder's entries that pass keep(entry), in the system's text, sorted. The
// folder is listed by its own path; a folder that cannot be listed gives false.
template <class Keep>
bool listFolder(const std::string& folder, std::vector<std::string>& list, Keep keep) {
  std::optional<std::string> os = osPathFor(folder);
  if (!os || os->empty()) return false;
  std::error_code error;
  std::filesystem::directory_iterator it(*os, error), end;
  if (error) return false;
  for (; it != end; it.increment(error)) {
    if (error) return false;
    if (keep(*it)) list.push_back(fromOsPath(it->path().filename().string()));
  }
  std::sort(list.begin(), list.end());
  return true;
}

}  // namespace

bool createPathFolders(const char* path) noexcept {
  if (path == nullptr) return false;
  try {
    std::string_view whole(path);
    std::size_t separator = gbk::lastSeparator(whole);
    if (separator == std::string_view::npos) return true;  // a bare file name: nothing to make
    std::string folder = gbk::withSlashes(whole.substr(0, separator));
    if (isRootOnly(folder) || isFolder(folder)) return true;
    // "/" cannot be the second byte of a double-byte character, so a plain scan finds
    // every component end.
    for (std::size_t end = folder.find('/'); ; end = folder.find('/', end + 1)) {
      std::string_view prefix = std::string_view(folder).substr(0, end);
      if (!isRootOnly(prefix) && !assureFolder(prefix)) break;
      if (end == std::string::npos) break;
    }
  } catch (...) {
  }
  return true;
}

bool listSubFolders(const std::string& folder, std::vector<std::string>& list) noexcept {
  list.clear();
  try {
    return listFolder(folder, list, [](const std::filesystem::directory_entry& entry) {
      std::error_code error;
      return entry.is_directory(error);
    });
  } catch (...) {
    return false;
  }
}

bool listFiles(const std::string& folder, std::vector<std::string>& list) noexcept {
  list.clear();
  try {
    return listFolder(folder, list, [](const std::filesystem::directory_entry& entry) {
      std::error_code error;
      return !entry.is_directory(error);
    });
  } catch (...) {
    return false;
  }
}

}  // namespace platform
