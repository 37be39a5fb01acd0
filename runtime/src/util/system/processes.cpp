// Processes: running a shell command, starting programs and documents, finding, ending and
// listing processes with their modules and threads.
//
// Only "Util::system" hands text to a shell (running a command line is its job); every
// other start splits its command line itself and starts the program directly.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/blocking_region.h"
#include "platform/command_line.h"
#include "platform/ospath.h"
#include "platform/process_signal.h"
#include "platform/process_table.h"
#include "platform/shell_open.h"
#include "platform/spawn.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/result_list.h"
#include "util/text/gbk_text.h"
#include "util/text/os_text.h"

namespace util {
namespace {

// Where the file name of a GBK path starts: after the last "/" or "\" that is a character
// of its own (a GBK trail byte may be 0x5C, the code of "\").
std::size_t fileNameStart(std::string_view path) noexcept {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); i += text::charLengthAt(path, i))
    if (path[i] == '/' || path[i] == '\\') start = i + 1;
  return start;
}

// The system's form of a process's path: a file path in drive form, a bare command name
// as it is (both GBK).
std::string systemPathOf(const std::string& osPath) {
  return !osPath.empty() && osPath[0] == '/' ? platform::fromOsPath(osPath)
                                             : ostext::fromOs(osPath);
}

// Starts the program a Windows command line names (GBK); true when it was started.
// The program token as a file of this system: "/" separators, the letter case of the
// existing path.
std::string programFile(std::string_view token) {
  std::string path = sys::programPathOf(token);
  if (path.find('/') != std::string::npos) path = platform::resolveCase(path);
  return path;
}

// Whether the program file exists, also without a ".exe" it is named with. Only a file
// counts: a folder named like the start of a path ("e2e" beside "e2e template") is no
// program.
bool programFileExists(const std::string& path) {
  auto isFile = [](const std::string& p) {
    struct stat info {};
    return ::stat(p.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
  };
  if (isFile(path)) return true;
  return sys::endsWithExe(path) && isFile(path.substr(0, path.size() - 4));
}

bool startCommandLine(std::string_view line) {
  const std::optional<std::string> utf8 = ostext::toOs(line);
  if (!utf8) return false;
  std::vector<std::string> args = sys::splitWindowsCommandLine(*utf8);
  if (args.empty()) return false;
  args[0] = programFile(args[0]);
  // An unquoted program path holding blanks: as Windows does, the program is the shortest
  // run of the line up to a blank or tab that names an existing file, the rest its
  // arguments ("C:\Program Files\x.exe a" starts "C:\Program Files\x.exe" with "a").
  const std::string_view text(*utf8);
  const std::size_t start = text.find_first_not_of(" \t");
  if (args[0].find('/') != std::string::npos && !programFileExists(args[0]) &&
      start != std::string_view::npos && text[start] != '"') {
    const std::size_t quote = text.find('"', start);
    for (std::size_t end = text.find_first_of(" \t", start);
         end != std::string_view::npos && end < quote;
         end = text.find_first_of(" \t", end + 1)) {
      std::size_t next = text.find_first_of(" \t", end + 1);
      if (next == std::string_view::npos || next > quote) next = std::min(quote, text.size());
      const std::string candidate = programFile(text.substr(start, next - start));
      if (!programFileExists(candidate)) continue;
      args = sys::splitWindowsCommandLine(std::string("x").append(text.substr(next)));
      args[0] = candidate;
      break;
    }
  }
  return sys::startDetached(std::move(args)) > 0;
}

// ---- running and starting -------------------------------------------------------------

// The exit status of `/bin/sh -c text` (128 + signal for a signal death, -1 when the shell
// cannot be started or the wait was given up: the thread is being stopped, or the user
// stopped the script at the slow-script question). Waiting lets go of the thread's script
// lock, as every wait does.
uint8_t systemCommand(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1) || !r->argv[0]->isString()) return 0;
  return guarded([&]() -> uint8_t {
    const std::string command = ostext::toOsOrRaw(stringOf(r->argv[0]));
    int status = -1;
    {
      platform::BlockingRegion region;
      status = sys::runShell(command);
    }
    return answerInt(r, status);
  });
}

// Clears the terminal when standard output is one; the status of that, 0.
uint8_t clearScreen(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (::isatty(STDOUT_FILENO)) {
    std::fflush(stdout);
    std::fputs("\x1b[H\x1b[2J\x1b[3J", stdout);
    std::fflush(stdout);
  }
  return answerInt(r, 0);
}

// "Util::winExec" and "Util::createProc": 1 when the program started (not waited for).
uint8_t startProgram(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1) || !r->argv[0]->isString()) return 0;
  return guarded([&]() -> uint8_t {
    return answerBool(r, startCommandLine(stringOf(r->argv[0])));
  });
}

// (file [, parameters]): a program is started with the parameters, anything else opened
// with xdg-open; 1 when that start succeeded (not waited for).
uint8_t shellExecute(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if ((r->argc != 1 && r->argc != 2) || !objmodel::argsPresent(r)) return 0;
  if (!r->argv[0]->isString() || (r->argc == 2 && !r->argv[1]->isString())) return 0;
  return guarded([&]() -> uint8_t {
    const std::string_view file = stringOf(r->argv[0]);
    const std::optional<std::string> target =
        sys::isAddress(file) ? ostext::toOs(file) : platform::osPathFor(file);
    const std::optional<std::string> parameters =
        ostext::toOs(r->argc == 2 ? stringOf(r->argv[1]) : std::string_view());
    if (!target || target->empty() || !parameters) return answerBool(r, false);
    return answerBool(r, sys::startDetached(sys::openCommand(*target, *parameters)) > 0);
  });
}

