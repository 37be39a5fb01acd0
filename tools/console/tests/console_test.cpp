// The console host as users and the browser start it: a child process, its standard output,
// standard error and exit status. The runs of real scripts need the script engine in the
// program folder: its absence is a failure, not a reason to skip.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "host/scripts/host.h"
#include "host/runtime/runtime_library.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "platform/dylib.h"
#include "platform/ospath.h"
#include "console/testing/process.h"
#include "yubtest/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kConsole = YUB_CONSOLE_PROGRAM;
const fs::path kBinFolder = kConsole.parent_path();

bool binHas(const char* file) { return fs::is_regular_file(kBinFolder / file); }

int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A program folder of its own holding the host and the named libraries of the build's
// program folder, to run the host without the others.
std::string stageProgramFolder(const yubtest::TempFolder& folder,
                               std::vector<const char*> libraries) {
  fs::create_directories(folder.path("bin"));
  libraries.push_back("yubConsole");
  // The shared libraries of every program folder: the runtime links both.
  libraries.push_back("yubPlatform.so");
  libraries.push_back("yubGui.so");
  for (const char* file : libraries)
    fs::copy_file(kBinFolder / file, folder.path("bin") + "/" + file);
  return folder.path("bin/yubConsole");
}

TEST(ConsoleHost, RefusesBadUsageAndMissingScripts) {
  yubtest::TempFolder folder;
  fs::create_directory(folder.path("dir.yub"));
  // Files the script engine cannot read are said to be unreadable, not not to compile: one
  // larger than the engine reads (sparse: no disk used) and, for a user bound by file
  // modes, one without read permission.
  folder.write("huge.yub", "printLn 1;\n");
  fs::resize_file(folder.path("huge.yub"), 3ull << 30);
  folder.write("locked.yub", "printLn 1;\n");
  fs::permissions(folder.path("locked.yub"), fs::perms::none);
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  std::vector<Case> cases = {
      {{}, "usage: yubConsole SCRIPT\n"},
      {{"a.yub", "b.yub"}, "usage: yubConsole SCRIPT\n"},
      {{""}, "yubConsole: cannot open \n"},
      {{"missing.yub"}, "yubConsole: cannot open missing.yub\n"},
      {{"dir.yub"}, "yubConsole: cannot open dir.yub\n"},
      // A drive-form name (as the browser passes scripts) is told as a Linux user reads it.
      {{"Z:/no/such/folder/x.yub"}, "yubConsole: cannot open /no/such/folder/x.yub\n"},
      {{"Z:\\no\\such\\\xe7\x9b\xae\xe5\xbd\x95\\x.yub"},
       "yubConsole: cannot open /no/such/\xe7\x9b\xae\xe5\xbd\x95/x.yub\n"},  // 目录
      {{"huge.yub"}, "yubConsole: cannot read huge.yub\n"},
  };
  if (::geteuid() != 0) cases.push_back({{"locked.yub"}, "yubConsole: cannot read locked.yub\n"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    golden::ProcessResult run = golden::runProgram(kConsole, c.args, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

// Without the runtime, or with the runtime and the other modules but no script engine, the
// host says so and fails; everything it loaded is released on the way out (the sanitizers'
// leak check runs in the child). A module file the runtime refuses only earns a warning.
TEST(ConsoleHost, FailsCleanlyWithoutRuntimeOrScriptEngine) {
  ASSERT_TRUE(binHas("yubRuntime.so") && binHas("yubDataStore.so")) << kBinFolder;
  std::vector<const char*> modules = {"yubRuntime.so", "yubDataStore.so"};
  struct Case {
    const char* name;
    std::vector<const char*> libraries;
    bool brokenModule;  // a yubMedia.so that is no library
    std::string err;    // how standard error begins
    int lines;          // how many lines it has
  } cases[] = {
      // Paths as a Linux user reads them, never in the system's drive form.
      {"no runtime", {}, false, "yubConsole: cannot load the runtime /", 1},
      {"no script engine", modules, false, "yubConsole: no script engine (/", 1},
      {"broken module", modules, true, "yubConsole: warning: the runtime refused the module /",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    yubtest::TempFolder folder;
    const std::string console = stageProgramFolder(folder, c.libraries);
    if (c.brokenModule) folder.write("bin/yubMedia.so", "not a library");
    const std::string script = folder.write("hello.yub", "printLn 'hello';\n");
    golden::ProcessResult run = golden::runProgram(console, {script}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_EQ(lineCount(run.err), c.lines) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

class ConsoleScripts : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(binHas("yubScriptEngine.so")) << kBinFolder; }
};

// Scripts and templates, named as users type them; the output reaches standard output
// whole (flushed at exit), and the status tells whether the script compiled.
TEST_F(ConsoleScripts, RunsScriptsAndTemplates) {
  yubtest::TempFolder folder;
  folder.write("sub/calc.yub", "printLn 1 + 2;\nprintLn 'abc', 4;\n");
  folder.write("sub/page.YUBX", "<% setSep ''; $n = 6 * 7; %>n = <% print $n; %>.\n");
  folder.write("sub/console.yubc", "print 'no line end';");
  folder.write("sub/bad.yub", "printLn 1 +;\n");
  // Names with Chinese characters: UTF-8 on disk, typed so, and GBK inside the script (the
  // include and a runner name "\xb2\xbf\xb7\xd6.yub", 部分.yub, in "\xc4\xbf\xc2\xbc", 目录).
  folder.write("目录/脚本.yub",
               "include '\xb2\xbf\xb7\xd6.yub';\nprintLn 'main';\n$r = SE::newScriptRunner();\n"
               "printLn $r->loadScriptFile(getCurrentDir() + '/\xc4\xbf\xc2\xbc/\xb2\xbf\xb7\xd6.yub');\n"
               "$r->run();\n");
  folder.write("目录/部分.yub", "printLn 'part';\n");
  const std::string calc = "3\nabc 4\n";
  struct Case {
    std::string typed;
    std::string out;
    int status;
    std::string err;  // part of standard error
  } cases[] = {
      {"sub/calc.yub", calc, 0, ""},
      {"./sub/../sub/calc.yub", calc, 0, ""},
      {folder.path("sub/calc.yub"), calc, 0, ""},
      {platform::fromOsPath(folder.path("sub/calc.yub")), calc, 0, ""},
      {"sub/page.YUBX", "n = 42.\n", 0, ""},
      {"sub/console.yubc", "no line end ", 0, ""},
      {"sub/bad.yub", "", 1, "yubConsole: sub/bad.yub did not compile\n"},
      {platform::fromOsPath(folder.path("sub/bad.yub")), "", 1,
       "yubConsole: " + folder.path("sub/bad.yub") + " did not compile\n"},
      {"目录/脚本.yub", "part\nmain\n1\npart\n", 0, ""},
      {folder.path("目录/脚本.yub"), "part\nmain\n1\npart\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    golden::ProcessResult run = golden::runProgram(kConsole, {c.typed}, folder.path());
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

// Runs a shell command line in `folder` and gives its exit status; what it writes goes where
// the line sends it.
int shellIn(const yubtest::TempFolder& folder, const std::string& line) {
  const int status = std::system(("cd '" + folder.path() + "' && " + line).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The console host's standard input is its script's console: a line and a key come from the
// pipe the host was started with.
TEST_F(ConsoleScripts, ReadsTheConsoleFromItsStandardInput) {
  yubtest::TempFolder folder;
  folder.write("read.yub",
               "printLn 'line:', Util::gets();\nprintLn 'key:', Util::getch();\n"
               "printLn 'end:', Util::gets();\n");
  ASSERT_EQ(shellIn(folder, "printf 'typed line\\nk' | '" + kConsole.string() +
                                "' read.yub >out.txt 2>err.txt"),
            0)
      << folder.read("err.txt");
  EXPECT_EQ(folder.read("out.txt"), "line: typed line\nkey: 107\nend: \n");
}

// In a network namespace with no interface up (a container, a sandbox) the neighbourhood is
// empty and the script goes on to its last line: the SMB library, which ends the process it
// runs in when it finds no interface, cannot end the host.
TEST_F(ConsoleScripts, NeighboursWithNoInterfaceUpLeaveTheScriptRunning) {
  if (std::system("command -v unshare >/dev/null") != 0) GTEST_SKIP() << "no unshare";
  yubtest::TempFolder folder;
  folder.write("net.yub",
               "$n = Util::enumNeighbours();\nprintLn 'neighbours:', $n->getSize();\n"
               "printLn 'last line';\n");
  const std::string unshare = ::geteuid() == 0 ? "unshare -n " : "unshare -rn ";
  const int status = shellIn(folder, unshare + "'" + kConsole.string() +
                                         "' net.yub </dev/null >out.txt 2>err.txt");
  EXPECT_EQ(status, 0) << folder.read("err.txt");
  EXPECT_EQ(folder.read("out.txt"), "neighbours: 0\nlast line\n");
  EXPECT_EQ(folder.read("err.txt"), "");
}

// A script that mounts a module library the host already has (here behind its stand-in) and
// unmounts it again gives back only its own hold: the host's module stays alive, and names
// the script binds afterwards still reach it.
TEST_F(ConsoleScripts, AScriptUnmountingItsSecondMountLeavesTheHostsModule) {
  ASSERT_TRUE(binHas("yubFive.so")) << kBinFolder;
  yubtest::TempFolder folder;
  folder.write("again.yub",
               "printLn Five::isStone(1);\n"
               "$id = Runtime::amountModule('" + platform::fromOsPath((kBinFolder / "yubFive.so").string()) +
                   "');\n"
               "printLn $id > 1;\n"
               "printLn Runtime::unAmountModule($id);\n"
               "SE::compile('printLn Five::isStone(2);');\n");
  golden::ProcessResult run = golden::runProgram(kConsole, {"again.yub"}, folder.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1\n1\n\n1\n");  // the unmount writes no result
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
}

TEST_F(ConsoleScripts, RunsTheBundledExample) {
  golden::ProcessResult run = golden::runProgram(kConsole, {YUB_CONSOLE_EXAMPLE});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Hello from yub!\n", 0), 0u) << run.out;
}

}  // namespace

namespace {

// Sets or removes an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

// With the SCADA module beside it the host makes a GUI application, offscreen when there
// is no display; nobody can answer a message box there, so it goes to standard error.
TEST(ConsoleGui, AMessageBoxWithoutADisplayGoesToStandardErrorAndReturns) {
  ASSERT_TRUE(binHas("yubScriptEngine.so") && binHas("yubSCADA.so")) << kBinFolder;
  yubtest::TempFolder folder;
  folder.write("box.yub",
               "Util::messageBox(0, \"boxed\", \"cap\");\n$w = SCADA::newScadaObj();\n"
               "printLn \"after\", $w->isDesignMode();\n");
  struct Case {
    const char* display;   // null: unset
    const char* platform;  // null: unset
  } cases[] = {
      {nullptr, nullptr},    // no display: offscreen
      {nullptr, "offscreen"},
      {":987", nullptr},     // a display nobody answers on: offscreen, not an abort
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " + (c.platform ? c.platform : "-"));
    ScopedEnv display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", nullptr),
        qpa("QT_QPA_PLATFORM", c.platform);
    golden::ProcessResult run = golden::runProgram(kConsole, {"box.yub"}, folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "after 0\n");
    EXPECT_NE(run.err.find("[cap] boxed\n"), std::string::npos) << run.err;
  }
}

// A window system the user named that cannot start (xcb with no display, or a display nobody
// answers on) ends the run with one line that says so and status 1, not an abort; what the
// script printed before is kept.
TEST(ConsoleGui, ANamedWindowSystemThatCannotStartEndsWithALine) {
  ASSERT_TRUE(binHas("yubScriptEngine.so") && binHas("yubSCADA.so")) << kBinFolder;
  yubtest::TempFolder folder;
  // The message box makes the application when it runs, after the first line.
  folder.write("window.yub",
               "printLn \"before\";\nUtil::messageBox(0, \"boxed\", \"cap\");\nprintLn \"after\";\n");
  struct Case {
    const char* display;  // null: unset
    const char* line;
  } cases[] = {
      {nullptr, "yubConsole: the window system cannot start (QT_QPA_PLATFORM=xcb, DISPLAY not "
                "set); without a display set QT_QPA_PLATFORM=offscreen\n"},
      {":987", "yubConsole: the window system cannot start (QT_QPA_PLATFORM=xcb, DISPLAY=:987); "
               "without a display set QT_QPA_PLATFORM=offscreen\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display ? c.display : "-");
    ScopedEnv display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", nullptr),
        qpa("QT_QPA_PLATFORM", "xcb");
    golden::ProcessResult run = golden::runProgram(kConsole, {"window.yub"}, folder.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "before\n");
    EXPECT_TRUE(run.err.ends_with(c.line)) << run.err;
    EXPECT_EQ(run.err.find("abort"), std::string::npos) << run.err;
  }
}

// Standard error holds what the script wrote, and an empty script writes nothing, also when
// a script makes a page window (and so Qt's application): the host gives Qt a private runtime
// folder when XDG_RUNTIME_DIR is missing (instead of Qt's warning), in the temporary folder,
// also when the usual name there is taken by something else. An empty script makes no Qt
// application and so no folder.
TEST(ConsoleGui, AnEmptyScriptWritesNothingOnStandardError) {
  ASSERT_TRUE(binHas("yubScriptEngine.so") && binHas("yubSCADA.so")) << kBinFolder;
  const std::string usual = "yub-runtime-" + std::to_string(::geteuid());
  struct Case {
    const char* name;
    bool runtimeSet;     // XDG_RUNTIME_DIR names a folder of the test's
    const char* taken;   // the usual name holds this file, or null
  } cases[] = {
      {"no runtime folder", false, nullptr},
      {"the usual name taken", false, "a file"},
      {"a runtime folder given", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    yubtest::TempFolder folder;
    folder.write("empty.yub", "");
    folder.write("window.yub", "$w = SCADA::newScadaObj();\n");
    fs::create_directory(folder.path("tmp"));
    fs::create_directory(folder.path("given"));
    ::chmod(folder.path("given").c_str(), 0700);
    if (c.taken != nullptr) folder.write("tmp/" + usual, c.taken);
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        qpa("QT_QPA_PLATFORM", nullptr), tmp("TMPDIR", folder.path("tmp").c_str()),
        runtime("XDG_RUNTIME_DIR", c.runtimeSet ? folder.path("given").c_str() : nullptr),
        log("YUB_DEBUG_LOG", nullptr);
    golden::ProcessResult empty = golden::runProgram(kConsole, {"empty.yub"}, folder.path());
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.err, "");
    EXPECT_EQ(empty.out, "");
    EXPECT_TRUE(fs::is_empty(folder.path("tmp")) || c.taken != nullptr);
    golden::ProcessResult run = golden::runProgram(kConsole, {"window.yub"}, folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    // The folder Qt was given: private to this user.
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(folder.path("tmp")))
      if (entry.is_directory()) made.push_back(entry.path());
    if (c.runtimeSet) {
      EXPECT_TRUE(made.empty());
      continue;
    }
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].filename().string().rfind(usual, 0), 0u) << made[0];
    struct stat info {};
    ASSERT_EQ(::lstat(made[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
  }
}

namespace {

// The libraries the program loaded, as the dynamic loader reports them (LD_DEBUG=files) on
// standard error.
bool loaded(const golden::ProcessResult& run, const std::string& library) {
  return run.err.find("file=" + (kBinFolder / library).string()) != std::string::npos ||
         run.err.find("file=" + library) != std::string::npos;
}

}  // namespace

// A script loads the module libraries it names and nothing else: an empty script runs
// without the SCADA module, the media module or Qt; a page window loads the SCADA module and
// Qt but not the web engine, which waits for the first web view.
TEST(ConsoleStartUp, LoadsModulesAndQtOnlyWhenAScriptNeedsThem) {
  ASSERT_TRUE(binHas("yubScriptEngine.so") && binHas("yubSCADA.so")) << kBinFolder;
  yubtest::TempFolder folder;
  folder.write("empty.yub", "");
  folder.write("page.yub", "$w = SCADA::newScadaObj();\nprintLn $w->isDesignMode();\n");
  ScopedEnv debug("LD_DEBUG", "files"), display("DISPLAY", nullptr),
      qpa("QT_QPA_PLATFORM", "offscreen");
  struct Case {
    const char* script;
    std::vector<std::string> present, absent;
  } cases[] = {
      {"empty.yub",
       {"yubScriptEngine.so"},
       {"yubSCADA.so", "yubMedia.so", "yubDataStore.so", "libQt6Core.so.6", "yubGuiWeb.so"}},
      {"page.yub",
       {"yubSCADA.so", "libQt6Widgets.so.6"},
       {"yubMedia.so", "yubGuiWeb.so", "libQt6WebEngineCore.so.6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    golden::ProcessResult run = golden::runProgram(kConsole, {c.script}, folder.path());
    EXPECT_EQ(run.status, 0);
    for (const std::string& library : c.present) EXPECT_TRUE(loaded(run, library)) << library;
    for (const std::string& library : c.absent) EXPECT_FALSE(loaded(run, library)) << library;
  }
}

// The host knows each deferred module's namespaces without loading it: they are the ones the
// module library itself answers.
TEST(ConsoleStartUp, DeferredModulesTakeTheNamespacesTheirLibrariesAnswer) {
  hostkit::RuntimeLibrary runtime;
  ASSERT_EQ(runtime.open((kBinFolder / "yubRuntime.so").string()),
            hostkit::RuntimeLibrary::Opened::yes);
  int checked = 0;
  for (const hostscripts::ScriptModule& module : hostscripts::kScriptModules) {
    if (*module.spaces == '\0') continue;
    SCOPED_TRACE(module.file);
    ASSERT_TRUE(binHas(module.file)) << kBinFolder;
    void* library = platform::openLibrary((kBinFolder / module.file).string());
    ASSERT_NE(library, nullptr) << platform::lastLibraryError();
    auto getEntry = reinterpret_cast<YUB_GetIEntryPtrModuleFn>(
        platform::findSymbol(library, "YUB_getIEntryPtr_Module"));
    auto freeModule =
        reinterpret_cast<YUB_FreeModuleFn>(platform::findSymbol(library, "YUB_freeModule"));
    ASSERT_TRUE(getEntry != nullptr && freeModule != nullptr);
    std::string answered;
    {
      YUB_X list;
      objmodel::sendUtil_newObject(&list);
      ASSERT_EQ(objmodel::sendCall(getEntry(runtime.kernel()), "PhyModule::queryLogicModules",
                                   &list),
                1);
      YUB_X size;
      int32_t count = 0;
      objmodel::sendCall(list.getObject(), "getSize", &size);
      size.getInt(count);
      for (int32_t i = 0; i < count; ++i) {
        YUB_X index(i), name;
        std::string text;
        objmodel::sendCall(list.getObject(), "get", &name, {&index});
        name.getString(text);
        answered += (answered.empty() ? "" : " ") + text;
      }
    }
    EXPECT_EQ(answered, module.spaces);
    freeModule();
    ++checked;  // the library stays loaded: objects it made may still be listed
  }
  runtime.close({});
  EXPECT_GT(checked, 0);
}
