// The operating-system layer under the process, session, network and time services,
// tested directly: command-line splitting, name matching, priority mapping, the weekday
// calendar, the /proc listings of this very process, the guarded kill primitive and
// name resolution on loopback.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/host_names.h"
#include "platform/process_signal.h"
#include "platform/process_table.h"
#include "platform/shell_open.h"
#include "platform/spawn.h"
#include "sys/local_time.h"
#include "yubtest/temp_folder.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsByTheWindowsRules) {
  struct Case {
    const char* line;
    Args expect;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"prog", {"prog"}},
      {"  prog  a   b ", {"prog", "a", "b"}},
      // The program token: quotes group, backslashes are plain.
      {"\"C:\\Program Files\\x.exe\" -v", {"C:\\Program Files\\x.exe", "-v"}},
      {"C:\\a\\\"b c\" d", {"C:\\a\\b c", "d"}},
      // Arguments: quoting, backslashes before quotes, doubled quotes inside quotes.
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\\\\b", {"p", "a\\\\b"}},
      {"p a\\\"b", {"p", "a\"b"}},
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},
      {"p \"a\"\"b\"", {"p", "a\"b"}},
      {"p \"\"", {"p", ""}},
      {"p \"unterminated arg", {"p", "unterminated arg"}},
      {"p \"x\"y", {"p", "xy"}},
      // Shell characters are plain text: nothing here is interpreted.
      {"p ;rm -rf $HOME |x `y`", {"p", ";rm", "-rf", "$HOME", "|x", "`y`"}},
      // UTF-8 text passes through byte for byte.
      {"p \xE6\xB1\x89\xE5\xAD\x97", {"p", "\xE6\xB1\x89\xE5\xAD\x97"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(sys::splitWindowsCommandLine(c.line), c.expect);
  }
}

// A path written after a program comes back from the splitter as one argument, whatever
// blanks, quotes and backslashes it holds.
TEST(CommandLine, QuotedArgumentsSplitBackWhole) {
  struct Case {
    const char* text;
    const char* quoted;
  } cases[] = {
      {"", "\"\""},
      {"plain\\path.yubc", "plain\\path.yubc"},  // nothing to quote: unchanged
      {"\\my docs\\a b.yubc", "\"\\my docs\\a b.yubc\""},
      {"Z:\\tab\there", "\"Z:\\tab\there\""},
      {"ends in\\", "\"ends in\\\\\""},  // the closing quote is not escaped
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b c", "\"a\\\\\\\"b c\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string quoted = sys::quoteCommandArgument(c.text, false);
    EXPECT_EQ(quoted, c.quoted);
    EXPECT_EQ(sys::splitWindowsCommandLine("p " + quoted + " next"), (Args{"p", c.text, "next"}));
  }
}

// GBK: the second byte of a double-byte character may be 0x5C; before the closing quote it
// is no backslash and is not doubled (the line reaches the splitter as UTF-8).
TEST(CommandLine, QuotingGbkLeavesTrailBytesAlone) {
  const std::string gbk = "\\a b\\\x95\x5c";  // "\a b\" + a character whose trail is 0x5C
  EXPECT_EQ(sys::quoteCommandArgument(gbk, true), "\"" + gbk + "\"");
  EXPECT_EQ(sys::quoteCommandArgument(gbk, false), "\"" + gbk + "\\\"");
}

TEST(CommandLine, QuotedProgramsGroupOnlyWhenNeeded) {
  EXPECT_EQ(sys::quoteCommandProgram("/opt/yub/bin/yubConsole.exe"), "/opt/yub/bin/yubConsole.exe");
  const std::string spaced = "Z:\\my apps\\yubConsole.exe";
  EXPECT_EQ(sys::quoteCommandProgram(spaced), "\"" + spaced + "\"");
  EXPECT_EQ(sys::splitWindowsCommandLine(sys::quoteCommandProgram(spaced) + " x"),
            (Args{spaced, "x"}));
}

TEST(CommandLine, ProgramPathUsesSlashesAndDropsTheDrive) {
  EXPECT_EQ(sys::programPathOf("C:\\tools\\x.exe"), "/tools/x.exe");
  EXPECT_EQ(sys::programPathOf("z:/usr/bin/env"), "/usr/bin/env");
  EXPECT_EQ(sys::programPathOf("bin\\tool"), "bin/tool");
  EXPECT_EQ(sys::programPathOf("sleep"), "sleep");
}

