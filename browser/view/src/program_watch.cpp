// Starting outside programs and watching how they end.
#include "browser/view/program_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/codec.h"
#include "platform/command_line.h"
#include "platform/ospath.h"
#include "platform/shell_open.h"

// The spawned child gets the browser's own environment.
extern char** environ;

namespace browser {
namespace {

// The receivers still alive, so that a watch ending after its receiver never posts to it.
// A receiver leaves the set as it is destroyed (on the GUI thread); the events already
// posted to it are dropped with it.
std::mutex receiversLock;
// receiversLock must be held around every use of the set; as a function-local static, the set
// exists before its first use.
std::set<QObject*>& liveReceivers() {
  static std::set<QObject*> receivers;
  return receivers;
}

// When installed, the recorder takes the place of starting programs: each start becomes a line
// handed to it, and its answer becomes the start's result.
std::function<bool(const std::string&)>& recorder() {
  static std::function<bool(const std::string&)> installed;
  return installed;
}

void watch(QObject* receiver) {
  std::lock_guard<std::mutex> hold(receiversLock);
  // Only the first watch of a receiver connects to its destroyed signal; later watches of the same
  // object add nothing.
  if (!liveReceivers().insert(receiver).second) return;
  QObject::connect(receiver, &QObject::destroyed, [receiver] {
    std::lock_guard<std::mutex> gone(receiversLock);
    liveReceivers().erase(receiver);
  });
}

// The child gets stdin from /dev/null, keeps only descriptors 0 to 2, has every signal at its
// default and none blocked, and runs in a new session. Any failed step returns -1.
pid_t spawn(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

std::string programFailureText(const ProgramFailure& failure, bool opener) {
  // A signal death gives only the signal text. Otherwise the exit code text is returned, with a
  // reason before it only for the opener and exit codes 1 to 4. For example, exit 2 of any other
  // program gives the code text alone.
  if (failure.signal != 0)
    return kSignalText + std::to_string(failure.signal) + kSignalEndText;
  const std::string code = kExitCodeText + std::to_string(failure.exitCode);
  const char* why = nullptr;
  if (opener) {
    switch (failure.exitCode) {
    case 1: why = "\xc3\xfc\xc1\xee\xd0\xd0\xd3\xd0\xce\xf3"; break;  // 命令行有误
    case 2: why = "\xce\xc4\xbc\xfe\xb2\xbb\xb4\xe6\xd4\xda"; break;  // 文件不存在
    case 3:  // 找不到打开它所需的程序
      why = "\xd5\xd2\xb2\xbb\xb5\xbd\xb4\xf2\xbf\xaa\xcb\xfc\xcb\xf9\xd0\xe8\xb5\xc4\xb3\xcc"
            "\xd0\xf2";
      break;
    case 4:  // 桌面没有能打开它的程序，或者打开失败
      why = "\xd7\xc0\xc3\xe6\xc3\xbb\xd3\xd0\xc4\xdc\xb4\xf2\xbf\xaa\xcb\xfc\xb5\xc4\xb3\xcc"
            "\xd0\xf2\xa3\xac\xbb\xf2\xd5\xdf\xb4\xf2\xbf\xaa\xca\xa7\xb0\xdc";
      break;
    default: break;
    }
  }
  // （…）around the code after a reason.
  return why != nullptr ? why + std::string("\xa3\xa8") + code + "\xa3\xa9" : code;
}

bool startWatched(const std::vector<std::string>& argv, QObject* receiver,
                  std::function<void(const ProgramFailure&)> failed) {
  // An empty argv or an empty program name starts nothing.
  if (argv.empty() || argv[0].empty()) return false;
  const pid_t pid = spawn(argv);
  if (pid <= 0) return false;
  // The receiver is registered before the thread starts, so a failure can never miss a receiver
  // that is still alive.
  if (receiver != nullptr) watch(receiver);
  // The waiting thread lives as long as the program; a program still running when the
  // browser ends goes on by itself.
  std::thread([pid, receiver, failed = std::move(failed)] {
    int status = 0;
    pid_t ended;
    do {
      // waitpid is retried whenever a signal interrupts it.
      ended = ::waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    // Nothing is posted when the wait failed, when there is no receiver or callback, or when the
    // program ended with exit code 0.
    if (ended != pid || receiver == nullptr || !failed) return;
    ProgramFailure failure;
    if (WIFSIGNALED(status)) failure.signal = WTERMSIG(status);
    else if (WIFEXITED(status)) failure.exitCode = WEXITSTATUS(status);
    if (failure.signal == 0 && failure.exitCode == 0) return;
    // The lock is held across both the check and the post, so the receiver cannot leave the set in
    // between; the queued call runs later on the receiver's thread.
    std::lock_guard<std::mutex> hold(receiversLock);
    if (liveReceivers().count(receiver) != 0)
      QMetaObject::invokeMethod(receiver, [failed, failure] { failed(failure); },
                                Qt::QueuedConnection);
  }).detach();
  return true;
}

bool startProgramWatched(const std::string& program, const std::vector<std::string>& arguments,
                         QObject* receiver, std::function<void(const ProgramFailure&)> failed) {
  // With a recorder installed, the quoted command line is handed over and nothing is started.
  if (recorder()) {
    std::string line = sys::quoteCommandProgram(program);
    for (const std::string& argument : arguments)
      line += " " + sys::quoteCommandArgument(argument, true);
    return recorder()(line);
  }
  const std::optional<std::string> path = platform::osPathFor(program);
  if (!path) return false;
  // The program path goes through findProgram. The arguments are converted from GBK to UTF-8, and
  // any argument that fails to convert ends the start with false.
  std::vector<std::string> argv{sys::findProgram(*path)};
  for (const std::string& argument : arguments) {
    std::string os;
    if (!platform::convert(argument, platform::CodePage::Gbk, platform::CodePage::Utf8, os))
      return false;
    argv.push_back(std::move(os));
  }
  return startWatched(argv, receiver, std::move(failed));
}

bool openWatched(const std::string& file, const std::string& parameters, QObject* receiver,
                 std::function<void(const ProgramFailure&, bool opener)> failed) {
  if (recorder()) return recorder()("shell " + file + " " + parameters);
  std::string target, osParameters;
  if (!platform::convert(file, platform::CodePage::Gbk, platform::CodePage::Utf8, target) ||
      !platform::convert(parameters, platform::CodePage::Gbk, platform::CodePage::Utf8,
                         osParameters))
    return false;
  // A target that is not an address is replaced by its OS path when it has one.
  if (!sys::isAddress(target))
    if (const std::optional<std::string> path = platform::osPathFor(file)) target = *path;
  std::vector<std::string> argv = sys::openCommand(target, osParameters);
  if (argv.empty()) return false;
  const std::string program = argv[0];
  // opener tells programFailureText that exit codes 1 to 4 carry the opener's meanings; it holds
  // for xdg-open given by name or by a path ending in /xdg-open.
  const bool opener = program == "xdg-open" ||
                      (program.size() > 9 && program.compare(program.size() - 9, 9, "/xdg-open") == 0);
  return startWatched(argv, receiver, [failed = std::move(failed), opener](const ProgramFailure& f) {
    failed(f, opener);
  });
}

void recordProgramStarts(std::function<bool(const std::string& line)> recorder) {
  // Installing an empty function brings back real starts, since recorder() then tests false.
  browser::recorder() = std::move(recorder);
}

}  // namespace browser
