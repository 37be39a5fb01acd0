// Desktop file associations read from the XDG data and configuration folders.
#include "util/files/default_apps.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/ospath.h"
#include "platform/whole_file.h"
#include "util/files/file_entries.h"

namespace util::apps {
namespace {

// An empty variable counts as unset, so XDG_DATA_HOME="" still gives the fallback.
std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

// With HOME unset or empty, the user folders become /.local/share and /.config at the root.
std::string home() { return envOr("HOME", ""); }

// Empty parts are dropped, so "a::b:" gives {"a", "b"}, and an empty text gives no parts at all.
std::vector<std::string> splitList(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(sep, start);
    std::string part = text.substr(start, end == std::string::npos ? end : end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The data folders in lookup order: the user's first, then the system's.
std::vector<std::string> dataFolders() {
  // The user's data folder comes first; an empty XDG_DATA_DIRS uses the two default system
  // folders.
  std::vector<std::string> folders{envOr("XDG_DATA_HOME", home() + "/.local/share")};
  for (std::string& f : splitList(envOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
    folders.push_back(std::move(f));
  return folders;
}

// The mimeapps.list files in lookup order.
std::vector<std::string> mimeAppsLists() {
  // The order sets precedence for defaultProgramFor: the user's config file, then each config
  // folder's, then each data folder's applications list.
  std::vector<std::string> files{envOr("XDG_CONFIG_HOME", home() + "/.config") + "/mimeapps.list"};
  for (const std::string& f : splitList(envOr("XDG_CONFIG_DIRS", "/etc/xdg"), ':'))
    files.push_back(f + "/mimeapps.list");
  for (const std::string& f : dataFolders()) files.push_back(f + "/applications/mimeapps.list");
  return files;
}

// The lines of a configuration file: only a regular file is read (a FIFO put in its place
// would hold the caller until something writes to it), and only up to a bound.
std::istringstream linesOf(const std::string& file) {
  // 16 << 20 is 16 MiB; a file that is larger, missing or unreadable is read as empty.
  constexpr int64_t kMaxConfigurationFile = 16 << 20;
  std::string text;
  if (!platform::readWholeFile(file, text, kMaxConfigurationFile)) text.clear();
  return std::istringstream(text);
}

// The value of key in [section] of a desktop-style file ("" when absent).
std::string iniValue(const std::string& file, std::string_view section, std::string_view key) {
  std::istringstream in = linesOf(file);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    // Strips the carriage return of CRLF files so headers and values compare cleanly.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // A header must match exactly, and any other header ends the section; lines before the first
      // header are never in a section.
      inSection = line == "[" + std::string(section) + "]";
      continue;
    }
    std::size_t eq = line.find('=');
    if (!inSection || eq == std::string::npos) continue;
    std::string_view k = std::string_view(line).substr(0, eq);
    while (!k.empty() && k.back() == ' ') k.remove_suffix(1);
    if (k != key) continue;
    std::size_t v = line.find_first_not_of(' ', eq + 1);
    return v == std::string::npos ? "" : line.substr(v);
  }
  return "";
}

bool isExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The executable that a desktop entry runs: the first word of its Exec line, found on PATH
// unless it is a path itself.
std::string programOfDesktopEntry(const std::string& desktopId) {
  // Only the first data folder whose entry has a non-empty Exec decides; if its program is not
  // found, later folders are not tried.
  for (const std::string& folder : dataFolders()) {
    std::string file = folder + "/applications/" + desktopId;
    std::string exec = iniValue(file, "Desktop Entry", "Exec");
    if (exec.empty()) continue;
    std::string word;
    // A quoted first word may hold spaces: "\"/opt/my app/run\" %U" gives /opt/my app/run; an
    // unclosed quote takes the rest.
    if (exec[0] == '"') {
      std::size_t close = exec.find('"', 1);
      word = exec.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else {
      // An unquoted word ends at the first space, which drops field codes such as %U.
      word = exec.substr(0, exec.find(' '));
    }
    if (word.empty()) return "";
    // A word with a slash is used as written, without a PATH search.
    if (word.find('/') != std::string::npos) return isExecutableFile(word) ? word : "";
    for (const std::string& dir : splitList(envOr("PATH", "/usr/bin:/bin"), ':')) {
      std::string candidate = dir + "/" + word;
      if (isExecutableFile(candidate)) return candidate;
    }
    return "";
  }
  return "";
}

}  // namespace

// Each globs2 line is weight:type:glob; the highest weight wins, and a tie goes to the longer
// glob. For example, *.tar.gz beats *.gz at equal weight.
std::string mimeTypeOfName(std::string_view osName) {
  std::string name(osName);
  std::string best;
  int bestWeight = -1;
  std::size_t bestLength = 0;
  for (const std::string& folder : dataFolders()) {
    std::istringstream in = linesOf(folder + "/mime/globs2");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> f = splitList(line, ':');  // weight:type:glob[:flags]
      if (f.size() < 3) continue;
      // A non-numeric weight reads as 0, which still beats the starting -1.
      int weight = std::atoi(f[0].c_str());
      bool caseSensitive = f.size() > 3 && f[3].find("cs") != std::string::npos;
      // Matching folds case unless the flags field contains "cs".
      int flags = caseSensitive ? 0 : FNM_CASEFOLD;
      if (::fnmatch(f[2].c_str(), name.c_str(), flags) != 0) continue;
      if (weight > bestWeight || (weight == bestWeight && f[2].size() > bestLength)) {
        best = f[1];
        bestWeight = weight;
        bestLength = f[2].size();
      }
    }
    // Once a folder yields a match, later folders are not read.
    if (!best.empty()) break;  // the user's rules override the system's
  }
  return best;
}

std::string defaultProgramFor(std::string_view mimeType) {
  if (mimeType.empty()) return "";
  std::vector<std::string> candidates;
  // Candidates are taken in this order: Default Applications across all lists, then Added
  // Associations, then each mimeinfo.cache. A repeated id is looked up again.
  for (const char* section : {"Default Applications", "Added Associations"})
    for (const std::string& list : mimeAppsLists())
      for (std::string& id : splitList(iniValue(list, section, mimeType), ';'))
        candidates.push_back(std::move(id));
  for (const std::string& folder : dataFolders())
    for (std::string& id :
         splitList(iniValue(folder + "/applications/mimeinfo.cache", "MIME Cache", mimeType), ';'))
      candidates.push_back(std::move(id));
  for (const std::string& id : candidates) {
    std::string program = programOfDesktopEntry(id);
    if (!program.empty()) return program;
  }
  return "";
}

std::optional<std::string> findProgram(std::string_view document,
                                       std::string_view folder) noexcept {
  try {
    std::string path(document);
    // "C:x", "/x" and "\x" count as absolute; an empty document is not joined to folder.
    bool relative = !path.empty() && path[0] != '/' && path[0] != '\\' &&
                    !(path.size() >= 2 && path[1] == ':');
    if (relative && !folder.empty()) path = std::string(folder) + "/" + path;
    std::optional<std::string> os = entries::osPath(path);
    struct stat st;
    // A folder, a missing file or a special file has no program.
    if (!os || os->empty() || ::stat(os->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return std::nullopt;
    std::string program;
    if (::access(os->c_str(), X_OK) == 0) {
      // An executable document is its own program, with its symbolic links resolved.
      char* real = ::realpath(os->c_str(), nullptr);
      if (real == nullptr) return std::nullopt;
      program = real;
      std::free(real);
    } else {
      std::size_t slash = os->rfind('/');
      // Only the last name component is matched against the globs.
      program = defaultProgramFor(mimeTypeOfName(slash == std::string::npos ? *os : os->substr(slash + 1)));
    }
    if (program.empty()) return std::nullopt;
    return platform::fromOsPath(program);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace util::apps