// ---- finding and ending ---------------------------------------------------------------

// The first running process named so (see sys::nameMatches) that this process may signal;
// 0 when there is none.
pid_t firstSignallable(std::string_view gbkName) {
  const std::optional<std::string> name = ostext::toOs(gbkName);
  if (!name || name->empty()) return 0;
  for (pid_t pid : sys::findByName(*name))
    if (sys::maySignal(pid)) return pid;
  return 0;
}

// Ends the first running process named so that this process may signal. Each one found is
// pinned by a pidfd and its name read again through the pin before the signal goes out
// through it: a process that ended after the lookup and whose id went to another process is
// never hit. False when none was ended.
bool endFirstNamed(std::string_view gbkName) {
  const std::optional<std::string> name = ostext::toOs(gbkName);
  if (!name || name->empty()) return false;
  for (pid_t pid : sys::findByName(*name)) {
    sys::PinnedProcess process(pid);
    if (!process.valid()) continue;
    const std::optional<sys::ProcessInfo> still = sys::readProcess(pid);
    if (!still || !sys::nameMatches(*name, still->shortName)) continue;
    if (process.end()) return true;
  }
  return false;
}

// 1 when a process has that executable file name; a path (anything with a separator)
// names no process.
uint8_t findProc(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  if (!r->argv[0]->isString()) return 0;
  return guarded([&]() -> uint8_t {
    const std::string_view name = stringOf(r->argv[0]);
    if (fileNameStart(name) != 0) return answerBool(r, false);
    return answerBool(r, firstSignallable(name) != 0);
  });
}

// A text: the file name of that path, the first process of that name is ended. An int:
// that process id. 1 only when a process was ended. An id of 0 or below is refused (it
// would reach a whole process group or every process).
uint8_t killProc(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  YUB_X* target = r->argv[0];
  if (target->isInt()) {
    int32_t pid = 0;
    if (!target->getInt(pid) || pid <= 0) return 0;
    return answerBool(r, sys::endProcess(pid));
  }
  if (!target->isString()) return 0;
  return guarded([&]() -> uint8_t {
    const std::string_view path = stringOf(target);
    return answerBool(r, endFirstNamed(path.substr(fileNameStart(path))));
  });
}

uint8_t getProcID(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return answerInt(r, static_cast<int32_t>(::getpid()));
}

// ---- listings -------------------------------------------------------------------------

int32_t clampToInt(uint64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

// One record of "Util::enumLocalProcs".
void describeProcess(ObjectBuilder& record, const sys::ProcessInfo& info) {
  record.setText("procName", systemPathOf(info.path));
  record.setText("procShortName", ostext::fromOs(info.shortName));
  record.setInt("procID", info.pid);
  record.setInt("threadCount", info.threadCount);
  record.setInt("parentProcID", info.parent);
  record.setInt("priorityBase", info.priority.base);
  record.setInt("priorityClass", info.priority.windowsClass);
}

// One record of "Util::enumProcModules" (the executable module comes first). The usage
// counts are the constant Windows reports since it stopped counting; the load address is
// its low 32 bits (an int cannot hold a 64-bit address) and the size is capped at the
// largest int.
void describeModule(ObjectBuilder& record, const sys::ModuleInfo& module, int32_t pid) {
  const std::string path = platform::fromOsPath(module.path);
  record.setText("moduleName", path.substr(fileNameStart(path)));
  record.setText("exePath", path);
  record.setInt("processID", pid);
  record.setInt("glblcntUsage", 0xFFFF);
  record.setInt("proccntUsage", 0xFFFF);
  record.setInt("baseAddress", static_cast<int32_t>(static_cast<uint32_t>(module.base)));
  record.setInt("baseSize", clampToInt(module.size));
}

// One record of "Util::enumProcThreads".
void describeThread(ObjectBuilder& record, const sys::ThreadInfo& thread, int32_t /*pid*/) {
  record.setInt("threadID", thread.id);
  record.setInt("basePriority", thread.basePriority);
  record.setInt("deltaPriority", thread.deltaPriority);
}

uint8_t enumLocalProcs(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return guarded(
      [&]() -> uint8_t { return answerRecords(r, sys::listProcesses(), describeProcess); });
}

// (pid): what the per-process listings share: the checks, then a list of one record for
// each item items(pid) gives, filled by describe(record, item, pid).
template <typename Items, typename Describe>
uint8_t listForProcess(YUB_CallRecord* r, Items items, Describe describe) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  int32_t pid = 0;
  if (!intArg(r->argv[0], pid)) return 0;
  return guarded([&]() -> uint8_t {
    return answerRecords(r, items(pid), [&](ObjectBuilder& record, const auto& item) {
      describe(record, item, pid);
    });
  });
}

uint8_t enumProcModules(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return listForProcess(r, sys::listModules, describeModule);
}

uint8_t enumProcThreads(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return listForProcess(r, sys::listThreads, describeThread);
}

constexpr Row kRows[] = {
    {"Util::system", &systemCommand},
    {"Util::winExec", &startProgram},
    {"Util::shellExecute", &shellExecute},
    {"Util::clearScreen", &clearScreen},
    {"Util::enumLocalProcs", &enumLocalProcs},
    {"Util::enumProcModules", &enumProcModules},
    {"Util::enumProcThreads", &enumProcThreads},
    {"Util::getProcID", &getProcID},
    {"Util::findProc", &findProc},
    {"Util::createProc", &startProgram},
    {"Util::killProc", &killProc},
};

}  // namespace

std::span<const Row> processRows() { return kRows; }

}  // namespace util
