// Worker threads of a page window with real threads, the real runtime and script engine:
// the stop polls, cancellation of stuck and sleeping workers, the runner lock's hand-over
// to the GUI thread, GUI marshalling, and the life of thread objects. Timing tolerances are
// wide (about +-50 %): the tests run under the sanitizers on a loaded machine.
#include <QApplication>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "objmodel/named_call.h"
#include "platform/blocking_region.h"
#include "platform/debug.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/work_thread.h"
#include "window_test_support.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace pw_test;
using Clock = std::chrono::steady_clock;

int64_t msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A native call that lets go of the page lock but never looks at the stop request: what a
// worker stuck in a blocking library call looks like. It returns when the test opens it.
class StuckNative final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord*) noexcept override {
    platform::BlockingRegion region;
    std::unique_lock<std::mutex> hold(guard_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(hold, [&] { return open_; });
    return 1;
  }
  void waitEntered() {
    std::unique_lock<std::mutex> hold(guard_);
    changed_.wait(hold, [&] { return entered_; });
  }
  void open() {
    std::lock_guard<std::mutex> hold(guard_);
    open_ = true;
    changed_.notify_all();
  }

private:
  std::mutex guard_;
  std::condition_variable changed_;
  bool entered_ = false, open_ = false;
};

class WorkerThreadTest : public ::testing::Test {
protected:
  void SetUp() override {
    baseline = yub_WorkThread::alive();
    window.loadPage(static_cast<const char*>(nullptr), nullptr);
    probe = newObject();
    window.setRunnerExternVar("$$probe", &probe);
  }
  void TearDown() override { yub_WorkThread::refuseCreation = false; }

  // A thread of the window (made by "newThreadObj"), known to scripts as $$t.
  YUB_IEntry* newThread() {
    YUB_X made;
    EXPECT_EQ(call(&window, "newThreadObj", &made), 1);
    window.setRunnerExternVar("$$t", &made);
    return made.getObject();
  }
  YUB_IEntry* startThread(const char* script) {
    YUB_IEntry* thread = newThread();
    YUB_X text(script);
    EXPECT_EQ(call(thread, "asynRunScript", nullptr, {&text}), 1);
    return thread;
  }
  static int32_t status(YUB_IEntry* thread) {
    YUB_X out;
    EXPECT_EQ(call(thread, "getThreadStatus", &out), 1);
    return intOf(out);
  }
  // $$probe.<name> as an int; -999 when unset.
  int32_t probed(const char* name) { return memberInt(probe, name); }
  // Waits (processing GUI work) until the worker's script has set $$probe.<name>.
  void waitProbed(const char* name) { EXPECT_TRUE(QTest::qWaitFor([&] { return probed(name) != -999; }, 5000)); }
  // endThread with the arguments; answers the milliseconds it took.
  int64_t endThread(YUB_IEntry* thread, std::vector<YUB_X*> args = {}) {
    Clock::time_point start = Clock::now();
    EXPECT_EQ(call(thread, "endThread", nullptr, args), 1);
    return msSince(start);
  }

  int baseline = 0;
  yubtest::TempFolder folder;
  CwndSCADA window;
  YUB_X probe;
};

TEST_F(WorkerThreadTest, StopPollsEveryFiftyMillisecondsThenCancels) {
  // Without a limit: the script sees 0 and ends; stop notices within one poll.
  YUB_IEntry* polite = startThread(
      "$$probe.started = 1; while ($$t->getThreadStatus() == 1) { } $$probe.saw = 1;");
  waitProbed("started");
  int64_t took = endThread(polite);
  EXPECT_EQ(probed("saw"), 1);
  EXPECT_GE(took, 25);
  EXPECT_LE(took, 150);
  EXPECT_EQ(status(polite), -1);

  struct Case {
    int32_t timeout;
    int64_t low, high;  // one poll per 50 ms begun, then the cancellation
  } cases[] = {{0, 25, 200}, {120, 100, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeout);
    YUB_IEntry* busy = startThread("$$probe.busy = 1; while (1) { }");
    waitProbed("busy");
    YUB_X timeout(c.timeout);
    took = endThread(busy, {&timeout});
    EXPECT_GE(took, c.low);
    EXPECT_LE(took, c.high);
    EXPECT_EQ(status(busy), -1);
    probe = newObject();
    window.setRunnerExternVar("$$probe", &probe);
  }
}

