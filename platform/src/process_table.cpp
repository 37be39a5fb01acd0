// /proc parsing for the process, module and thread listings.
#include "platform/process_table.h"

#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <fstream>
#include <map>
#include <sstream>

namespace sys {
namespace {

// Processes with this bit set in the flags field of their stat file are left out by running(), so
// kernel threads never appear in the listings.
constexpr unsigned long kKernelThreadFlag = 0x00200000;  // PF_KTHREAD in /proc/PID/stat
// Stripped from link targets and mapped file paths, so an unlinked or replaced file still lists
// under its former path.
constexpr std::string_view kDeletedMark = " (deleted)";

std::string procPath(pid_t pid, const char* leaf) {
  return "/proc/" + std::to_string(pid) + "/" + leaf;
}

// Reads the whole file as bytes. It fails only when the file can't be opened, and then leaves text
// untouched.
bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// The target of a /proc link, without the mark the kernel adds for a deleted file.
std::string readLink(const std::string& path) {
  // readlink returns a length and adds no terminator, so the buffer is cut to n. An error or an
  // empty link gives an empty string, which callers treat as no target.
  std::string target(PATH_MAX, '\0');
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n <= 0) return {};
  target.resize(static_cast<std::size_t>(n));
  // The size test keeps a target that is nothing but the mark itself.
  if (target.size() > kDeletedMark.size() && target.ends_with(kDeletedMark))
    target.resize(target.size() - kDeletedMark.size());
  return target;
}

// "/usr/bin/sh" gives "sh", a path without a slash comes back whole, and a trailing slash gives an
// empty name.
std::string_view baseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

template <class Int>
bool parseNumber(std::string_view text, Int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The fields of a stat line after the command name (which may hold blanks and
// parentheses): fields[0] is the state, fields[1] the parent, and so on (field k of
// proc(5) is fields[k - 3]).
struct StatFields {
  char state = '?';
  unsigned long flags = 0;
  int nice = 0;
  int policy = SCHED_OTHER;
};

// The last ')' is taken because the command name may itself hold ')'. With "7 (a) b) S 1 ...",
// fields[0] is "S". Runs of blanks and newlines are skipped. A false return may leave out partly
// filled.
bool readStat(const std::string& path, StatFields& out) {
  std::string text;
  if (!readFile(path, text)) return false;
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::vector<std::string_view> fields;
  std::string_view rest(text);
  rest.remove_prefix(close + 1);
  while (!rest.empty()) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\n')) rest.remove_prefix(1);
    std::size_t end = rest.find_first_of(" \n");
    if (end == std::string_view::npos) end = rest.size();
    if (end > 0) fields.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  // Thirty-nine fields are needed so that fields[38] (proc field 41, the policy) exists. fields[6]
  // is field 9 (flags) and fields[16] is field 19 (nice).
  if (fields.size() < 39 || fields[0].empty()) return false;
  out.state = fields[0][0];
  return parseNumber(fields[6], out.flags) && parseNumber(fields[16], out.nice) &&
         parseNumber(fields[38], out.policy);
}

// "Name:\tvalue" lines of a status file.
std::map<std::string, std::string> readStatus(pid_t pid) {
  // emplace keeps the first value seen for a key. A status file that can't be opened gives an
  // empty map.
  std::map<std::string, std::string> values;
  std::ifstream in(procPath(pid, "status"));
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::size_t start = line.find_first_not_of(" \t", colon + 1);
    values.emplace(line.substr(0, colon), start == std::string::npos ? "" : line.substr(start));
  }
  return values;
}

bool running(const StatFields& stat) {
  // Zombie and dead states ('Z', 'X', 'x') and kernel threads do not count as running.
  return stat.state != 'Z' && stat.state != 'X' && stat.state != 'x' &&
         (stat.flags & kKernelThreadFlag) == 0;
}

// Names such as ".", ".." or "self" fail parseNumber and are skipped. Ids come back ascending, and
// an unopenable folder gives none.
std::vector<pid_t> numericEntries(const std::string& folder) {
  std::vector<pid_t> ids;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return ids;
  while (const dirent* entry = ::readdir(dir)) {
    pid_t id = 0;
    if (parseNumber(std::string_view(entry->d_name), id) && id > 0) ids.push_back(id);
  }
  ::closedir(dir);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Only ASCII letters are folded; other bytes compare as they are.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return foldAscii(x) == foldAscii(y); });
}

}  // namespace

Priority windowsPriority(int nice, int policy) noexcept {
  // Real-time policies win over nice. Otherwise nice alone picks the band: nice 0 gives {8, 0x20},
  // -10 gives {10, 0x8000}, -20 gives {13, 0x80}, and 10 gives {6, 0x4000}.
  if (policy == SCHED_FIFO || policy == SCHED_RR) return {24, 0x100};
  if (policy == SCHED_IDLE || nice >= 15) return {4, 0x40};
  if (nice >= 5) return {6, 0x4000};
  if (nice > -5) return {8, 0x20};
  if (nice > -15) return {10, 0x8000};
  return {13, 0x80};
}

