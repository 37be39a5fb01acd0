// The console host's native stack, in the sanitized and the release build alike: script runs
// nested through native code are refused before the stack ends, whatever stack the host
// was started with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/testing/process.h"
#include "yubtest/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kConsole = YUB_CONSOLE_PROGRAM;

// A page window's event whose script fires the same event nests script runs through the
// window's native code, each level costing far more native stack than a script call: the
// nesting is refused when the stack runs short, whatever stack the host was given, with one
// line naming what was not run, and the script reaches its last line. (A 2 MiB stack held
// fewer than 1,000 such levels: the sanitized host overflowed even 8 MiB, the release host
// 2 MiB.)
TEST(ConsoleStack, AnEventThatFiresItselfIsRefusedBeforeTheStackEnds) {
  ASSERT_TRUE(fs::is_regular_file(kConsole.parent_path() / "yubSCADA.so")) << kConsole;
  yubtest::TempFolder folder;
  // The smallest page: its script sees the window as $$scadaWnd.
  folder.write("empty.sca", "$title = 'empty';\n");
  folder.write("ping.yub",
               "$w = SCADA::newScadaObj();\n"
               "$w->loadScadaFile(getCurrentDir() + '/empty.sca');\n"
               "$o = newObject();\n"
               "$o.onPing = '$$scadaWnd->doEvent($$eventObj, \"onPing\");';\n"
               "printLn $w->doEvent($o, 'onPing');\n"
               "printLn 'last line';\n");
  const char* limits[] = {"", "ulimit -s 2048 && ", "ulimit -s 8192 && "};
  for (const char* limit : limits) {
    SCOPED_TRACE(limit);
    golden::ProcessResult run = golden::runProgram(
        "/bin/sh", {"-c", std::string(limit) + "exec '" + kConsole.string() + "' ping.yub"},
        folder.path());
    EXPECT_EQ(run.status, 0) << run.err.substr(0, 4000);
    EXPECT_EQ(run.out, "1\nlast line\n");
    // With a large stack a release build may reach the level limit first.
    EXPECT_NE(run.err.find("YUB Script Err-- calls nested deeper than "), std::string::npos)
        << run.err.substr(0, 4000);
    EXPECT_NE(run.err.find(", not run: runScript\n"), std::string::npos) << run.err.substr(0, 4000);
  }
}

}  // namespace
