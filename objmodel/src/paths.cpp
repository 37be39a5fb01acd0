// The program folder, full paths and the page-path resolver every library holds.
#include "objmodel/paths.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/gbk.h"
#include "platform/ospath.h"

namespace objmodel {

namespace {

using platform::gbk::lastSeparator;
using platform::gbk::withSlashes;

bool isSeparator(char c) noexcept { return c == '/' || c == '\\'; }

bool isAsciiLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The current folder in drive form with "/" separators; empty when it cannot be read.
std::string currentFolder() {
  // A folder longer than the kPathLimit buffer makes getcwd fail and gives the empty answer. The
  // resize cuts the text at its first NUL.
  std::string buffer(kPathLimit, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return withSlashes(platform::fromOsPath(buffer));
}

bool hasDrive(std::string_view path) noexcept {
  // Only an ASCII letter followed by ":" counts as a drive, as in "C:".
  return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':';
}

// The absolute form, or "" when it cannot be made.
std::string fullPathOf(std::string_view given) {
  if (given.empty()) return {};
  std::string path = withSlashes(given);
  std::string drive, rest;
  if (hasDrive(path)) {
    drive = path.substr(0, 2);
    rest = path.substr(2);
    if (rest.empty() || rest[0] != '/') rest.insert(0, 1, '/');  // "D:x" taken from the drive's root
  } else {
    std::string current = currentFolder();
    // A relative path needs the current folder in drive form. Without one there is no absolute
    // form.
    if (!hasDrive(current)) return {};
    drive = current.substr(0, 2);
    rest = path[0] == '/' ? path : current.substr(2) + "/" + path;
  }
  // One pass folds the parts: empty parts and "." vanish, and ".." drops the previous part but
  // never climbs above the root. Example: "D:x/../y/./z" gives rest "/x/../y/./z", parts y and z,
  // and "D:/y/z".
  std::vector<std::string_view> parts;
  std::string_view walk(rest);
  while (!walk.empty()) {
    std::size_t end = std::min(walk.find('/'), walk.size());
    std::string_view part = walk.substr(0, end);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    // For the last part find gives npos, so end is clamped to the size and this removal empties
    // walk instead of running past it.
    walk.remove_prefix(std::min(end + 1, walk.size()));
  }
  std::string out = drive;
  for (std::string_view part : parts) {
    out += '/';
    out += part;
  }
  // A trailing "/" in the input is kept, and a path that folds to nothing becomes the root: "D:.."
  // gives "D:/".
  if (parts.empty() || path.back() == '/') out += '/';
  if (out.size() >= kPathLimit) return {};
  return out;
}

// The parent of the program folder; "" when the program folder has no separator.
std::string programParent() {
  // When getParentFolder finds no separator it leaves parent untouched, so the answer stays empty.
  std::string exe, parent;
  getExeFolder(exe);
  getParentFolder(parent, exe.c_str());
  return parent;
}

}  // namespace

bool getExeFolder(std::string& out) noexcept {
  try {
    out = withSlashes(platform::programFolder());
  } catch (...) {
  }
  // The answer is always true. If reading the program folder throws, out keeps what it held.
  return true;
}

bool getParentFolder(std::string& out, const char* path) noexcept {
  if (path == nullptr) return false;
  std::string_view whole(path);
  // Paths at or past kPathLimit are refused. The parent is the text before the last separator, as
  // "C:/a/b.htm" gives "C:/a".
  if (whole.size() >= kPathLimit) return false;
  std::size_t separator = lastSeparator(whole);
  if (separator == std::string_view::npos) return false;
  try {
    out.assign(whole.substr(0, separator));
  } catch (...) {
    return false;
  }
  return true;
}

bool getFullPath(const char* path, std::string& out) noexcept {
  try {
    // Always true: a null path, a path that cannot be made absolute, or a thrown exception all
    // leave out empty.
    out = path != nullptr ? fullPathOf(path) : std::string();
  } catch (...) {
    out.clear();
  }
  return true;
}

bool resolvePagePath(const char* path, std::string& out, const char* base) noexcept {
  try {
    std::string_view given = path != nullptr ? std::string_view(path) : std::string_view();
    // Input at or past kPathLimit yields an empty out, still answering true like every other
    // outcome.
    if (given.size() >= kPathLimit) {
      out.clear();
      return true;
    }
    std::string joined;
    // The first character picks the base. "%" is replaced by the program folder's parent; a
    // leading separator goes under that parent's wwwroot; ":" as second character keeps the path;
    // anything else joins base, or the program folder when base is null or empty. Example: program
    // folder "C:/app/bin" and "/p/a.htm" give "C:/app/wwwroot/p/a.htm".
    if (!given.empty() && given[0] == '%') {
      joined = programParent();
      joined.append(given.substr(1));
    } else if (!given.empty() && isSeparator(given[0])) {
      joined = programParent() + "/wwwroot";
      joined.append(given);
    } else if (given.size() > 2 && given[1] == ':') {
      joined = given;
    } else {
      if (base != nullptr && *base != '\0') joined = base;
      else getExeFolder(joined);
      joined += '/';
      joined.append(given);
    }
    out = fullPathOf(joined);
  } catch (...) {
    out.clear();
  }
  return true;
}

namespace {

// The file name of path (after its last separator) split before the last dot.
void fileNameParts(const char* path, std::string_view& name, std::string_view& extension) noexcept {
  std::string_view whole = path != nullptr ? std::string_view(path) : std::string_view();
  std::size_t separator = lastSeparator(whole);
  std::string_view file = separator == std::string_view::npos ? whole : whole.substr(separator + 1);
  // Only the file name is searched for the dot, so dots in folder names do not count.
  // "C:/d.x/a.tar.gz" gives name "a.tar" and extension ".gz", dot included, while "C:/d.x/readme"
  // gives an empty extension.
  std::size_t dot = file.rfind('.');
  name = dot == std::string_view::npos ? file : file.substr(0, dot);
  extension = dot == std::string_view::npos ? std::string_view() : file.substr(dot);
}

}  // namespace

void getFileExtension(std::string& out, const char* path) noexcept {
  std::string_view name, extension;
  fileNameParts(path, name, extension);
  try {
    out.assign(extension);
  } catch (...) {
  }
}

void splitFileName(std::string* extension, std::string* name, const char* path) noexcept {
  std::string_view base, ext;
  fileNameParts(path, base, ext);
  try {
    // Either output may be null and is then skipped. If a copy throws, the outputs already
    // assigned keep their new text.
    if (extension != nullptr) extension->assign(ext);
    if (name != nullptr) name->assign(base);
  } catch (...) {
  }
}

}  // namespace objmodel