// Starting and opening agree on which names have a ".exe" to drop: a bare ".exe" has none.
TEST(CommandLine, ExeSuffixNeedsANameBeforeIt) {
  EXPECT_TRUE(sys::endsWithExe("x.exe"));
  EXPECT_TRUE(sys::endsWithExe("/bin/Tool.EXE"));
  EXPECT_FALSE(sys::endsWithExe(".exe"));
  EXPECT_FALSE(sys::endsWithExe("exe"));
  EXPECT_FALSE(sys::endsWithExe("x.ex"));
}

TEST(ProcessNames, MatchWithoutCaseAndWithATrailingExe) {
  struct Case {
    const char* given;
    const char* process;
    bool expect;
  } cases[] = {
      {"", "sleep", false},
      {"sleep", "sleep", true},
      {"SLEEP", "sleep", true},
      {"sleep.exe", "sleep", true},
      {"Sleep.EXE", "sleep", true},
      {"notepad.exe", "notepad.exe", true},
      {".exe", "", false},
      {"sleep.ex", "sleep", false},
      {"sleepy", "sleep", false},
      {"/bin/sleep", "sleep", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.given) + " / " + c.process);
    EXPECT_EQ(sys::nameMatches(c.given, c.process), c.expect);
  }
}

TEST(ProcessPriority, MapsNiceAndPolicyToWindowsClasses) {
  struct Case {
    int nice, policy, base, windowsClass;
  } cases[] = {
      {0, SCHED_OTHER, 8, 0x20},     {4, SCHED_OTHER, 8, 0x20},      {-4, SCHED_OTHER, 8, 0x20},
      {5, SCHED_OTHER, 6, 0x4000},   {14, SCHED_BATCH, 6, 0x4000},   {15, SCHED_OTHER, 4, 0x40},
      {19, SCHED_OTHER, 4, 0x40},    {0, SCHED_IDLE, 4, 0x40},       {-5, SCHED_OTHER, 10, 0x8000},
      {-14, SCHED_OTHER, 10, 0x8000}, {-15, SCHED_OTHER, 13, 0x80},  {-20, SCHED_OTHER, 13, 0x80},
      {0, SCHED_FIFO, 24, 0x100},    {19, SCHED_RR, 24, 0x100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nice " << c.nice << " policy " << c.policy);
    const sys::Priority p = sys::windowsPriority(c.nice, c.policy);
    EXPECT_EQ(p.base, c.base);
    EXPECT_EQ(p.windowsClass, c.windowsClass);
  }
}

TEST(LocalTime, WeekdayOfPackedDates) {
  struct Case {
    int32_t date;
    std::optional<int32_t> expect;
  } cases[] = {
      {18991231, std::nullopt},  // before 1900
      {20241301, std::nullopt},  // month 13
      {20240001, std::nullopt},
      {20240100, std::nullopt},  // day 0
      {20240132, std::nullopt},
      {-20240101, std::nullopt},
      {2147483647, std::nullopt},
      {20240101, 1},  // Monday
      {20240107, 7},  // Sunday
      {20240131, 3},
      {20230230, 4},  // rolls over to 2 March 2023, a Thursday
      {20240229, 4},
      {19000101, 1},
      {99991231, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(sys::weekdayOf(c.date), c.expect);
  }
}

TEST(LocalTime, NowIsAPlausiblePackedDateAndTime) {
  const sys::LocalStamp now = sys::localNow();
  EXPECT_GE(now.date, 20240101);
  EXPECT_LT(now.date, 99991231);
  EXPECT_GE(now.time, 0);
  EXPECT_LE(now.time, 235960);
  EXPECT_LE(now.time % 100, 60);
  EXPECT_LT(now.time % 10000 / 100, 60);
  EXPECT_GE(sys::millisSinceLoad(), 0);
}

TEST(ProcessTable, ListsThisProcessWithItsExecutableAndThreads) {
  const pid_t self = ::getpid();
  const std::vector<sys::ProcessInfo> all = sys::listProcesses();
  auto found = std::find_if(all.begin(), all.end(),
                            [&](const sys::ProcessInfo& p) { return p.pid == self; });
  ASSERT_NE(found, all.end());
  char exe[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  EXPECT_EQ(found->path, exe);
  EXPECT_EQ(found->shortName, "runtime_system_tests");
  EXPECT_EQ(found->parent, ::getppid());
  EXPECT_GE(found->threadCount, 1);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                             [](const auto& a, const auto& b) { return a.pid < b.pid; }));

  const std::vector<sys::ModuleInfo> modules = sys::listModules(self);
  ASSERT_GE(modules.size(), 2u);  // the program and at least the C library
  EXPECT_EQ(modules.front().path, exe);
  EXPECT_GT(modules.front().size, 0u);
  EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](const sys::ModuleInfo& m) {
    return m.path.find("libc.so") != std::string::npos;
  }));

  const std::vector<sys::ThreadInfo> threads = sys::listThreads(self);
  const pid_t me = static_cast<pid_t>(::syscall(SYS_gettid));
  EXPECT_TRUE(std::any_of(threads.begin(), threads.end(),
                          [&](const sys::ThreadInfo& t) { return t.id == me; }));
  // Other copies of this program may run beside it (parallel test runs).
  const std::vector<pid_t> named = sys::findByName("RUNTIME_SYSTEM_TESTS.exe");
  EXPECT_NE(std::find(named.begin(), named.end(), self), named.end());

  EXPECT_TRUE(sys::listModules(0).empty());
  EXPECT_TRUE(sys::listThreads(-1).empty());
  EXPECT_FALSE(sys::readProcess(0).has_value());
}

