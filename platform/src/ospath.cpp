// Path mapping between the system (GBK, drive form) and the operating system (UTF-8, POSIX).
#include "platform/ospath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/codec.h"
#include "platform/gbk.h"

namespace platform {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares without regard to ASCII case only: the locale's idea of case must not decide which
// file opens, and GBK names have no case beyond ASCII.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return foldAscii(x) == foldAscii(y);
         });
}

bool entryExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` named `name` under another case, the first in byte order; empty if none.
std::string findIgnoringCase(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (equalsIgnoringAsciiCase(candidate, name) && (best.empty() || candidate < best))
      best = candidate;
  }
  ::closedir(dir);
  return best;
}

std::mutex& folderLock() {
  static std::mutex m;
  return m;
}

std::string& folderOverride() {
  static std::string folder;
  return folder;
}

// The folder of /proc/self/exe, once; "Z:" when the program sits in the root.
const std::string& realProgramFolder() {
  static const std::string folder = [] {
    std::string exe(kMaxPath, '\0');
    ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    exe.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos || slash == 0) return std::string("Z:");
    return fromOsPath(std::string_view(exe).substr(0, slash));
  }();
  return folder;
}

}  // namespace

std::optional<std::string> toOsPath(std::string_view systemPath) {
  // Convert before touching separators: a GBK trail byte can be 0x5C, the code of "\".
  std::string path;
  if (systemPath.find('\0') != std::string_view::npos)
    return std::nullopt;  // would cut the path short
  if (!convert(systemPath, CodePage::Gbk, CodePage::Utf8, path)) return std::nullopt;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
    path.erase(0, 2);
    if (path.empty() || path[0] != '/') path.insert(0, 1, '/');
  }
  return path;
}

std::string fromOsPath(std::string_view osPath) {
  std::string path = convertLossy(osPath, CodePage::Utf8, CodePage::Gbk);
  if (!path.empty() && path[0] == '/') path.insert(0, "Z:");
  return path;
}

std::string shownPath(std::string_view systemPath) {
  std::string_view rest = systemPath;
  const bool drive = rest.size() >= 2 && isAsciiLetter(rest[0]) && rest[1] == ':';
  if (drive) rest.remove_prefix(2);
  std::string path = gbk::withSlashes(rest);
  if (drive && (path.empty() || path[0] != '/')) path.insert(0, 1, '/');
  return path;
}

std::string resolveCase(std::string_view osPath) {
  std::string exact(osPath);
  if (exact.empty() || entryExists(exact)) return exact;
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= osPath.size();) {
    std::size_t end = std::min(osPath.find('/', start), osPath.size());
    if (end > start) parts.push_back(osPath.substr(start, end - start));
    start = end + 1;
  }
  std::string path = osPath[0] == '/' ? "/" : "";
  bool found = true;
  for (std::string_view part : parts) {
    std::string next = path + std::string(part);
    if (found && !entryExists(next) && part != "." && part != "..") {
      std::string real = findIgnoringCase(path, part);
      if (real.empty())
        found = false;  // later components cannot exist either: keep them as given
      else
        next = path + real;
    }
    path = next + "/";
  }
  if (osPath.back() != '/' && path.size() > 1) path.pop_back();
  return path;
}

std::optional<std::string> osPathFor(std::string_view systemPath) {
  std::optional<std::string> path = toOsPath(systemPath);
  if (path) *path = resolveCase(*path);
  return path;
}

std::string programFolder() {
  std::lock_guard<std::mutex> lock(folderLock());
  return folderOverride().empty() ? realProgramFolder() : folderOverride();
}

void setProgramFolder(std::string folder) {
  while (folder.size() > 2 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  std::lock_guard<std::mutex> lock(folderLock());
  folderOverride() = std::move(folder);
}

}  // namespace platform