TEST_F(WorkerThreadTest, BusyWorkerNeverFreezesItsPage) {
  YUB_IEntry* busy = startThread("$$probe.busy = 1; while (1) { $$probe.n = 1; }");
  waitProbed("busy");
  // A click event, a plain script and a timeout take the runner lock from the worker.
  YUB_X handler = newObject();
  YUB_X key("onClick"), text("$$probe.clicked = 1;");
  call(handler.getObject(), "set", nullptr, {&key, &text});
  EXPECT_TRUE(window.fireBrickEvent("onClick", handler.getObject()));
  EXPECT_EQ(probed("clicked"), 1);
  EXPECT_TRUE(window.runScriptText("$$probe.ran = 1;"));
  EXPECT_EQ(probed("ran"), 1);
  YUB_X now(0), timeout("$$probe.timed = 1;");
  ASSERT_EQ(call(&window, "setTimeout", nullptr, {&now, &timeout}), 1);
  window.runDueTimeouts();
  EXPECT_EQ(probed("timed"), 1);

  // A GUI script that stops the worker is not cancelled with it, and the runner is usable
  // after the cancellation.
  EXPECT_TRUE(window.runScriptText(
      "$$t->endThread(0); $$probe.i = 0; while ($$probe.i < 1000) { $$probe.i++; }"));
  EXPECT_EQ(probed("i"), 1000);
  EXPECT_EQ(status(busy), -1);
  EXPECT_TRUE(window.runScriptText("$$probe.after = 1;"));
  EXPECT_EQ(probed("after"), 1);
}

TEST_F(WorkerThreadTest, BlockingNativesHonourTheStop) {
  YUB_IEntry* sleeper = startThread("$$probe.sleeping = 1; Util::sleep(10000); $$probe.woke = 1;");
  waitProbed("sleeping");
  // The sleep lets go of the page lock: the page's scripts run meanwhile.
  EXPECT_TRUE(window.runScriptText("$$probe.meanwhile = 1;"));
  EXPECT_EQ(probed("meanwhile"), 1);
  YUB_X zero(0);
  EXPECT_LE(endThread(sleeper, {&zero}), 50 + 100 + 100);
  EXPECT_EQ(probed("woke"), -999);

  // Stuck in a native that ignores the stop: abandoned with one debug line, freed later.
  StuckNative stuck;
  YUB_X native;
  native.setObject(&stuck);
  window.setRunnerExternVar("$$stuck", &native);
  YUB_IEntry* thread = startThread("$$stuck->wait(); $$probe.returned = 1;");
  stuck.waitEntered();
  platform::DebugCapture debug;
  int64_t took = endThread(thread, {&zero});
  EXPECT_GE(took, 200);
  EXPECT_LE(took, 600);
  EXPECT_NE(debug.text().find("abandoned"), std::string::npos) << debug.text();
  EXPECT_EQ(status(thread), -1);
  EXPECT_EQ(call(thread, "delete", nullptr), 1);  // handed to the running thread
  EXPECT_EQ(yub_WorkThread::alive(), baseline + 2);  // and the sleeper, still listed
  stuck.open();
  QTRY_COMPARE_WITH_TIMEOUT(yub_WorkThread::alive(), baseline + 1, 5000);
  EXPECT_EQ(probed("returned"), -999);  // its frames ended at the next instruction
  EXPECT_TRUE(window.runScriptText("$$probe.usable = 1;"));
  EXPECT_EQ(probed("usable"), 1);
}

TEST_F(WorkerThreadTest, PageLoadStopsBusyAndWaitingWorkers) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {
      {"busy", "$$probe.go = 1; while (1) { }"},
      // Every window call of the worker waits for the GUI thread, which sleeps in the load.
      {"waiting for the GUI", "$$probe.go = 1; while (1) { $$scadaWnd->isDesignMode(); }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startThread(c.script);
    waitProbed("go");
    ASSERT_EQ(window.threads().size(), 1u);
    YUB_X file(folder.write("empty.sca", "$$probe2 = 1;"));
    Clock::time_point start = Clock::now();
    EXPECT_EQ(call(&window, "loadScadaFile", nullptr, {&file}), 1);
    int64_t took = msSince(start);
    EXPECT_GE(took, 1000);
    EXPECT_LE(took, 1300 + 300);
    EXPECT_TRUE(window.threads().empty());
    EXPECT_EQ(yub_WorkThread::alive(), baseline);
    probe = newObject();
    window.setRunnerExternVar("$$probe", &probe);
  }
}