// Records what would have been sent instead of sending it.
std::vector<std::pair<pid_t, int>> g_sent;
int recordKill(pid_t pid, int signal) {
  g_sent.emplace_back(pid, signal);
  return 0;
}

TEST(ProcessSignal, IdsOfZeroAndBelowNeverReachKill) {
  g_sent.clear();
  sys::KillPrimitive previous = sys::setKillPrimitive(&recordKill);
  EXPECT_FALSE(sys::endProcess(0));
  EXPECT_FALSE(sys::endProcess(-1));
  EXPECT_FALSE(sys::endProcess(-12345));
  EXPECT_FALSE(sys::maySignal(0));
  EXPECT_FALSE(sys::maySignal(-1));
  EXPECT_TRUE(g_sent.empty());
  // A positive id reaches the primitive (recorded, nothing is sent).
  EXPECT_TRUE(sys::endProcess(4242));
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0], std::make_pair(pid_t(4242), SIGKILL));
  sys::setKillPrimitive(previous);
}

// A pinned process is signalled only while it is the same process: once the child this test
// started has ended and been reaped, its id may go to another process, and the pin ends
// nothing.
TEST(ProcessSignal, APinEndsOnlyTheProcessItPinned) {
  EXPECT_FALSE(sys::PinnedProcess(0).valid());
  EXPECT_FALSE(sys::PinnedProcess(-1).valid());
  EXPECT_FALSE(sys::PinnedProcess(0).end());
  for (bool reapFirst : {false, true}) {
    SCOPED_TRACE(reapFirst ? "reaped before the signal" : "running");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::pause();
      ::_exit(0);
    }
    sys::PinnedProcess pinned(child);
    ASSERT_TRUE(pinned.valid());
    EXPECT_EQ(pinned.pid(), child);
    if (reapFirst) {
      ::kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_FALSE(pinned.end());
    } else {
      EXPECT_TRUE(pinned.end());
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
  }
}

TEST(ShellOpen, ProgramsAreStartedAndEverythingElseGoesToTheOpener) {
  EXPECT_TRUE(sys::isAddress("http://127.0.0.1/x"));
  EXPECT_TRUE(sys::isAddress("mailto:a@b"));
  EXPECT_FALSE(sys::isAddress("C:/x.txt"));
  EXPECT_FALSE(sys::isAddress("/tmp/a:b"));
  EXPECT_FALSE(sys::isAddress("notes.txt"));

  EXPECT_EQ(sys::openCommand("/bin/sh", "-c \"exit 3\""), (Args{"/bin/sh", "-c", "exit 3"}));
  EXPECT_EQ(sys::openCommand("sh.exe", ""), (Args{sys::findProgram("sh")}));
  EXPECT_FALSE(sys::findProgram("sh").empty());
  EXPECT_EQ(sys::openCommand("/tmp/a b;c.txt", "ignored"), (Args{"xdg-open", "/tmp/a b;c.txt"}));
  EXPECT_EQ(sys::openCommand("http://127.0.0.1/?a=1&b=2", ""),
            (Args{"xdg-open", "http://127.0.0.1/?a=1&b=2"}));
  EXPECT_EQ(sys::openCommand("-n.txt", ""), (Args{"xdg-open", "./-n.txt"}));
  // A folder is no program even though it is searchable.
  EXPECT_EQ(sys::openCommand("/tmp", ""), (Args{"xdg-open", "/tmp"}));
}

