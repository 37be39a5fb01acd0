// A script that holds the watched (GUI) thread: the runner asks the watch's question at an
// instruction boundary, names the script and the line, refuses runs of its own code while the
// question is open, and on Stop ends that run only. The test's main thread is the watched one.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "objmodel/stubs.h"
#include "platform/debug.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"
#include "run_host.h"
#include "yubtest/temp_folder.h"

namespace script::test {
namespace {

using platform::ScriptWatch;

struct Asked {
  std::vector<std::string> what;
  MyScriptRunner* runner = nullptr;  // the runner whose code the question is about
  MyScriptRunner* other = nullptr;   // another page's runner
  uint8_t ownRun = 9, otherRun = 9;  // what "runScript" answered on each, during the question
  bool paused = false;
  int waits = 0;                     // answer Wait this many times first
};
Asked gAsked;

ScriptWatch::Answer recordAndStop(const std::string& what) {
  gAsked.what.push_back(what);
  gAsked.paused = ScriptWatch::instance().paused(static_cast<YUB_IEntry*>(gAsked.runner));
  YUB_X text("$ranInside = 1;");
  gAsked.ownRun = objmodel::sendCall(gAsked.runner, "runScript", nullptr, {&text});
  if (gAsked.other != nullptr)
    gAsked.otherRun = objmodel::sendCall(gAsked.other, "runScript", nullptr, {&text});
  if (gAsked.waits > 0) {
    --gAsked.waits;
    return ScriptWatch::Answer::Wait;
  }
  return ScriptWatch::Answer::Stop;
}

// The question names a run in the interface's language (GBK), where the stop line names it
// as the engine's reports do: "\"text\" on page, line n (in f)" is asked as
// "\"text\"，page，第 n 行（函数 f）".
std::string asked(const std::string& what) {
  std::string out = what;
  const auto replace = [&out](const std::string& from, const std::string& to) {
    if (std::size_t at = out.find(from); at != std::string::npos) out.replace(at, from.size(), to);
  };
  replace(" on ", "\xa3\xac");
  if (std::size_t at = out.find(", line "); at != std::string::npos) {
    const std::size_t end = out.find(' ', at + 7);
    const std::string number = out.substr(at + 7, end == std::string::npos ? end : end - at - 7);
    out.replace(at, 7 + number.size(), "\xa3\xac\xb5\xda " + number + " \xd0\xd0");  // ，第 n 行
  }
  if (std::size_t at = out.find(" (in "); at != std::string::npos && out.back() == ')')
    out = out.substr(0, at) + "\xa3\xa8\xba\xaf\xca\xfd " +  // （函数
          out.substr(at + 5, out.size() - at - 6) + "\xa3\xa9";  // ）
  return out;
}

class SlowRun : public RunHost {
public:
  void SetUp() override {
    RunHost::SetUp();
    platform::ensureThreadStop();
    ScriptWatch::instance().watchCallingThread(&recordAndStop, platform::kSlowScriptLimitFloor);
    gAsked = Asked{};
    runner = new MyScriptRunner();
    gAsked.runner = runner;
    previousSink = platform::setDebugSink([this](std::string_view bytes) {
      std::lock_guard<std::mutex> hold(guard);
      debug.emplace_back(bytes);
    });
  }
  void TearDown() override {
    platform::setDebugSink(std::move(previousSink));
    // Other tests of this program run long scripts on this thread: nobody is asked there.
    ScriptWatch::instance().watchCallingThread(nullptr, std::chrono::hours(24));
    destroy(runner);
    RunHost::TearDown();
  }

  // A case's start: no question asked yet, `waits` Wait answers before the Stop, no debug
  // output kept.
  void startCase(int waits) {
    gAsked.what.clear();
    gAsked.waits = waits;
    std::lock_guard<std::mutex> hold(guard);
    debug.clear();
  }

  std::vector<std::string> stopLines() {
    std::lock_guard<std::mutex> hold(guard);
    std::vector<std::string> lines;
    for (const std::string& write : debug)
      if (write.rfind("YUB Script Err-- stopped", 0) == 0) lines.push_back(write);
    return lines;
  }