TEST_F(WorkerThreadTest, WorkerLoadingItsOwnWindowIsNeverWaitedFor) {
  // The GUI thread runs the load for the worker: stopping that worker marks it and hands
  // its object over instead of waiting for a thread that waits for the load.
  YUB_X file(folder.write("next.sca", "$$next = 1;"));
  window.setRunnerExternVar("$$file", &file);
  platform::DebugCapture debug;
  startThread("$$scadaWnd->loadScadaFile($$file); $$probe.after = 1;");
  QTRY_COMPARE_WITH_TIMEOUT(yub_WorkThread::alive(), baseline, 5000);
  EXPECT_TRUE(window.threads().empty());
  EXPECT_EQ(debug.text().find("abandoned"), std::string::npos) << debug.text();
  EXPECT_EQ(probed("after"), -999);  // its run ended at the next instruction
}

TEST_F(WorkerThreadTest, ThreadObjectsLifeCycle) {
  // A failed start goes back to -1; asynRunScript still answers true.
  yub_WorkThread::refuseCreation = true;
  YUB_IEntry* refused = startThread("$$probe.ran = 1;");
  EXPECT_EQ(status(refused), -1);
  yub_WorkThread::refuseCreation = false;

  // Started again after its run ended, with the new text.
  YUB_X again("$$probe.ran = 2;");
  EXPECT_EQ(call(refused, "asynRunScript", nullptr, {&again}), 1);
  waitProbed("ran");
  EXPECT_EQ(probed("ran"), 2);
  (void)QTest::qWaitFor([&] { return status(refused) == -1; });
  EXPECT_EQ(status(refused), -1);
  YUB_X third("$$probe.ran = 3;");
  EXPECT_EQ(call(refused, "asynRunScript", nullptr, {&third}), 1);
  (void)QTest::qWaitFor([&] { return probed("ran") == 3; });
  EXPECT_EQ(probed("ran"), 3);

  // A thread deleting itself returns at once and is freed when its run ends; the window's
  // list no longer holds it.
  startThread("$$t->delete(); while (1) { }");
  QTRY_COMPARE_WITH_TIMEOUT(yub_WorkThread::alive(), baseline + 1, 2000);
  EXPECT_EQ(window.threads().size(), 1u);

  // Bad arguments are refused.
  YUB_X object = newObject();
  EXPECT_EQ(call(refused, "endThread", nullptr, {&object}), 0);
  EXPECT_EQ(call(refused, "setThreadStatus", nullptr), 0);
  EXPECT_EQ(call(refused, "nothing", nullptr), 0);
}

TEST_F(WorkerThreadTest, RemovedThreadSurvivesLoadsAndTheWindow) {
  YUB_IEntry* thread = nullptr;
  {
    CwndSCADA owner;
    owner.loadPage(static_cast<const char*>(nullptr), nullptr);
    owner.setRunnerExternVar("$$probe", &probe);
    YUB_X made;
    ASSERT_EQ(call(&owner, "newThreadObj", &made), 1);
    thread = made.getObject();
    owner.setRunnerExternVar("$$t", &made);
    EXPECT_EQ(call(&owner, "killThreadObj", nullptr, {&made}), 1);
    EXPECT_TRUE(owner.threads().empty());
    YUB_X text("$$probe.go = 1; while (1) { }");
    EXPECT_EQ(call(thread, "asynRunScript", nullptr, {&text}), 1);
    (void)QTest::qWaitFor([&] { return memberInt(probe, "go") == 1; });
    EXPECT_EQ(memberInt(probe, "go"), 1);
    // The load stops it without deleting it.
    owner.loadPage(static_cast<const char*>(nullptr), nullptr);
    EXPECT_EQ(status(thread), -1);
    EXPECT_EQ(call(thread, "asynRunScript", nullptr, {&text}), 1);
    EXPECT_EQ(status(thread), 1);
  }
  // The window's end stopped it and cut it loose: a start runs nothing.
  EXPECT_EQ(status(thread), -1);
  probe = newObject();
  YUB_X text("$$probe.go = 2;");
  EXPECT_EQ(call(thread, "asynRunScript", nullptr, {&text}), 1);
  (void)QTest::qWaitFor([&] { return status(thread) == -1; });
  EXPECT_EQ(status(thread), -1);
  EXPECT_EQ(call(thread, "delete", nullptr), 1);
  EXPECT_EQ(yub_WorkThread::alive(), baseline);
}

}  // namespace
