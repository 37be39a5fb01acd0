// Processes, sessions, network and environment services, called by name through the
// kernel. The only process a test starts is a uniquely named copy of sleep, which the
// test ends itself; signals for ids of 0 and below go to a recording fake; sessions are
// those of a fake backend; names resolve on loopback only.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/ospath.h"
#include "platform/process_signal.h"
#include "platform/process_table.h"
#include "platform/spawn.h"
#include "sys/sessions.h"
#include "system_services_host.h"
#include "yubtest/temp_folder.h"

namespace runtime_test {
namespace {

namespace fs = std::filesystem;

// Holds the temporary folder and the unique name of the sleep copy, so that TearDown can find and
// end any copy a failed test left behind.
class Processes : public KernelHost {
protected:
  // Copies are ended before the folder is released and before the kernel is torn down.
  void TearDown() override {
    // Whatever a failed test left running of the copy is ended here.
    if (!name_.empty())
      for (pid_t pid : sys::findByName(name_)) sys::endProcess(pid);
    folder_.reset();
    KernelHost::TearDown();
  }

  // A copy of sleep with a name no other process has, in the sub-folder when one is given;
  // its operating-system path.
  std::string sleepCopy(const std::string& subFolder = "") {
    // Each call makes a fresh folder, so a test makes only one copy. Otherwise the name and folder
    // of an earlier copy would be lost.
    folder_.emplace();
    // The process id keeps the name unique between runs. For example, pid 4242 gives
    // "yubS9sleep4242".
    name_ = "yubS9sleep" + std::to_string(::getpid());
    if (!subFolder.empty()) fs::create_directories(folder_->path(subFolder));
    const std::string path = folder_->path(subFolder.empty() ? name_ : subFolder + "/" + name_);
    // copy_file fails if the destination already exists, which the fresh folder rules out.
    fs::copy_file("/bin/sleep", path);
    // owner_all gives the owner read, write and execute, so the copy can be started.
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  std::string run1(const char* name, YUB_X arg) { return run(name, {std::move(arg)}); }

  std::optional<yubtest::TempFolder> folder_;  // made by the first copy
  // Stays empty until sleepCopy runs, so TearDown skips the search in tests that start nothing.
  std::string name_;
};

// A shell that kills itself with signal 9 gives 137. A non-text argument or no argument at all is
// refused.
TEST_F(Processes, SystemGivesTheExitStatus) {
  EXPECT_EQ(run1("Util::system", YUB_X("exit 3")), "3");
  EXPECT_EQ(run1("Util::system", YUB_X("true")), "0");
  EXPECT_EQ(run1("Util::system", YUB_X("kill -9 $$")), "137");  // 128 + signal
  EXPECT_EQ(run1("Util::system", YUB_X(1)), "refused");
  EXPECT_EQ(run("Util::system", {}), "refused");
  EXPECT_EQ(run("Util::clearScreen", {}), "0");
}

TEST_F(Processes, StartedCopyIsFoundEndedOnceAndReaped) {
  const std::string path = sleepCopy();
  // Drive form, backslashes, and a ".exe" the file does not have.
  std::string line = platform::fromOsPath(path) + ".exe 30";
  // Backslashes make the line look like a Windows path.
  for (char& c : line)
    if (c == '/') c = '\\';
  EXPECT_EQ(run1("Util::winExec", YUB_X(line)), "1");
  // Exactly one process with the unique name shows that the ".exe" suffix missing from the file
  // was ignored.
  const std::vector<pid_t> started = sys::findByName(name_);
  ASSERT_EQ(started.size(), 1u);

  std::string upper = name_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Lookup ignores case and a trailing ".EXE".
  EXPECT_EQ(run1("Util::findProc", YUB_X(upper + ".EXE")), "1");
  EXPECT_EQ(run1("Util::findProc", YUB_X(name_)), "1");
  EXPECT_EQ(run1("Util::findProc", YUB_X("C:/x/" + name_)), "0");  // a path names nothing

  // killProc accepts a path with a different folder, unlike findProc, and matches on the file
  // name.
  EXPECT_EQ(run1("Util::killProc", YUB_X("C:\\x\\" + upper + ".EXE")), "1");
  // Waits up to 10 seconds for the process to be reaped, so the next lookup does not race the
  // exit.
  EXPECT_TRUE(sys::waitReaped(started[0], std::chrono::seconds(10)));
  EXPECT_EQ(run1("Util::findProc", YUB_X(name_)), "0");
  // Nothing left to end: 0, not the 1 the old service gave for anything.
  EXPECT_EQ(run1("Util::killProc", YUB_X(name_)), "0");
}

// An unquoted program path holding blanks is found as Windows finds it: the shortest run of
// the line up to a blank that names a file; the rest are its arguments.
TEST_F(Processes, AnUnquotedProgramPathWithBlanksIsFound) {
  // The sub-folder name holds two blanks in a row, so the line has several blank-ended runs to
  // try.
  const std::string path = sleepCopy("my  program files");
  std::string line = platform::fromOsPath(path) + ".exe 30";
  for (char& c : line)
    if (c == '/') c = '\\';
  // With "-none" added, no run of the line up to a blank names a file, so nothing starts.
  EXPECT_EQ(run1("Util::winExec", YUB_X(platform::fromOsPath(path) + "-none 30")), "0");
  EXPECT_EQ(run1("Util::winExec", YUB_X(line)), "1");
  const std::vector<pid_t> started = sys::findByName(name_);
  ASSERT_EQ(started.size(), 1u);
  // killProc also takes a numeric process id.
  EXPECT_EQ(run1("Util::killProc", YUB_X(static_cast<int32_t>(started[0]))), "1");
  EXPECT_TRUE(sys::waitReaped(started[0], std::chrono::seconds(10)));
}

TEST_F(Processes, CreateProcAndShellExecuteStartProgramsAndKillProcTakesAnId) {
  const std::string path = sleepCopy();
  // createProc takes a quoted path, the program followed by its arguments.
  EXPECT_EQ(run1("Util::createProc", YUB_X("\"" + path + "\" 30")), "1");
  YUB_X file(platform::fromOsPath(path)), parameters("30");
  YUB_X result;
  // shellExecute takes the file and its parameters as separate texts, and its int result is 1.
  ASSERT_EQ(call("Util::shellExecute", &result, {&file, &parameters}), 1);
  EXPECT_EQ(intOf(result), 1);
  const std::vector<pid_t> started = sys::findByName(name_);
  // One copy from each service makes two.
  ASSERT_EQ(started.size(), 2u);
  for (pid_t pid : started) {
    EXPECT_EQ(run1("Util::killProc", YUB_X(static_cast<int32_t>(pid))), "1");
    EXPECT_TRUE(sys::waitReaped(pid, std::chrono::seconds(10)));
  }
  EXPECT_TRUE(sys::findByName(name_).empty());
}

// A start that fails answers 0, while an argument of the wrong kind is refused.
TEST_F(Processes, StartFailuresAreReportedAndOtherKindsRefused) {
  EXPECT_EQ(run1("Util::winExec", YUB_X("/nonexistent/yub-s9-program.exe a b")), "0");
  EXPECT_EQ(run1("Util::winExec", YUB_X("")), "0");
  EXPECT_EQ(run1("Util::winExec", YUB_X("   ")), "0");
  EXPECT_EQ(run1("Util::winExec", YUB_X(3)), "refused");
  EXPECT_EQ(run("Util::shellExecute", {YUB_X("/bin/true"), YUB_X(1)}), "refused");
  EXPECT_EQ(run("Util::shellExecute", {}), "refused");
  EXPECT_EQ(run1("Util::killProc", YUB_X(1.5)), "refused");
  EXPECT_EQ(run1("Util::findProc", YUB_X(1)), "refused");
  // A name that matches no process answers 0 rather than being refused.
  EXPECT_EQ(run1("Util::killProc", YUB_X("no-such-yub-s9-process.exe")), "0");
}

// Each (pid, signal) pair the fake kill was asked for.
std::vector<std::pair<pid_t, int>> g_sent;
// Records the request and reports success without sending anything.
int recordKill(pid_t pid, int signal) {
  g_sent.emplace_back(pid, signal);
  return 0;
}

// In POSIX kill, 0 and negative ids address groups or every process, so these must be refused
// before any signal is sent.
TEST_F(Processes, KillProcOfZeroOrBelowIsRefusedWithoutAnySignal) {
  g_sent.clear();
  const sys::KillPrimitive previous = sys::setKillPrimitive(&recordKill);
  EXPECT_EQ(run1("Util::killProc", YUB_X(0)), "refused");
  EXPECT_EQ(run1("Util::killProc", YUB_X(-1)), "refused");
  EXPECT_EQ(run1("Util::killProc", YUB_X(-2147483647 - 1)), "refused");
  // The real primitive is restored before the check, because EXPECT failures do not stop the test.
  sys::setKillPrimitive(previous);
  EXPECT_TRUE(g_sent.empty());
}

TEST_F(Processes, ListingsShowThisProcessAndItsExecutableFirst) {
  const int32_t self = static_cast<int32_t>(::getpid());
  EXPECT_EQ(run("Util::getProcID", {}), std::to_string(self));
  // The executable path is read from /proc and converted to the program's path form for
  // comparison.
  const std::string exe = platform::fromOsPath(fs::read_symlink("/proc/self/exe").string());

  YUB_X procs;
  ASSERT_EQ(call("Util::enumLocalProcs", &procs), 1);
  bool found = false;
  for (int32_t k = 0; k < sizeOf(procs); ++k) {
    YUB_X record = at(procs, k);
    if (intOf(member(record, "procID")) != self) continue;
    found = true;
    EXPECT_EQ(textOf(member(record, "procName")), exe);
    EXPECT_EQ(textOf(member(record, "procShortName")), "runtime_system_tests");
    EXPECT_EQ(intOf(member(record, "parentProcID")), static_cast<int32_t>(::getppid()));
    EXPECT_GE(intOf(member(record, "threadCount")), 1);
    // The priority is read from the process table, so the expectation holds however this run is
    // niced.
    const sys::Priority priority = sys::readProcess(self)->priority;  // as this run is niced
    EXPECT_EQ(intOf(member(record, "priorityBase")), priority.base);
    EXPECT_EQ(intOf(member(record, "priorityClass")), priority.windowsClass);
  }
  EXPECT_TRUE(found);

  YUB_X pid(self), modules;
  ASSERT_EQ(call("Util::enumProcModules", &modules, {&pid}), 1);
  // More than one module, with the first being the executable itself.
  ASSERT_GT(sizeOf(modules), 1);
  YUB_X first = at(modules, 0);
  EXPECT_EQ(textOf(member(first, "exePath")), exe);
  EXPECT_EQ(textOf(member(first, "moduleName")), "runtime_system_tests");
  EXPECT_EQ(intOf(member(first, "processID")), self);
  EXPECT_EQ(intOf(member(first, "glblcntUsage")), 0xFFFF);
  EXPECT_GT(intOf(member(first, "baseSize")), 0);

  YUB_X threads;
  ASSERT_EQ(call("Util::enumProcThreads", &threads, {&pid}), 1);
  // The kernel thread id of the calling thread, which is what the thread records carry.
  const int32_t me = static_cast<int32_t>(::syscall(SYS_gettid));
  bool mine = false;
  for (int32_t k = 0; k < sizeOf(threads); ++k) {
    YUB_X record = at(threads, k);
    if (intOf(member(record, "threadID")) != me) continue;
    mine = true;
    EXPECT_EQ(intOf(member(record, "deltaPriority")), 0);  // not niced apart from the process
  }
  EXPECT_TRUE(mine);

  EXPECT_EQ(run1("Util::enumProcModules", YUB_X("1")), "refused");
  // A refused call leaves the result as the helper set it, shown as '<untouched>'.
  EXPECT_EQ(run("Util::enumProcModules", {YUB_X("1")}, false), "'<untouched>'");
  EXPECT_EQ(run("Util::enumProcThreads", {}), "refused");
}

// Records what was asked of it; logs nobody off.
class FakeSessions final : public sys::SessionBackend {
public:
  // Three sessions: one with an empty user name and one with a non-ASCII name.
  std::vector<sys::SessionInfo> list() override {
    return {{3, "alice"}, {7, ""}, {12, "\xE5\xBC\xA0\xE4\xB8\x89"}};  // 张三 in UTF-8
  }
  // Logoff succeeds only for session 7, and every id asked for is recorded.
  bool logoff(int32_t id) override {
    asked.push_back(id);
    return id == 7;
  }
  std::vector<int32_t> asked;
};

TEST_F(Processes, SessionsComeFromTheBackendAndLogoffIsOnlyAsked) {
  auto fake = std::make_shared<FakeSessions>();
  // The previous backend is restored at the end.
  auto previous = sys::setSessionBackend(fake);
  YUB_X sessions;
  ASSERT_EQ(call("Util::enumLocalSessions", &sessions), 1);
  ASSERT_EQ(sizeOf(sessions), 3);
  YUB_X last = at(sessions, 2);
  EXPECT_EQ(intOf(member(last, "sessionID")), 12);
  // The name reaches the program as different bytes from those the backend gave.
  EXPECT_EQ(textOf(member(last, "userName")), "\xD5\xC5\xC8\xFD");  // 张三 in GBK
  YUB_X second = at(sessions, 1);
  EXPECT_EQ(textOf(member(second, "userName")), "");

  // Backend success gives 1 and failure gives 0. The text id is refused and never reaches the
  // backend, so only 7 and 9 are recorded.
  EXPECT_EQ(run1("Util::logoffLocalSession", YUB_X(7)), "1");
  EXPECT_EQ(run1("Util::logoffLocalSession", YUB_X(9)), "0");
  EXPECT_EQ(run1("Util::logoffLocalSession", YUB_X("7")), "refused");
  EXPECT_EQ(fake->asked, (std::vector<int32_t>{7, 9}));
  sys::setSessionBackend(previous);
}

TEST_F(Processes, NamesResolveOnLoopback) {
  EXPECT_EQ(run1("Util::domainToIp", YUB_X("localhost")), "'127.0.0.1'");
  // An empty name gives an empty text, not a refusal.
  EXPECT_EQ(run1("Util::domainToIp", YUB_X("")), "''");
  EXPECT_EQ(run1("Util::domainToIp", YUB_X(1)), "refused");
  EXPECT_NE(run("Util::getHostName", {}), "''");
}

class Environment : public KernelHost {
protected:
  // Records which of the three variables were set before the test, with their values.
  void SetUp() override {
    KernelHost::SetUp();
    for (const char* name : {"USERNAME", "USER", "YUB_S9_VAR"})
      if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
  }
  void TearDown() override {
    // Unsetting first removes variables the test created that had no earlier value, and the loop
    // below then puts back the saved ones.
    for (const char* name : {"USERNAME", "USER", "YUB_S9_VAR"}) ::unsetenv(name);
    for (auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    KernelHost::TearDown();
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(Environment, VariablesRoundTripAndTheUserNameFallsBack) {
  // The value is handed over in the program's text form, which differs from the environment's
  // bytes.
  EXPECT_EQ(run("Util::setEnvVar", {YUB_X("YUB_S9_VAR"), YUB_X("a \xBA\xBA")}), "1");
  EXPECT_STREQ(std::getenv("YUB_S9_VAR"), "a \xE6\xB1\x89");  // UTF-8 in the environment
  EXPECT_EQ(run("Util::getEnvVar", {YUB_X("YUB_S9_VAR")}), "'a \xBA\xBA'");
  // A 10240-byte value is stored, but reading it back gives an empty text.
  EXPECT_EQ(run("Util::setEnvVar", {YUB_X("YUB_S9_VAR"), YUB_X(std::string(10240, 'x'))}), "1");
  EXPECT_EQ(run("Util::getEnvVar", {YUB_X("YUB_S9_VAR")}), "''");  // too long
  EXPECT_EQ(run("Util::getEnvVar", {YUB_X("YUB_S9_MISSING")}), "''");
  // An empty name, or a name containing '=', is one that POSIX setenv does not accept, so these
  // answer 0.
  EXPECT_EQ(run("Util::setEnvVar", {YUB_X(""), YUB_X("x")}), "0");
  EXPECT_EQ(run("Util::setEnvVar", {YUB_X("A=B"), YUB_X("x")}), "0");
  EXPECT_EQ(run("Util::setEnvVar", {YUB_X("YUB_S9_VAR"), YUB_X(1)}), "refused");

  ::setenv("USERNAME", "win-user", 1);
  ::setenv("USER", "linux-user", 1);
  // USERNAME is preferred over USER when both are set.
  EXPECT_EQ(run("Util::getCurrentUserName", {}), "'win-user'");
  ::unsetenv("USERNAME");
  EXPECT_EQ(run("Util::getCurrentUserName", {}), "'linux-user'");
  ::unsetenv("USER");
  EXPECT_NE(run("Util::getCurrentUserName", {}), "''");  // the account of the effective user
  EXPECT_NE(run("Util::getComputerName", {}), "''");
}

}  // namespace
}  // namespace runtime_test
