// Creating the folders of a path and listing a named folder, through the platform's
// path mapping (drive form and GBK inside, POSIX and UTF-8 outside).
#include "objmodel/folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "path_chars.h"
#include "platform/ospath.h"

namespace objmodel {

namespace {

bool isFolder(std::string_view systemPath) {
  std::optional<std::string> os = platform::osPathFor(systemPath);
  struct stat st;
  return os && !os->empty() && ::stat(os->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Exists as a folder already, or is made now.
bool assureFolder(std::string_view systemPath) {
  if (isFolder(systemPath)) return true;
  std::optional<std::string> os = platform::osPathFor(systemPath);
  return os && !os->empty() && ::mkdir(os->c_str(), 0777) == 0;
}

// A prefix that names no folder of its own: empty (the root of "/a") or a bare drive.
bool isRootOnly(std::string_view prefix) {
  return prefix.empty() || (prefix.size() == 2 && prefix[1] == ':');
}

bool foldAsciiEqual(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

// "webSites*.lst" without regard to ASCII case.
bool isWebSiteList(std::string_view name) {
  constexpr std::string_view kHead = "websites", kTail = ".lst";
  return name.size() >= kHead.size() + kTail.size() &&
         foldAsciiEqual(name.substr(0, kHead.size()), kHead) &&
         foldAsciiEqual(name.substr(name.size() - kTail.size()), kTail);
}

// Names of the folder's entries that pass keep(entry), in the system's text, sorted. The
// folder is listed by its own path (never by changing the process's current folder, which
// other threads share); a folder that cannot be listed gives false.
template <class Keep>
bool listFolder(const std::string& folder, std::vector<std::string>& list, Keep keep) {
  std::optional<std::string> os = platform::osPathFor(folder);
  if (!os || os->empty()) return false;
  std::error_code error;
  std::filesystem::directory_iterator it(*os, error), end;
  if (error) return false;
  for (; it != end; it.increment(error)) {
    if (error) return false;
    if (keep(*it)) list.push_back(platform::fromOsPath(it->path().filename().string()));
  }
  std::sort(list.begin(), list.end());
  return true;
}

}  // namespace

bool createPathFolders(const char* path) noexcept {
  if (path == nullptr) return false;
  try {
    std::string_view whole(path);
    std::size_t separator = pathchars::lastSeparator(whole);
    if (separator == std::string_view::npos) return true;  // a bare file name: nothing to make
    std::string folder = pathchars::withSlashes(whole.substr(0, separator));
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

bool listWebSiteLists(const std::string& folder, std::vector<std::string>& list) noexcept {
  list.clear();
  try {
    bool listed = listFolder(folder, list, [](const std::filesystem::directory_entry& entry) {
      std::error_code error;
      return !entry.is_directory(error) && isWebSiteList(entry.path().filename().string());
    });
    return listed && !list.empty();
  } catch (...) {
    return false;
  }
}

}  // namespace objmodel
