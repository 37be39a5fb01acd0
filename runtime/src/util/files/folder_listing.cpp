// Wildcard folder listings through the platform boundary.
#include "util/files/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/gbk.h"
#include "platform/ospath.h"
#include "util/files/file_entries.h"

namespace util::listing {
namespace {

char fold(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the character at the front (s not empty): 2 for a GBK lead byte with a byte after it.
std::size_t charLength(std::string_view s) noexcept { return platform::gbk::charLengthAt(s, 0); }

bool matchFrom(std::string_view p, std::string_view n) noexcept {
  // Iterative matching with one backtrack point for the last "*" seen: linear in practice,
  // never exponential whatever the pattern.
  std::size_t pi = 0, ni = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = ++pi;
      starN = ni;
      continue;
    }
    std::size_t len = charLength(n.substr(ni));
    if (pi < p.size()) {
      if (p[pi] == '?') {
        pi += 1;
        ni += len;
        continue;
      }
      std::size_t plen = charLength(p.substr(pi));
      if (plen == len && (len == 2 ? p.substr(pi, 2) == n.substr(ni, 2)
                                   : fold(p[pi]) == fold(n[ni]))) {
        pi += plen;
        ni += len;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    starN += charLength(n.substr(starN));
    ni = starN;
    pi = starP;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// Position of the last "/" or "\" that is a character of its own (a GBK trail byte can be
// 0x5C, the code of "\"); npos when there is none.
std::size_t lastSeparator(std::string_view path) noexcept {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); i += charLength(path.substr(i)))
    if (path[i] == '/' || path[i] == '\\') last = i;
  return last;
}

}  // namespace

bool matches(std::string_view pattern, std::string_view name) noexcept {
  if (pattern == "*.*") return true;
  return matchFrom(pattern, name);
}

std::vector<std::string> find(std::string_view pattern, Kind kind) noexcept {
  std::vector<std::string> names;
  std::size_t sep = lastSeparator(pattern);
  std::string_view namePattern = sep == std::string_view::npos ? pattern : pattern.substr(sep + 1);
  if (namePattern.empty()) return names;
  std::string folder;
  if (sep == std::string_view::npos) {
    folder = ".";
  } else {
    std::string_view part = pattern.substr(0, sep + 1);  // keep the separator: "C:/" stays a root
    std::optional<std::string> os = entries::osPath(part);
    if (!os || os->empty()) return names;
    folder = *os;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  try {
    while (const dirent* entry = ::readdir(dir)) {
      std::string_view osName = entry->d_name;
      if (osName == "." || osName == "..") continue;
      struct stat st;
      if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 &&
          ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        continue;
      if (S_ISDIR(st.st_mode) != (kind == Kind::Folders)) continue;
      std::string name = platform::fromOsPath(osName);
      if (matches(namePattern, name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
  } catch (...) {
    names.clear();
  }
  ::closedir(dir);
  return names;
}

}  // namespace util::listing
