// Running scripts through the tool and capturing what they print: the real runtime, script
// engine and data store of the build.
#include <atomic>
#include <sstream>
#include <thread>

#include "console/testing/process.h"
#include "host/runtime/output_capture.h"
#include "objmodel/named_call.h"
#include "platform/debug.h"
#include "tool_fixture.h"

namespace scripttool_test {
namespace {

using CaptureTest = ToolTest;

TEST_F(CaptureTest, PrintsFillTheBufferAsTheToolAlwaysDid) {
  loadRuntime();
  struct Case {
    const char* script;
    const char* buffer;
  } cases[] = {
      {"<% print 1, 'a'; %>", "1 a "},
      {"<% printLine(1, 'a'); %>", "1 a\r\n"},
      {"<% printLn 1, 'a'; %>", "1 a\r\n"},
      {"<% printLine(); %>", "\r\n"},
      {"<% echo 'e'; echoLn 'f', 'g'; %>", "e f g\r\n"},
      {"<% \xB4\xF2\xD3\xA1\xD0\xD0('cn'); %>", "cn\r\n"},  // 打印行
      {"<% setSep(','); print(1, 2); print getSep(); %>", "1,2,,,"},
      {"<% print(1.5); %>", "1.5000 "},
      {"ab", "ab "},
      {"<% print 1, newArray(), 2; %>", "1 [] 2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    scripttool::ScriptTool& logic = makeTool();
    logic.execute(c.script);
    EXPECT_EQ(logic.capture().buffer(), c.buffer);
  }
}

// A script that does not compile, or that the engine stops while it runs, shows the engine's
// report in the pane after what it printed: the pane never looks like a quiet success.
TEST_F(CaptureTest, FailuresShowInThePane) {
  loadRuntime();
  struct Case {
    const char* script;
    const char* starts;  // the pane's first bytes
    const char* holds;   // and a part of the report
  } cases[] = {
      {"<% print 'a'; $a = ; %>", "ERROR: ", " at line 1"},
      {"line 1\n<% $b = 1;\n $a = ; %>", "ERROR: ", " at line 3"},
      {"<% print 'a'; noSuchFunction(1); %>", "a YUB Call Err-- ", "noSuchFunction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    scripttool::ScriptTool& logic = makeTool();
    logic.execute(c.script);
    const std::string pane = logic.capture().buffer();
    EXPECT_EQ(pane.rfind(c.starts, 0), 0u) << pane;
    EXPECT_NE(pane.find(c.holds), std::string::npos) << pane;
  }
}

// The lines of a text, each without its line end ("\n", or "\r\n" in the pane).
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool isReport(const std::string& line) {
  for (const char* mark : scripttool::kEngineReports)
    if (line.rfind(mark, 0) == 0) return true;
  return false;
}

// The same script in the tool and in the console host: the debug output holds the same
// bytes in the same order (a trace's pieces joined into the line its writer ends), and the
// pane shows the engine's reports where they came among what the script printed, each as the
// console's debug output shows it on its line.
TEST_F(CaptureTest, TheToolWritesWhatTheConsoleHostWrites) {
  loadRuntime();
  struct Case {
    const char* script;
    const char* pane;
  } cases[] = {
      {"<% trace('t1'); traceLn('t2'); print 'done'; %>", "done "},
      {"<% noSuch(1); print 'done'; %>", "YUB Call Err-- no find func: Util::noSuch\r\ndone "},
      // The error ends its line: the context quotes nothing of it.
      {"<% print 'a';\n$x = ;\n$y = 2; %>", "ERROR: syntax error at line 2\r\nERROR Context:\r\n"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string name = "case" + std::to_string(++number) + ".yubx";
    folder.write(name, c.script);
    const std::string log = folder.path(name + ".log");
    golden::ProcessResult console = golden::runProgram(
        "/usr/bin/env", {"YUB_DEBUG_LOG=" + log, YUB_CONSOLE_PROGRAM, folder.path(name)},
        folder.path());
    ASSERT_GE(console.status, 0);
    std::string consoleDebug = folder.read(name + ".log");
    // The console names the script's file where the tool, running typed text, names none.
    for (const std::string& file : {folder.sys(name), folder.path(name)})
      for (std::size_t at; (at = consoleDebug.find(" in " + file)) != std::string::npos;)
        consoleDebug.erase(at, file.size() + 4);

    scripttool::ScriptTool& logic = makeTool();
    platform::DebugCapture toolDebug(platform::DebugCapture::kLines);
    logic.execute(c.script);
    EXPECT_EQ(toolDebug.text(), consoleDebug);

    const std::string pane = logic.capture().buffer();
    EXPECT_EQ(pane, c.pane);
    // Every report line of the pane is the console's line of that report.
    std::vector<std::string> consoleReports, paneReports;
    for (std::string line : linesOf(consoleDebug))
      if (isReport(line)) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        consoleReports.push_back(line);
      }
    for (const std::string& line : linesOf(pane))
      if (isReport(line)) paneReports.push_back(line);
    EXPECT_EQ(paneReports, consoleReports);
    // What the script printed is what the console host printed.
    if (console.status == 0) {
      EXPECT_EQ(pane.substr(pane.rfind("done")), console.out);
    }
  }
}

TEST(FailureLinesTable, EngineReportsOnly) {
  struct Case {
    std::vector<std::string> writes;
    bool ran;
    std::vector<std::string> lines;
  } cases[] = {
      {{}, true, {}},
      {{"trace line\n"}, true, {}},
      {{}, false, {scripttool::kNotCompiled}},
      {{"ERROR: syntax error at line 2", "ERROR Context: $a = ;\r\n$b = 1;"}, false,
       {"ERROR: syntax error at line 2", "ERROR Context: $a = ;"}},
      {{"other", "YUB Script Err-- calls nested deeper than 200, not run: f\n"}, true,
       {"YUB Script Err-- calls nested deeper than 200, not run: f"}},
      {{"YUB Call Err-- no find func: Util::f"}, true, {"YUB Call Err-- no find func: Util::f"}},
      // The error at the text's end quotes nothing: its context line says so all the same.
      {{"ERROR: syntax error at line 1", "ERROR Context:  "}, false,
       {"ERROR: syntax error at line 1", "ERROR Context:"}},
      // The blanks before the place quoted are no part of what is shown.
      {{"ERROR: syntax error at line 3, column 4", "ERROR Context:    $b = ;\n"}, false,
       {"ERROR: syntax error at line 3, column 4", "ERROR Context: $b = ;"}},
      // An error at its line's end: the lines after it are not what it quotes.
      {{"ERROR: syntax error at line 2", "ERROR Context: \r\n$y = 2;\r\n"}, false,
       {"ERROR: syntax error at line 2", "ERROR Context:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writes.empty() ? "" : c.writes[0]);
    EXPECT_EQ(scripttool::failureLines(c.writes, c.ran), c.lines);
  }
}

// A value "Util::toString" refuses (a method value) stops the call; what came before stays.
TEST_F(CaptureTest, AnArgumentWithoutTextStopsThePrint) {
  loadRuntime();
  makeTool();
  YUB_X one(1), method, two(2), result;
  method.setMethod(&hostkit::utilPrint);
  EXPECT_EQ(objmodel::sendRuntime("Util::print", nullptr, {&one, &method, &two}), 0);
  EXPECT_EQ(objmodel::sendRuntime("Util::printLn", nullptr, {&one, &method}), 0);
  EXPECT_EQ(tool->capture().buffer(), "1 1 ");
  EXPECT_EQ(objmodel::sendRuntime("Util::setSep", nullptr, {&one}), 0);
  EXPECT_EQ(objmodel::sendRuntime("Util::setSep", nullptr, {}), 0);
  EXPECT_EQ(objmodel::sendRuntime("Util::getSep", &result, {&one}), 1);
  EXPECT_EQ(std::string(result.getCStr()), " ");
}

TEST_F(CaptureTest, WithoutACaptureOutputIsDroppedAndAnsweredHandled) {
  loadRuntime();
  ASSERT_TRUE(hostkit::installPrintHandlers());
  YUB_X text("x"), result(7);
  EXPECT_EQ(objmodel::sendRuntime("Util::print", nullptr, {&text}), 1);
  EXPECT_EQ(objmodel::sendRuntime("Util::printLn", nullptr, {}), 1);
  EXPECT_EQ(objmodel::sendRuntime("Util::setSep", nullptr, {}), 1);
  EXPECT_EQ(objmodel::sendRuntime("Util::getSep", &result, {}), 1);
  EXPECT_TRUE(result.isInt());  // untouched
}

TEST_F(CaptureTest, SelectionsContextAndClearing) {
  loadRuntime();
  scripttool::ScriptTool& logic = makeTool();
  const std::string whole = "<% print 'all'; %><% print 'part'; %>";
  logic.execute(scripttool::textToRun(whole, "<% print 'part'; %>", 18, 37));
  EXPECT_EQ(logic.capture().buffer(), "part ");
  logic.execute(scripttool::textToRun(whole, "", 5, 5));
  EXPECT_EQ(logic.capture().buffer(), "part all part ");

  // "$" variables live in the context from one run to the next until it is cleared.
  logic.test("<% $x = 5; %>");
  EXPECT_EQ(logic.capture().buffer(), "");
  logic.execute("<% print $x; %>");
  EXPECT_EQ(logic.capture().buffer(), "5 ");
  logic.clearContext();
  logic.clearOutput();
  logic.execute("<% print $x; %>");
  EXPECT_EQ(logic.capture().buffer(), " ");

  // "Test YUB Script" shows only the output of its own run.
  logic.execute("<% print 'before'; %>");
  logic.test("<% print 'only'; %>");
  EXPECT_EQ(logic.capture().buffer(), "only ");
  logic.clearAll();
  EXPECT_EQ(logic.capture().buffer(), "");
}

TEST_F(CaptureTest, FlushGivesTheBufferOnlyWhenItChanged) {
  loadRuntime();
  scripttool::ScriptTool& logic = makeTool();
  EXPECT_EQ(logic.flushOutput(), std::nullopt);
  logic.execute("<% print 1; %>");
  EXPECT_EQ(logic.flushOutput(), "1 ");
  EXPECT_EQ(logic.flushOutput(), std::nullopt);
  logic.clearOutput();
  EXPECT_EQ(logic.flushOutput(), "");
}

TEST(CaptureTextTable, SelectionAndLineEnds) {
  struct Case {
    int start, end;
    const char* run;
  } selections[] = {{-1, 3, "whole"}, {2, -1, "whole"}, {3, 3, "whole"}, {4, 2, "whole"},
                    {0, 4, "part"}};
  for (const Case& c : selections) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(scripttool::textToRun("whole", "part", c.start, c.end), c.run);
  }
  EXPECT_EQ(scripttool::toEditorText("a\r\nb\rc\n"), "a\nb\rc\n");
  EXPECT_EQ(scripttool::toFileText("a\nb"), "a\r\nb");
}

// Worker threads print while the capture goes away: the sanitizers watch for a print that
// reaches a dead buffer.
TEST_F(CaptureTest, PrintsFromOtherThreadsWhileTheCaptureCloses) {
  loadRuntime();
  ASSERT_TRUE(hostkit::installPrintHandlers());
  for (int round = 0; round < 20; ++round) {
    auto capture = std::make_unique<hostkit::OutputCapture>();
    capture->attach();
    std::atomic<bool> started{false}, stop{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
      workers.emplace_back([&] {
        YUB_X text("worker"), separator("-"), result;
        while (!stop.load()) {
          objmodel::sendRuntime("Util::printLn", nullptr, {&text, &text});
          objmodel::sendRuntime("Util::setSep", nullptr, {&separator});
          objmodel::sendRuntime("Util::getSep", &result, {});
          started.store(true);
        }
      });
    while (!started.load()) std::this_thread::yield();
    capture.reset();
    stop.store(true);
    for (std::thread& worker : workers) worker.join();
  }
}

}  // namespace
}  // namespace scripttool_test