// Web browsers named by their Windows program files start the programs this system has
// instead (PATH is a folder of the test's own stand-ins); an address goes as one argument.
TEST(ShellOpen, WebBrowsersByWindowsNameStartTheirStandIns) {
  yubtest::TempFolder folder;
  const std::string kept = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Each stand-in writes its name and arguments, one a line, to <name>.txt.
  auto install = [&](const std::string& name) {
    folder.write("bin/" + name, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" +
                                    folder.os(name + ".txt") + "'\n");
    ::chmod(folder.os("bin/" + name).c_str(), 0755);
  };
  folder.write("bin/.keep", "");
  ::setenv("PATH", folder.os("bin").c_str(), 1);
  struct Case {
    const char* name;
    const char* found;  // the stand-in's file name; "" for none
  } cases[] = {
      {"Chrome.exe", ""},  {"FireFox.exe", ""}, {"iexplore.exe", ""},
      {"chrome", ""},      {"/usr/bin/chrome", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sys::findProgram(c.name), "");
  }
  // None here: nothing is started, no opener is asked.
  EXPECT_EQ(sys::openCommand("Chrome.exe", "http://127.0.0.1/"), Args{});
  EXPECT_EQ(sys::startDetached({"FireFox.exe", "http://127.0.0.1/"}), -1);

  install("chromium");
  install("firefox-esr");
  install("xdg-open");
  const Case found[] = {
      {"Chrome.exe", "chromium"}, {"CHROME", "chromium"},          {"FireFox.exe", "firefox-esr"},
      {"iexplore.exe", "xdg-open"}, {"IEXPLORE.EXE", "xdg-open"}, {"edge.exe", ""},
  };
  for (const Case& c : found) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sys::findProgram(c.name), *c.found ? folder.os("bin/") + c.found : "");
  }
  install("google-chrome");
  EXPECT_EQ(sys::findProgram("Chrome.exe"), folder.os("bin/google-chrome"));

  // Parameters are split as a command line: an address from a page comes quoted and stays one
  // argument, blanks and quotes included; other parameters give several.
  const std::string address = "http://127.0.0.1/a b?\" --flag \"x";
  const std::string quoted = sys::quoteCommandArgument(address, false);
  EXPECT_EQ(sys::openCommand("FireFox.exe", quoted),
            (Args{folder.os("bin/firefox-esr"), address}));
  EXPECT_EQ(sys::openCommand("FireFox.exe", "rtsp://cam/s --fullscreen"),
            (Args{folder.os("bin/firefox-esr"), "rtsp://cam/s", "--fullscreen"}));
  EXPECT_EQ(sys::openCommand("iexplore.exe", "-a b"), (Args{folder.os("bin/xdg-open"), "-a", "b"}));
  const pid_t child = sys::startDetached(sys::openCommand("Chrome.exe", quoted));
  const pid_t opener = sys::startDetached({"iexplore.exe", "http://127.0.0.1/"});
  ::setenv("PATH", kept.c_str(), 1);
  ASSERT_GT(child, 0);
  ASSERT_GT(opener, 0);
  ASSERT_TRUE(sys::waitReaped(child, std::chrono::seconds(20)));
  ASSERT_TRUE(sys::waitReaped(opener, std::chrono::seconds(20)));
  EXPECT_EQ(folder.read("google-chrome.txt"), folder.os("bin/google-chrome") + "\n" + address + "\n");
  EXPECT_EQ(folder.read("xdg-open.txt"), folder.os("bin/xdg-open") + "\nhttp://127.0.0.1/\n");
}

// A started program gets standard input, output and error and nothing else: a descriptor
// this process opened without close-on-exec stays here.
TEST(Spawn, AStartedProgramInheritsNoOpenDescriptor) {
  yubtest::TempFolder folder;
  const int open = ::open(folder.os("held.txt").c_str(), O_WRONLY | O_CREAT, 0600);  // no CLOEXEC
  ASSERT_GE(open, 0);
  constexpr int kHeld = 200;
  ASSERT_EQ(::dup2(open, kHeld), kHeld);
  ::close(open);
  const std::string report = folder.os("report.txt");
  const pid_t child = sys::startDetached(
      {"/bin/sh", "-c",
       "for n in 0 1 2 200; do if [ -e /proc/$$/fd/$n ]; then printf '%s ' $n; fi; done > '" +
           report + "'"});
  ASSERT_GT(child, 0);
  ASSERT_TRUE(sys::waitReaped(child, std::chrono::seconds(20)));
  ::close(kHeld);
  EXPECT_EQ(folder.read("report.txt"), "0 1 2 ");
}

TEST(HostNames, LoopbackResolvesToIPv4Text) {
  EXPECT_EQ(sys::resolveIPv4("localhost").front(), "127.0.0.1");
  EXPECT_EQ(sys::resolveIPv4("127.0.0.1"), std::vector<std::string>{"127.0.0.1"});
  EXPECT_TRUE(sys::resolveIPv4("").empty());
  EXPECT_FALSE(sys::hostName().empty());
}

}  // namespace
