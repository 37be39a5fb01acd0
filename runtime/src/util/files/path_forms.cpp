// Path transformations and the process's folders.
#include "util/files/path_forms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "objmodel/paths.h"
#include "platform/gbk.h"
#include "platform/ospath.h"
#include "util/files/file_entries.h"

namespace util::paths {
namespace {

// Length of the character at position i: 2 for a lead byte with a byte after it. Any high
// byte pairs (the script rule, not only 0x81..0xFE), as the object model's paths walk.
std::size_t charLength(std::string_view s, std::size_t i) noexcept {
  // Answers 2 only when a byte follows the lead byte, so a lead byte at the end counts as 1 and a
  // walk never steps past the end.
  return platform::gbk::isScriptLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
}

bool isOsFolder(const std::string& osPath) {
  struct stat st;
  return ::stat(osPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string withBackslashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

Parts split(std::string_view path) {
  Parts parts;
  // A colon after a lead byte is that character's second byte, not a drive mark.
  if (path.size() >= 2 && path[1] == ':' && !platform::gbk::isScriptLeadByte(path[0])) {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  std::size_t lastSeparator = std::string_view::npos, lastPoint = std::string_view::npos;
  // Walking by characters keeps a second byte equal to "/", "\" or "." from being read as a
  // separator or a point.
  for (std::size_t i = 0; i < path.size(); i += charLength(path, i)) {
    if (path[i] == '/' || path[i] == '\\') lastSeparator = i;
    else if (path[i] == '.') lastPoint = i;
  }
  std::size_t nameStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
  parts.folder = std::string(path.substr(0, nameStart));
  // A point in the folder part makes no extension: "a.b/c" gives folder "a.b/", name "c", no
  // extension; "x/.cfg" gives an empty name and extension ".cfg".
  if (lastPoint != std::string_view::npos && lastPoint >= nameStart) {
    parts.name = std::string(path.substr(nameStart, lastPoint - nameStart));
    parts.extension = std::string(path.substr(lastPoint));
  } else {
    parts.name = std::string(path.substr(nameStart));
  }
  return parts;
}

std::string folderPart(std::string_view absolutePath) {
  Parts parts = split(absolutePath);
  std::string folder = parts.drive + platform::gbk::withSlashes(parts.folder);
  // A path with neither drive nor folder comes back as "/".
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

std::optional<std::string> tempFolder() {
  std::string os;
  const char* env = std::getenv("TMPDIR");
  // TMPDIR is taken only when it is absolute and names a folder; otherwise /tmp is tried.
  if (env != nullptr && *env == '/' && isOsFolder(env)) os = env;
  else if (isOsFolder("/tmp")) os = "/tmp";
  else return std::nullopt;
  std::string folder = platform::fromOsPath(os);
  if (folder.back() != '/') folder.push_back('/');
  return folder;
}

std::optional<std::string> currentFolder() {
  // With a null buffer and size 0, getcwd allocates a buffer of the needed size; it is freed once
  // converted.
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr) return std::nullopt;
  std::string folder = platform::fromOsPath(cwd);
  std::free(cwd);
  return folder;
}

bool setCurrentFolder(std::string_view systemPath) noexcept {
  std::optional<std::string> os = entries::osPath(systemPath);
  // A path that does not convert, or converts to empty, is refused before chdir is tried.
  return os && !os->empty() && ::chdir(os->c_str()) == 0;
}

std::string programFile() {
  std::string folder;
  objmodel::getExeFolder(folder);
  std::string exe(platform::kMaxPath, '\0');
  // readlink writes no terminating zero, so the string is cut to n; on failure n is -1 and the
  // name is empty, giving just the folder and "/".
  ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
  exe.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::size_t slash = exe.rfind('/');
  return folder + "/" + platform::fromOsPath(slash == std::string::npos ? exe : exe.substr(slash + 1));
}

}  // namespace util::paths