std::optional<ProcessInfo> readProcess(pid_t pid) {
  StatFields stat;
  // A process that exits between the directory listing and this read fails readStat and is
  // dropped.
  if (pid <= 0 || !readStat(procPath(pid, "stat"), stat) || !running(stat)) return std::nullopt;
  ProcessInfo info;
  info.pid = pid;
  info.priority = windowsPriority(stat.nice, stat.policy);
  std::map<std::string, std::string> status = readStatus(pid);
  // operator[] inserts an empty value for a missing key; it fails to parse, so the field keeps its
  // default.
  parseNumber(std::string_view(status["Threads"]), info.threadCount);
  parseNumber(std::string_view(status["PPid"]), info.parent);
  std::string exe = readLink(procPath(pid, "exe"));
  // With no readable exe link, the name falls back to comm without its newline. If comm can't be
  // read either, both names stay empty.
  if (!exe.empty()) {
    info.path = exe;
    info.shortName = std::string(baseName(exe));
  } else {
    std::string comm;
    readFile(procPath(pid, "comm"), comm);
    while (!comm.empty() && comm.back() == '\n') comm.pop_back();
    info.path = info.shortName = comm;
  }
  return info;
}

std::vector<ProcessInfo> listProcesses() {
  std::vector<ProcessInfo> list;
  for (pid_t pid : numericEntries("/proc"))
    if (std::optional<ProcessInfo> info = readProcess(pid)) list.push_back(std::move(*info));
  return list;
}

// Folds every mapping of one file into a single span from its lowest start to its highest end, and
// lists only files with at least one executable mapping. For example, 1000-2000 r-- and 2000-5000
// r-x give base 0x1000 and size 0x4000.
std::vector<ModuleInfo> listModules(pid_t pid) {
  std::vector<ModuleInfo> modules;
  if (pid <= 0) return modules;
  std::ifstream in(procPath(pid, "maps"));
  if (!in) return modules;
  struct Span {
    // These starting values let the first min and max take the mapping's own bounds.
    uint64_t low = UINT64_MAX, high = 0;
    bool executable = false;
  };
  std::map<std::string, Span> files;
  std::string line;
  while (std::getline(in, line)) {
    // start-end perms offset dev inode [path]; the path may hold blanks.
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode;
    if (!(fields >> range >> perms >> offset >> device >> inode)) continue;
    std::string path;
    std::getline(fields >> std::ws, path);
    // Anonymous and pseudo mappings such as [heap] or [vdso] do not start with '/'.
    if (path.empty() || path[0] != '/') continue;
    if (path.ends_with(kDeletedMark)) path.resize(path.size() - kDeletedMark.size());
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos) continue;
    uint64_t low = 0, high = 0;
    const std::string_view r(range);
    if (std::from_chars(r.data(), r.data() + dash, low, 16).ec != std::errc() ||
        std::from_chars(r.data() + dash + 1, r.data() + r.size(), high, 16).ec != std::errc())
      continue;
    Span& span = files[path];
    span.low = std::min(span.low, low);
    span.high = std::max(span.high, high);
    span.executable = span.executable || perms.find('x') != std::string::npos;
  }
  for (const auto& [path, span] : files)
    if (span.executable) modules.push_back({path, span.low, span.high - span.low});
  // The main executable sorts first, then by base. An empty exe matches no path, since every
  // listed path starts with '/'.
  const std::string exe = readLink(procPath(pid, "exe"));
  std::stable_sort(modules.begin(), modules.end(), [&](const ModuleInfo& a, const ModuleInfo& b) {
    const bool aExe = a.path == exe, bExe = b.path == exe;
    if (aExe != bExe) return aExe;
    return a.base < b.base;
  });
  return modules;
}

// Each thread's base comes from its own nice and policy; the second value is its offset from the
// process's base. With the process at nice 0 (8) and a thread at nice 10 (6), the offset is -2.
std::vector<ThreadInfo> listThreads(pid_t pid) {
  std::vector<ThreadInfo> threads;
  StatFields process;
  if (pid <= 0 || !readStat(procPath(pid, "stat"), process)) return threads;
  const int32_t processBase = windowsPriority(process.nice, process.policy).base;
  const std::string folder = "/proc/" + std::to_string(pid) + "/task";
  for (pid_t tid : numericEntries(folder)) {
    StatFields stat;
    // A thread that exits while the folder is walked is skipped.
    if (!readStat(folder + "/" + std::to_string(tid) + "/stat", stat)) continue;
    const int32_t base = windowsPriority(stat.nice, stat.policy).base;
    threads.push_back({tid, base, base - processBase});
  }
  return threads;
}

// Compares case-insensitively and also accepts the name plus ".exe", so "Foo.EXE" matches "foo".
// The size test means ".exe" alone matches only a process named ".exe".
bool nameMatches(std::string_view given, std::string_view processName) noexcept {
  if (given.empty()) return false;
  if (equalNoCase(given, processName)) return true;
  return given.size() > 4 && equalNoCase(given.substr(given.size() - 4), ".exe") &&
         equalNoCase(given.substr(0, given.size() - 4), processName);
}

// Builds a full listing on each call; ids come back ascending.
std::vector<pid_t> findByName(std::string_view given) {
  std::vector<pid_t> ids;
  for (const ProcessInfo& info : listProcesses())
    if (nameMatches(given, info.shortName)) ids.push_back(info.pid);
  return ids;
}

}  // namespace sys