  MyScriptRunner* runner = nullptr;
  std::mutex guard;
  std::vector<std::string> debug;
  platform::DebugSink previousSink;
};

TEST_F(SlowRun, StopEndsTheRunAndNamesWhereItStopped) {
  struct Case {
    const char* name;
    const char* script;
    int waits;
    const char* what;  // what the question and the report name
  } cases[] = {
      {"top level", "$i = 0;\nwhile (1) { $i = $i + 1; } $after = 1;", 0, "\"$i = 0;\", line 2"},
      {"a function, asked again after Wait",
       "function spin() {\n  while (1) { $i = 1; } return;\n}\n$i = 0; spin(); $after = 1;", 1,
       "\"function spin() {\", line 2 (in Util::spin)"},
      {"a loop that only waits", "$i = 0;\nwhile (1) { Util::sleep(1); } $after = 1;", 0,
       "\"$i = 0;\", line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase(c.waits);
    YUB_X vars = newObject();
    run(*runner, c.script, &vars);
    EXPECT_TRUE(member(vars, "$after").isNone());  // the run ended where it was stopped
    ASSERT_EQ(gAsked.what.size(), static_cast<std::size_t>(c.waits + 1));
    EXPECT_EQ(gAsked.what.back(), asked(c.what));
    EXPECT_TRUE(gAsked.paused);
    EXPECT_EQ(gAsked.ownRun, 0);  // its own code does not run inside the paused run
    EXPECT_EQ(stopLines(), std::vector<std::string>{
                               "YUB Script Err-- stopped by the user: " + std::string(c.what) +
                               "\n"});
    // Stopped for that run only: the runner and the thread go on.
    EXPECT_FALSE(platform::stopRequested());
    EXPECT_EQ(run(*runner, "printLine 'next';"), "next\n");
  }
}

// Ends a native wait that no question came for: after a deadline far past any question the
// thread's stop request is set, so that a failing case ends instead of waiting out its
// native's whole time.
class WaitGuard {
public:
  WaitGuard() : stop_(platform::currentThreadStop()) {
    thread_ = std::thread([this] {
      std::unique_lock<std::mutex> hold(lock_);
      if (changed_.wait_for(hold, std::chrono::minutes(1), [this] { return done_; })) return;
      fired_ = true;
      stop_->request();
    });
  }
  ~WaitGuard() { finish(); }
  // True when the deadline passed before the guarded run had ended.
  bool finish() {
    if (thread_.joinable()) {
      {
        std::lock_guard<std::mutex> hold(lock_);
        done_ = true;
      }
      changed_.notify_all();
      thread_.join();
      if (fired_) stop_->withdraw();
    }
    return fired_;
  }

private:
  std::shared_ptr<platform::ThreadStop> stop_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

// A script that waits in a long native is asked about while the native waits: the question
// names the call, Wait goes on waiting (asked again after another limit), Stop gives the
// wait up at once and ends the run there.
TEST_F(SlowRun, ALongNativeWaitIsAskedAboutAndStopped) {
  yubtest::TempFolder folder;
  const std::string pidFile = folder.path("shell.pid");
  struct Case {
    const char* name;
    std::string script;
    int waits;
    const char* what;
  } cases[] = {
      {"a sleep", "$i = 0;\nUtil::sleep(600000); $after = 1;", 0, "\"$i = 0;\", line 2"},
      {"a sleep in a function, asked again after Wait",
       "function nap() {\n  Util::sleep(600000);\n}\n$i = 0; nap(); $after = 1;", 1,
       "\"function nap() {\", line 2 (in Util::nap)"},
      {"a shell command, asked again after Wait",
       "$i = 0;\nUtil::system('echo $$ > " + pidFile +
           "; exec sleep 600 </dev/null >/dev/null 2>&1'); $after = 1;",
       1, "\"$i = 0;\", line 2"},
      {"an event that is never set",
       "$e = Util::newEvent();\n$e->waitForEvent(); $after = 1;", 0,
       "\"$e = Util::newEvent();\", line 2"},
  };
  // The shell a stopped command leaves running is this test's to end.
  struct ShellEnder {
    std::string pidFile;
    ~ShellEnder() {
      pid_t shell = 0;
      std::ifstream(pidFile) >> shell;
      if (shell > 0) ::kill(shell, SIGTERM);
      std::remove(pidFile.c_str());
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase(c.waits);
    YUB_X vars = newObject();
    ShellEnder ender{pidFile};
    WaitGuard deadline;
    run(*runner, c.script, &vars);
    EXPECT_FALSE(deadline.finish());  // asked and stopped while the native waited
    EXPECT_TRUE(member(vars, "$after").isNone());
    EXPECT_EQ(gAsked.what.size(), static_cast<std::size_t>(c.waits + 1));
    for (const std::string& what : gAsked.what) EXPECT_EQ(what, asked(c.what));
    EXPECT_TRUE(gAsked.paused);
    EXPECT_EQ(gAsked.ownRun, 0);
    EXPECT_EQ(stopLines(), std::vector<std::string>{
                               "YUB Script Err-- stopped by the user: " + std::string(c.what) +
                               "\n"});
    EXPECT_FALSE(platform::stopRequested());
    EXPECT_EQ(run(*runner, "printLine 'next';"), "next\n");
  }
}

TEST_F(SlowRun, OtherRunnersRunWhileTheQuestionIsOpen) {
  auto* other = new MyScriptRunner();
  gAsked.other = other;
  YUB_X source("$n = 0;"), text("while (1) { $n = $n + 1; }"), loaded;
  ASSERT_EQ(call(runner, "loadScript", &loaded, {&source}), 1);
  runner->setSourceName("Z:/pages/loop.sca");  // as a load from that file names it
  ASSERT_EQ(call(runner, "run", nullptr), 1);
  // An event script of the page.
  EXPECT_EQ(call(runner, "runScript", nullptr, {&text}), 1);
  ASSERT_EQ(gAsked.what.size(), 1u);
  // Named by its text and the page, as this host names the file.
  EXPECT_EQ(gAsked.what[0], asked("\"while (1) { $n = $n + 1; }\" on /pages/loop.sca, line 1"));
  EXPECT_EQ(gAsked.otherRun, 1);
  destroy(other);
}

TEST_F(SlowRun, RunsOnOtherThreadsAreNeverAsked) {
  std::thread([&] {
    auto* own = new MyScriptRunner();
    // Ends by itself long after the limit.
    EXPECT_EQ(run(*own,
                  "$t = Util::getTickCount(); while (Util::getTickCount() - $t < 400) { $x = 1; }"
                  " printLine 'done';"),
              "done\n");
    destroy(own);
  }).join();
  EXPECT_TRUE(gAsked.what.empty());
}

}  // namespace
}  // namespace script::test
