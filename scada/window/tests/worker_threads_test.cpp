// Worker threads of a page window with real threads, the real runtime and script engine:
// the stop polls, cancellation of stuck and sleeping workers, the script lock's hand-over
// to the GUI thread, GUI marshalling, and the life of thread objects. Only lower time bounds
// are checked (a wait that waited): the tests run under the sanitizers on a loaded machine.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "gui/qt_window.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "platform/blocking_region.h"
#include "platform/debug.h"
#include "platform/script_lock.h"
#include "platform/thread_stop.h"
#include "gui/image_dc.h"
#include "gui/qt_interop.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/work_thread.h"
#include "gui/lock_retry.h"
#include "scada/window/testing/window_test_support.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace pw_test;
using Clock = std::chrono::steady_clock;
// How long a wait for a condition may take before the test fails: generous, since the
// sanitized build shares a loaded machine; a passing wait ends as soon as its condition holds.
constexpr int kWaitMs = 60000;

int64_t msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A native call that lets go of the script lock but never looks at the stop request: what a
// worker stuck in a blocking library call looks like. It returns when the test opens it.
class StuckNative final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord*) noexcept override {
    platform::BlockingRegion region;
    std::unique_lock<std::mutex> hold(guard_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait_for(hold, kDeadline, [&] { return open_; });
    return 1;
  }
  // False when no worker entered within the deadline.
  bool waitEntered() {
    std::unique_lock<std::mutex> hold(guard_);
    return changed_.wait_for(hold, kDeadline, [&] { return entered_; });
  }
  void open() {
    std::lock_guard<std::mutex> hold(guard_);
    open_ = true;
    changed_.notify_all();
  }

private:
  // A lost notification fails the test in a minute instead of hanging it.
  static constexpr std::chrono::seconds kDeadline{60};
  std::mutex guard_;
  std::condition_variable changed_;
  bool entered_ = false, open_ = false;
};

uint32_t pixel(const gui::ImageDc& dc, int x, int y) {
  return gui::qtImage(dc.image()).pixel(x, y);
}

// A native call that keeps the script lock the worker called it with and never reaches a
// hand-over, looking only at its thread's stop request: what a worker in long native work
// that does not hand the lock over looks like. A deadline stands for the test's failure, so a
// GUI thread that waits for the lock fails the test instead of hanging it.
class LockKeeper final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord*) noexcept override {
    const auto until = Clock::now() + kDeadline;
    holding_ = true;
    while (!platform::stopRequested() && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the lock stays held
    stopped_ = platform::stopRequested();
    holding_ = false;
    return 1;
  }
  bool holding() const { return holding_; }
  // Whether its last call ended by its thread's stop (not by the deadline).
  bool endedByStop() const { return stopped_; }

private:
  static constexpr std::chrono::seconds kDeadline{30};
  std::atomic<bool> holding_{false}, stopped_{false};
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
  void waitProbed(const char* name) { EXPECT_TRUE(QTest::qWaitFor([&] { return probed(name) != -999; }, kWaitMs)); }
  // endThread with the arguments; answers the milliseconds it took.
  int64_t endThread(YUB_IEntry* thread, std::vector<YUB_X*> args = {}) {
    Clock::time_point start = Clock::now();
    EXPECT_EQ(call(thread, "endThread", nullptr, args), 1);
    return msSince(start);
  }

  // A page file in the test's folder, as pages name it.
  std::string pageFile(const char* name, const std::string& script) {
    folder.write(name, script);
    return folder.sys(name);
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
  EXPECT_EQ(status(polite), -1);

  struct Case {
    int32_t timeout;
    int64_t low;  // one poll per 50 ms begun, then the cancellation
  } cases[] = {{0, 25}, {120, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeout);
    YUB_IEntry* busy = startThread("$$probe.busy = 1; while (1) { }");
    waitProbed("busy");
    YUB_X timeout(c.timeout);
    took = endThread(busy, {&timeout});
    EXPECT_GE(took, c.low);
    EXPECT_EQ(status(busy), -1);
    probe = newObject();
    window.setRunnerExternVar("$$probe", &probe);
  }
}

TEST_F(WorkerThreadTest, BusyWorkerNeverFreezesItsPage) {
  YUB_IEntry* busy = startThread("$$probe.busy = 1; while (1) { $$probe.n = 1; }");
  waitProbed("busy");
  // A click event, a plain script and a timeout take the script lock from the worker.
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
  // The sleep lets go of the script lock: the page's scripts run meanwhile.
  EXPECT_TRUE(window.runScriptText("$$probe.meanwhile = 1;"));
  EXPECT_EQ(probed("meanwhile"), 1);
  YUB_X zero(0);
  endThread(sleeper, {&zero});
  EXPECT_EQ(probed("woke"), -999);  // the stop ended the sleep

  // Stuck in a native that ignores the stop: abandoned with one debug line, freed later.
  StuckNative stuck;
  YUB_X native;
  native.setObject(&stuck);
  window.setRunnerExternVar("$$stuck", &native);
  YUB_IEntry* thread = startThread("$$stuck->wait(); $$probe.returned = 1;");
  ASSERT_TRUE(stuck.waitEntered());
  platform::DebugCapture debug;
  int64_t took = endThread(thread, {&zero});
  EXPECT_GE(took, 200);
  EXPECT_NE(debug.text().find("abandoned"), std::string::npos) << debug.text();
  EXPECT_EQ(status(thread), -1);
  EXPECT_EQ(call(thread, "delete", nullptr), 1);  // handed to the running thread
  EXPECT_EQ(yub_WorkThread::alive(), baseline + 2);  // and the sleeper, still listed
  stuck.open();
  QTRY_COMPARE_WITH_TIMEOUT(yub_WorkThread::alive(), baseline + 1, kWaitMs);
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
  QTRY_COMPARE_WITH_TIMEOUT(yub_WorkThread::alive(), baseline, kWaitMs);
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
  (void)QTest::qWaitFor([&] { return status(refused) == -1; }, kWaitMs);
  EXPECT_EQ(status(refused), -1);
  YUB_X third("$$probe.ran = 3;");
  EXPECT_EQ(call(refused, "asynRunScript", nullptr, {&third}), 1);
  (void)QTest::qWaitFor([&] { return probed("ran") == 3; }, kWaitMs);
  EXPECT_EQ(probed("ran"), 3);

  // A thread deleting itself returns at once and is freed when its run ends; the window's
  // list no longer holds it.
  startThread("$$t->delete(); while (1) { }");
  QTRY_COMPARE_WITH_TIMEOUT(yub_WorkThread::alive(), baseline + 1, kWaitMs);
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
    (void)QTest::qWaitFor([&] { return memberInt(probe, "go") == 1; }, kWaitMs);
    EXPECT_EQ(memberInt(probe, "go"), 1);
    // The load stops it without deleting it.
    owner.loadPage(static_cast<const char*>(nullptr), nullptr);
    EXPECT_EQ(status(thread), -1);
    EXPECT_EQ(call(thread, "asynRunScript", nullptr, {&text}), 1);
    EXPECT_EQ(status(thread), 1);
  }
  // The window's end stopped it and cut it loose: a start is refused and runs nothing.
  EXPECT_EQ(status(thread), -1);
  probe = newObject();
  YUB_X text("$$probe.go = 2;");
  EXPECT_EQ(call(thread, "asynRunScript", nullptr, {&text}), 0);
  (void)QTest::qWaitFor([&] { return status(thread) == -1; }, kWaitMs);
  EXPECT_EQ(status(thread), -1);
  EXPECT_EQ(call(thread, "delete", nullptr), 1);
  EXPECT_EQ(yub_WorkThread::alive(), baseline);
}

// A thread object scripts still hold after its thread has gone (the window freed it at a
// page load or at its end, or a script deleted it) answers 0 to every method, a second
// "delete" included, and nothing of it runs; idle or running when it went.
TEST_F(WorkerThreadTest, ThreadObjectsOutliveTheirThreads) {
  struct Case {
    const char* what;
    void (*end)(CwndSCADA& window, YUB_IEntry* thread, YUB_X& box);
  } cases[] = {
      {"a page load",
       [](CwndSCADA& w, YUB_IEntry*, YUB_X&) { w.loadPage(static_cast<const char*>(nullptr), nullptr); }},
      // A delete waits for the run's end without a limit of its own: the script ends.
      {"its delete",
       [](CwndSCADA&, YUB_IEntry* t, YUB_X& box) {
         YUB_X key("stop"), yes(1);
         call(box.getObject(), "set", nullptr, {&key, &yes});
         EXPECT_EQ(call(t, "delete", nullptr), 1);
       }},
      {"the window's end", [](CwndSCADA& w, YUB_IEntry*, YUB_X&) { w.releasePage(); }},
  };
  for (const Case& c : cases) {
    for (bool running : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (running ? ", running" : ", idle"));
      CwndSCADA owner;
      owner.loadPage(static_cast<const char*>(nullptr), nullptr);
      YUB_X box = newObject();
      owner.setRunnerExternVar("$$box", &box);
      YUB_X held;  // what a script keeps
      YUB_X busy("$$box.go = 1; while ($$box.stop != 1) { Util::sleep(5); }");
      if (running) {
        ASSERT_EQ(call(&owner, "asynRunScript", &held, {&busy}), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return memberInt(box, "go") == 1; }, 5000));
      } else {
        ASSERT_EQ(call(&owner, "newThreadObj", &held), 1);
      }
      YUB_IEntry* thread = held.getObject();
      c.end(owner, thread, box);
      YUB_X out, one(1), text("$$box.late = 1;");
      EXPECT_EQ(call(thread, "getThreadStatus", &out), 0);
      EXPECT_TRUE(out.isNone());
      EXPECT_EQ(call(thread, "setThreadStatus", nullptr, {&one}), 0);
      EXPECT_EQ(call(thread, "asynRunScript", nullptr, {&text}), 0);
      EXPECT_EQ(call(thread, "endThread", nullptr), 0);
      EXPECT_EQ(call(thread, "delete", nullptr), 0);
      EXPECT_EQ(memberInt(box, "late"), -999);
      EXPECT_EQ(yub_WorkThread::alive(), baseline);
    }
  }
}

// Finished threads give their system resources back at once, not when the page goes: the
// process's memory map does not grow with the number of threads that ran.
TEST_F(WorkerThreadTest, FinishedThreadsAreReapedAtOnce) {
  auto mappings = [] {
    std::ifstream maps("/proc/self/maps");
    return std::count(std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>(),
                      '\n');
  };
  EXPECT_TRUE(window.runScriptText("$$probe.runs = 0;"));
  const auto before = mappings();
  constexpr int kThreads = 150;
  YUB_X text("$$probe.runs++;");
  for (int i = 0; i < kThreads; ++i) {
    YUB_X made;
    ASSERT_EQ(call(&window, "asynRunScript", &made, {&text}), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status(made.getObject()) == -1; }, kWaitMs));
  }
  EXPECT_EQ(probed("runs"), kThreads);
  EXPECT_EQ(window.threads().size(), static_cast<std::size_t>(kThreads));
  // An unreaped thread keeps its stack and guard page: two mappings each.
  EXPECT_LT(mappings() - before, kThreads / 3);
}

// A GUI script waiting for a worker that calls the window meanwhile: the wait runs the
// worker's calls, so the worker sees its stop and ends by itself at once.
TEST_F(WorkerThreadTest, AGuiThreadWaitServesItsWorkersCalls) {
  startThread("$$probe.go = 1; while ($$t->getThreadStatus() == 1) { $$scadaWnd->isDesignMode(); }"
              " $$probe.n = 0; while ($$probe.n < 20) { $$scadaWnd->isDesignMode(); $$probe.n++; }"
              " $$probe.done = 1;");
  waitProbed("go");
  EXPECT_TRUE(window.runScriptText("$$t->endThread();"));
  EXPECT_EQ(probed("done"), 1);  // not cancelled: it ran to its end
}

// Page scripts on several threads share values freely: workers of one page share its
// variables, two windows' workers share one object, and the GUI thread paints, runs timers
// and events and reloads meanwhile. Every script runs under the one script lock, handed
// over only where no script frame borrows a reference (run under the sanitizers).
TEST_F(WorkerThreadTest, ScriptsSharingValuesAcrossThreadsAndWindowsStaySound) {
  gui::Window top = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
  ASSERT_TRUE(top.alive());
  // Both pages define the function their workers call.
  folder.write("work.sca",
               "function work($k) { extern $$shared; $i = 0; while ($i < $k) {"
               " $$shared.count++; $$shared.list->push($i); $i++; } }");
  YUB_X page(folder.sys("work.sca"));
  CwndSCADA other;
  ASSERT_EQ(call(&window, "loadScadaFile", nullptr, {&page}), 1);
  ASSERT_EQ(call(&other, "loadScadaFile", nullptr, {&page}), 1);
  YUB_X parent(top.handle()), firstId(100), secondId(101);
  ASSERT_EQ(call(&window, "createWnd", nullptr, {&parent, &firstId}), 1);
  ASSERT_EQ(call(&other, "createWnd", nullptr, {&parent, &secondId}), 1);
  gui::Window(window.windowHandle()).move({0, 0, 140, 100});
  gui::Window(other.windowHandle()).move({150, 0, 140, 100});

  YUB_X shared = newObject();
  for (CwndSCADA* w : {&window, &other}) {
    w->setRunnerExternVar("$$shared", &shared);
    EXPECT_TRUE(w->runScriptText(
        "$$shared.count = 0; $$shared.gui = 0; $$shared.list = newArray();"
        "$$scadaWnd->setEventProc('onPaint', '$$shared.gui++; $$shared.list->push(0);');"));
  }
  // Workers of one page replace the page variable whose member they write (the member's
  // reference must not outlive a hand-over), and workers of both pages count on one object.
  const char* churn =
      "$n = 0; while ($n < 6000) { $o = newObject(); $o.x = newArray(1, 2, 3); $n++; }";
  const char* count = "work(3000);";
  std::vector<YUB_X> workers;
  auto start = [&](CwndSCADA& w, const char* script) {
    YUB_X text(script), made;
    ASSERT_EQ(call(&w, "asynRunScript", &made, {&text}), 1);
    workers.push_back(made);
  };
  for (int i = 0; i < 3; ++i) start(window, churn);
  for (int i = 0; i < 2; ++i) start(window, count);
  for (int i = 0; i < 2; ++i) start(other, count);

  // Meanwhile the GUI thread paints both pages, runs their timeouts and page scripts.
  YUB_X now(0), timeout("$$shared.gui++; $$shared.list->push(0);");
  int guiRuns = 0;
  auto running = [&] {
    for (YUB_X& t : workers)
      if (status(t.getObject()) != -1) return true;
    return false;
  };
  while (running()) {
    gui::qtWidget(window.windowHandle())->repaint();
    gui::qtWidget(other.windowHandle())->grab();
    ASSERT_EQ(call(&other, "setTimeout", nullptr, {&now, &timeout}), 1);
    EXPECT_TRUE(window.runScriptText("$$shared.gui++; $$shared.list->push(0);"));
    QTest::qWait(5);
    ++guiRuns;
  }
  other.runDueTimeouts();
  EXPECT_GT(guiRuns, 0);
  EXPECT_TRUE(window.runScriptText("$$shared.size = $$shared.list->getSize();"));
  // No increment is lost and no push either.
  EXPECT_EQ(memberInt(shared, "count"), 4 * 3000);
  EXPECT_EQ(memberInt(shared, "size"), 4 * 3000 + memberInt(shared, "gui"));

  // A reload of a page whose workers run stops them; the other page's go on.
  workers.clear();
  for (int i = 0; i < 2; ++i) start(window, churn);
  start(other, count);
  YUB_X file(folder.write("again.sca", "$again = 1;"));
  EXPECT_EQ(call(&window, "loadScadaFile", nullptr, {&file}), 1);
  EXPECT_TRUE(window.threads().empty());
  QTRY_COMPARE_WITH_TIMEOUT(status(workers.back().getObject()), -1, kWaitMs);
  EXPECT_EQ(memberInt(shared, "count"), 5 * 3000);
  top.destroy();
}

// What a page's script sees of its window as it starts: how many of the window's threads
// run already (none, unless another load's workers slipped into this load), and how many
// loads noted before. GUI thread only (page scripts of loads run there).
class LoadProbe final : public YUB_IEntry {
public:
  explicit LoadProbe(const CwndSCADA& window) : window_(window) {}
  // "note": one more load; answers how many were noted before it.
  uint8_t entry(YUB_CallRecord* record) noexcept override {
    busiest_ = std::max(busiest_, window_.threads().size());
    if (record->result != nullptr) record->result->setInt(count_);
    ++count_;
    return 1;
  }
  int count() const { return count_; }
  std::size_t busiestStart() const { return busiest_; }

private:
  const CwndSCADA& window_;
  int count_ = 0;
  std::size_t busiest_ = 0;
};

// A page whose workers hand calls to the GUI thread without end while one of them reloads
// the page: every load waits for the old page's workers, and its waits serve their calls. A
// load one of them asks for there runs after that load, from the window's tick, never inside
// it: no page's script finds another load's workers already running, while the GUI thread
// reloads the page too, as F5 does.
TEST_F(WorkerThreadTest, APageReloadingItselfFromItsWorkersNeverNestsItsLoads) {
  gui::Window top = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
  ASSERT_TRUE(top.alive());
  YUB_X parent(top.handle()), id(100);
  ASSERT_EQ(call(&window, "createWnd", nullptr, {&parent, &id}), 1);  // its tick runs
  constexpr int kLoads = 16;  // then the page starts no more workers
  LoadProbe probeLoads(window);
  YUB_X loads;
  loads.setObject(&probeLoads);
  YUB_X path(pageFile(
      "self.sca",
      "function ping() { extern $$scadaWnd; extern $$o; while (1) { $$scadaWnd->doEvent($$o, 'onPing'); } }"
      " function reload() { extern $$scadaWnd; extern $$file; extern $$loads; Util::sleep(300);"
      "   $c = newObject(); $c->set('$$file', $$file); $c->set('$$loads', $$loads);"
      "   $$scadaWnd->loadScadaFile($$file, $c); }"
      " $n = $$loads->note(); $$o = newObject(); $$o.onPing = '$$pinged = 1;';"
      " if ($n < " + std::to_string(kLoads) + ") {"
      "   $$scadaWnd->asynRunScript('ping();'); $$scadaWnd->asynRunScript('reload();'); }"));
  YUB_X context = newObject(), fileKey("$$file"), loadsKey("$$loads");
  ASSERT_EQ(call(context.getObject(), "set", nullptr, {&fileKey, &path}), 1);
  ASSERT_EQ(call(context.getObject(), "set", nullptr, {&loadsKey, &loads}), 1);
  ASSERT_EQ(call(&window, "loadScadaFile", nullptr, {&path, &context}), 1);
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(press);
    const int before = probeLoads.count();
    // Once the page has reloaded itself, the GUI thread reloads it (the old workers stop).
    EXPECT_TRUE(QTest::qWaitFor([&] { return probeLoads.count() > before; }, kWaitMs));
    ASSERT_EQ(call(&window, "loadScadaFile", nullptr, {&path, &context}), 1);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return probeLoads.count() >= kLoads; }, kWaitMs));
  EXPECT_EQ(probeLoads.busiestStart(), 0u);

  // The last pages started no workers: the loads are over.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.threads().empty(); }, kWaitMs));
  QTRY_COMPARE_WITH_TIMEOUT(yub_WorkThread::alive(), baseline, kWaitMs);
  top.destroy();
}

// A load a worker asks for while its page's own load runs (the page's script waits, and its
// wait serves the worker's call) runs once that load is over, from the window's tick: the
// page's script runs to its end first.
TEST_F(WorkerThreadTest, ALoadAWorkerAsksForInsideItsPagesLoadRunsAfterThatLoad) {
  gui::Window top = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
  ASSERT_TRUE(top.alive());
  YUB_X parent(top.handle()), id(100);
  ASSERT_EQ(call(&window, "createWnd", nullptr, {&parent, &id}), 1);  // its tick runs
  YUB_X box = newObject();
  YUB_X next(pageFile("next.sca", "$$box.log = $$box.log + 'next ';"));
  YUB_X first(pageFile(
      "first.sca",
      "function goNext() { extern $$scadaWnd; extern $$box; extern $$next; $c = newObject();"
      "   $c->set('$$box', $$box); $$box.asked = 1; $$scadaWnd->loadScadaFile($$next, $c); }"
      " $$box.log = 'first '; $$scadaWnd->asynRunScript('goNext();');"
      " while ($$box.asked != 1) { Util::sleep(5); } Util::sleep(100);"
      " $$box.log = $$box.log + 'first-end ';"));
  YUB_X context = newObject(), boxKey("$$box"), nextKey("$$next");
  ASSERT_EQ(call(context.getObject(), "set", nullptr, {&boxKey, &box}), 1);
  ASSERT_EQ(call(context.getObject(), "set", nullptr, {&nextKey, &next}), 1);
  ASSERT_EQ(call(&window, "loadScadaFile", nullptr, {&first, &context}), 1);
  EXPECT_EQ(memberText(box, "log"), "first first-end ");
  QTRY_COMPARE_WITH_TIMEOUT(memberText(box, "log"), std::string("first first-end next "), kWaitMs);
  QTRY_COMPARE_WITH_TIMEOUT(yub_WorkThread::alive(), baseline, kWaitMs);
  top.destroy();
}

// What a worker asks of its window while the window closes (its widget goes) or a load lets
// the worker's page go, asked from inside that close's or that load's wait for the workers
// (the worker asks once it sees it is being stopped): a closing window loads nothing, starts
// no thread, makes no widget and takes no reload; a load drops the old page's load and starts
// none of its threads.
TEST_F(WorkerThreadTest, AClosingWindowOrALoadStartsNothingTheOldWorkersAskFor) {
  gui::Window top = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
  ASSERT_TRUE(top.alive());
  YUB_X parent(top.handle());
  YUB_X next(pageFile("next.sca", "$$box.next = 1;"));
  struct Case {
    const char* what;
    const char* ask;
    bool close;  // the window's widget goes; else the window loads an empty page
    bool (*nothingStarted)(CwndSCADA& window, const YUB_X& box);
  } cases[] = {
      {"a load, closing",
       "$c = newObject(); $c->set('$$box', $$box);"
       " $$box.answer = $$scadaWnd->loadScadaFile($$next, $c);",
       true,
       [](CwndSCADA& w, const YUB_X& box) {
         return memberInt(box, "next") == -999 && !w.hasQueuedLoad();
       }},
      {"a thread, closing", "$$scadaWnd->asynRunScript('while (1) { Util::sleep(5); }');", true,
       [](CwndSCADA& w, const YUB_X&) { return w.threads().empty(); }},
      {"a widget, closing", "$$scadaWnd->createWnd($$parent, 101);", true,
       [](CwndSCADA& w, const YUB_X&) { return w.windowHandle() == 0; }},
      {"a reload, closing", "$$box.answer = $$scadaWnd->reloadScadaFile($$next);", true,
       [](CwndSCADA& w, const YUB_X&) { return w.timeouts().pendingReload().empty(); }},
      {"a load, loading",
       "$c = newObject(); $c->set('$$box', $$box); $$scadaWnd->loadScadaFile($$next, $c);", false,
       [](CwndSCADA& w, const YUB_X& box) {
         return memberInt(box, "next") == -999 && !w.hasQueuedLoad();
       }},
      {"a thread, loading", "$$scadaWnd->asynRunScript('while (1) { Util::sleep(5); }');", false,
       [](CwndSCADA& w, const YUB_X&) { return w.threads().empty(); }},
  };
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.loadPage(static_cast<const char*>(nullptr), nullptr);
    YUB_X box = newObject(), ctrlId(++id);
    ASSERT_EQ(call(&window, "createWnd", nullptr, {&parent, &ctrlId}), 1);
    window.setRunnerExternVar("$$box", &box);
    window.setRunnerExternVar("$$next", &next);
    window.setRunnerExternVar("$$parent", &parent);
    const std::string script =
        std::string("$$box.go = 1; while ($$t->getThreadStatus() == 1) { Util::sleep(5); } ") +
        c.ask + " $$box.asked = 1;";
    startThread(script.c_str());
    EXPECT_TRUE(QTest::qWaitFor([&] { return memberInt(box, "go") == 1; }, kWaitMs));
    if (c.close)
      gui::Window(window.windowHandle()).destroy();
    else
      window.loadPage(static_cast<const char*>(nullptr), nullptr);
    EXPECT_EQ(memberInt(box, "asked"), 1);  // asked inside the close's or the load's wait
    EXPECT_TRUE(c.nothingStarted(window, box));
    // A closing window's load and reload answer 0, a value the script can read.
    if (c.close && std::strstr(c.ask, "$$box.answer") != nullptr) {
      EXPECT_EQ(memberInt(box, "answer"), 0);
    }
    // The worker ends; nothing it asked for shows later either.
    EXPECT_TRUE(QTest::qWaitFor([&] { return yub_WorkThread::alive() == baseline; }, kWaitMs));
    EXPECT_TRUE(c.nothingStarted(window, box));
    if (window.windowHandle() != 0) gui::Window(window.windowHandle()).destroy();
  }
  top.destroy();
}

// A modal dialog never stops other threads' work: a worker of another window goes on
// ticking while a page dialog is up, whether a script on the GUI thread (which holds the
// script lock while it runs) or a worker's script (which lends the lock to the GUI thread
// for the dialog) asked for it. The dialog's page ends it once the ticks have gone on.
TEST_F(WorkerThreadTest, WorkersGoOnWhileAModalDialogIsUp) {
  folder.write(
      "ticks.sca",
      pageText("$goal = $box.ticks + 5;"
               " $check = 'if ($box.ticks >= $goal) { $$scadaWndParent->onOK(); }"
               " else { $$scadaWnd->setTimeout(10, $check); }';"
               " $$scadaWnd->setTimeout(10, $check);",
               "%\t$$I\n[type]\tbrick_combination"));
  const std::string dialogPage = folder.sys("ticks.sca");
  const std::string ask = "$o = newObject(); $o->set('$box', $$box); $$probe.answer = SCADA::doModal('" +
                          dialogPage + "', $o);";
  struct Case {
    const char* name;
    bool fromWorker;
  } cases[] = {{"asked on the GUI thread", false}, {"asked by a worker", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_X box = newObject();
    CwndSCADA ticking;
    ticking.loadPage(static_cast<const char*>(nullptr), nullptr);
    ticking.setRunnerExternVar("$$box", &box);
    window.setRunnerExternVar("$$box", &box);
    YUB_X tick("$$box.ticks = 0; while (1) { $$box.ticks = $$box.ticks + 1; Util::sleep(5); }"), ticker;
    ASSERT_EQ(call(&ticking, "asynRunScript", &ticker, {&tick}), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return memberInt(box, "ticks") > 0; }, kWaitMs));
    // A dialog whose page never sees the ticks go on is closed, so the test ends.
    QObject guard;
    QTimer::singleShot(kWaitMs, &guard, [] {
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    probe = newObject();
    window.setRunnerExternVar("$$probe", &probe);
    if (c.fromWorker) {
      startThread(ask.c_str());
      waitProbed("answer");
    } else {
      EXPECT_TRUE(window.runScriptText(ask.c_str()));
    }
    EXPECT_EQ(probed("answer"), 1);
    YUB_X zero(0);
    EXPECT_EQ(call(ticker.getObject(), "endThread", nullptr, {&zero}), 1);
    // Ending is a request: the window on this stack goes only once its worker's run has
    // returned (a loaded machine may take a while to let the worker see the request).
    EXPECT_TRUE(QTest::qWaitFor([&] { return status(ticker.getObject()) == -1; }, kWaitMs));
  }
}

// A thread object's window ends while workers of another window keep asking it to run: a
// thread whose window has ended or is ending refuses new runs, and no run ever reaches the
// window after it has gone (run under the sanitizers).
TEST_F(WorkerThreadTest, RunsAskedForWhileTheirWindowEndsNeverReachIt) {
  const std::string page = folder.write("idle.sca", "$idle = 1;");
  const std::string script =
      "$page = '" + page + "';"
      " $w0 = SCADA::newScadaObj(); $w0->loadScadaFile($page); $box = newObject(); $box.stop = 0;"
      " $box.t = $w0->newThreadObj(); $w0->setExternVar('$$box', $box);"
      " $k = 0; while ($k < 6) {"
      "   $w0->asynRunScript('while ($$box.stop == 0) { $x = $$box.t; $x->asynRunScript(\"$q = 1;\"); }');"
      "   $k++; }"
      " $i = 0; while ($i < 40) {"
      "   $w1 = SCADA::newScadaObj(); $w1->loadScadaFile($page);"
      "   $box.t = $w1->newThreadObj(); $box.t->asynRunScript('$q = 1;');"
      "   Util::sleep(1); $w1->delete(); $i++; }"
      " $w1 = 0; $box.stop = 1; $w0->delete(); $$probe.last = $i;";
  EXPECT_TRUE(window.runScriptText(script.c_str()));
  EXPECT_EQ(probed("last"), 40);
}

// A worker's database statement lets go of the script lock while the library works: the
// page's timer chain ticks on the GUI thread meanwhile, for a SQLite and an ODBC object.
// The statement ends with its thread: when the thread is cancelled and when its window
// loads another page, within the grace a stopped thread gets (no thread is abandoned).
TEST_F(WorkerThreadTest, AWorkersLongQueryLeavesThePageTickingAndEndsWithItsThread) {
  // The ODBC object reaches the SQLite ODBC driver through a private odbcinst.ini.
  yubtest::TempFolder odbcConfig;
  odbcConfig.write("odbcinst.ini", std::string("[SQLite3]\nDriver=") + SQLITE3_ODBC_DRIVER + "\n");
  ::setenv("ODBCSYSINI", odbcConfig.os().c_str(), 1);
  const std::string endless =
      "$r = newArray(); $$probe.querying = 1;"
      " $$probe.answer = $d->query('WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
      " SELECT count(*) FROM c', $r);";
  const std::string sqlite = "$d = Util::newSQLite3Obj(':memory:');" + endless;
  const std::string odbc = "$d = Util::newOdbcObj('DRIVER=SQLite3;Database=:memory:');" + endless;
  struct Case {
    const char* name;
    const std::string& script;
    bool byLoad;  // the window loads another page; else the thread is ended
  } cases[] = {
      {"SQLite, thread ended", sqlite, false},
      {"ODBC, thread ended", odbc, false},
      {"SQLite, page loaded", sqlite, true},  // last: the load ends every thread object
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_IEntry* worker = startThread(c.script.c_str());
    waitProbed("querying");
    // Each tick is a script of its own on the GUI thread, which takes the script lock.
    EXPECT_TRUE(window.runScriptText(
        "$$probe.ticks = 0; $tick = '$$probe.ticks = $$probe.ticks + 1; $$scadaWnd->setTimeout(0, $tick);';"
        " $$scadaWnd->setTimeout(0, $tick);"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          window.runDueTimeouts();
          return probed("ticks") >= 5;
        },
        kWaitMs));
    EXPECT_EQ(status(worker), 1);  // still in its query
    platform::DebugCapture debug;
    if (c.byLoad) {
      YUB_X file(folder.write("next.sca", "$next = 1;"));
      EXPECT_EQ(call(&window, "loadScadaFile", nullptr, {&file}), 1);
      EXPECT_TRUE(window.threads().empty());
    } else {
      YUB_X zero(0);  // cancelled at once: the statement must end within the grace
      endThread(worker, {&zero});
      EXPECT_EQ(status(worker), -1);
    }
    if (c.byLoad) QTRY_COMPARE_WITH_TIMEOUT(yub_WorkThread::alive(), baseline, kWaitMs);
    EXPECT_EQ(debug.text().find("abandoned"), std::string::npos) << debug.text();
    probe = newObject();
    window.setRunnerExternVar("$$probe", &probe);
  }
}

// Whatever a worker does, the GUI thread never waits for the script lock without a bound. A
// worker whose native call keeps the lock (looking only at its stop) pauses its page: a tick
// gives up and leaves its timeouts queued, a paint leaves the buffer as it was, a host's call
// that needs the page is refused, one that reads only the widget answers; closing the window
// ends the worker's call by its stop, runs the page's "onDestroy" and returns, the worker's
// script going no further. A worker in a plain script loop hands the lock over: the ticks run
// and the close ends it too, after "onDestroy".
TEST_F(WorkerThreadTest, AWorkerKeepingTheScriptLockNeverHoldsTheGuiThread) {
  gui::Window top = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
  ASSERT_TRUE(top.alive());
  LockKeeper keeper;
  struct Case {
    const char* what;
    const char* script;
    bool keepsLock;
  } cases[] = {
      {"a native call keeping the lock", "$$probe.go = 1; $$keeper->keep(); $$probe.after = 1;",
       true},
      {"a plain script loop", "$$probe.go = 1; while (1) { $$probe.n = 1; } $$probe.after = 1;",
       false},
  };
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.loadPage(static_cast<const char*>(nullptr), nullptr);
    probe = newObject();
    window.setRunnerExternVar("$$probe", &probe);
    YUB_X native, parent(top.handle()), ctrlId(++id);
    native.setObject(&keeper);
    window.setRunnerExternVar("$$keeper", &native);
    ASSERT_EQ(call(&window, "createWnd", nullptr, {&parent, &ctrlId}), 1);
    const int32_t handle = window.windowHandle();
    YUB_X onDestroy("onDestroy"), last("$$probe.destroyed = 1;");
    ASSERT_EQ(call(&window, "setEventProc", nullptr, {&onDestroy, &last}), 1);
    startThread(c.script);
    waitProbed("go");
    if (c.keepsLock) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return keeper.holding(); }, kWaitMs));
    }
    // Queued as "setTimeout" would (a host's call would be refused by now), due at once.
    ASSERT_TRUE(window.timeouts().queue(0, "$$probe.timed = 1;"));

    gui::ImageDc buffer(20, 20);
    bool painted = false;
    if (c.keepsLock) {
      window.onTimer(1);
      painted = window.paintPage(buffer, 20, 20);
    } else {  // each as often as a loaded machine's hand-over may need
      EXPECT_TRUE(QTest::qWaitFor([&] {
        window.onTimer(1);
        return probed("timed") == 1;
      }, kWaitMs));
      EXPECT_TRUE(QTest::qWaitFor([&] { return painted = window.paintPage(buffer, 20, 20); }, kWaitMs));
    }
    YUB_X shown, size;
    EXPECT_EQ(call(&window, "getWndHandle", &shown), 1);
    EXPECT_EQ(intOf(shown), handle);
    const uint8_t sized = call(&window, "getSize", &size);
    if (c.keepsLock) {
      EXPECT_TRUE(keeper.holding());  // all of that while the worker kept the lock
      EXPECT_EQ(probed("timed"), -999);  // still queued
      EXPECT_FALSE(painted);
      EXPECT_EQ(pixel(buffer, 5, 5), 0xFF000000u);
      EXPECT_EQ(sized, 0);
    } else {
      EXPECT_EQ(probed("timed"), 1);
      EXPECT_TRUE(painted);
      EXPECT_EQ(pixel(buffer, 5, 5), 0xFFFFFFFFu);
      EXPECT_EQ(sized, 1);
    }

    // Closing the window: the worker is stopped, its native call by the stop, and the
    // close returns while nothing of the window is held.
    gui::Window(handle).destroy();
    EXPECT_EQ(window.windowHandle(), 0);
    if (c.keepsLock) {
      EXPECT_FALSE(keeper.holding());
      EXPECT_TRUE(keeper.endedByStop());
    }
    EXPECT_TRUE(window.threads().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return yub_WorkThread::alive() == baseline; }, kWaitMs));
    EXPECT_EQ(probed("after"), -999);  // the stop ended its script there
    EXPECT_EQ(probed("destroyed"), 1);  // what the page keeps at its end is kept
  }
  top.destroy();
}

// Another page's worker keeps the script lock in a long native call while the user closes a
// second page (its tab's widget goes, then the browser lets go of the window). The GUI thread
// does not wait for the lock: the close and the window's end are parked and carried out once
// the lock frees, "onDestroy" first.
TEST_F(WorkerThreadTest, AnEndWhileAnotherPagesWorkerKeepsTheLockIsCarriedOutOnceItFrees) {
  gui::Window top = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
  ASSERT_TRUE(top.alive());
  LockKeeper keeper;
  YUB_X native;
  native.setObject(&keeper);
  window.setRunnerExternVar("$$keeper", &native);
  auto* other = new CwndSCADA;
  YUB_X parent(top.handle()), ctrlId(201);
  ASSERT_EQ(call(other, "createWnd", nullptr, {&parent, &ctrlId}), 1);
  other->loadPage(static_cast<const char*>(nullptr), nullptr);
  other->setRunnerExternVar("$$probe", &probe);
  YUB_X onDestroy("onDestroy"), last("$$probe.otherGone = 1;");
  ASSERT_EQ(call(other, "setEventProc", nullptr, {&onDestroy, &last}), 1);
  YUB_IEntry* worker = startThread("$$keeper->keep(); $$probe.after = 1;");
  ASSERT_TRUE(QTest::qWaitFor([&] { return keeper.holding(); }, kWaitMs));

  const std::uint64_t unbounded = platform::ScriptLock::instance().unboundedTakes();
  gui::Window(other->windowHandle()).destroy();
  EXPECT_TRUE(other->closePending());
  EXPECT_EQ(objmodel::sendCall(other, "delete", nullptr), 1);
  EXPECT_TRUE(keeper.holding()) << "the GUI thread waited for the lock";
  EXPECT_EQ(gui::pendingRetries(), 2u);  // the close, then the window's end
  EXPECT_EQ(probed("otherGone"), -999);
  EXPECT_EQ(platform::ScriptLock::instance().unboundedTakes(), unbounded);

  // The worker's call ends (its page stops it); the parked work runs on the GUI thread's
  // timer.
  YUB_X zero(0);
  endThread(worker, {&zero});
  EXPECT_TRUE(QTest::qWaitFor([&] { return gui::pendingRetries() == 0; }, kWaitMs));
  EXPECT_EQ(probed("otherGone"), 1);
  EXPECT_TRUE(keeper.endedByStop());
  top.destroy();
}

// The program's end (the application's last event loop returning) cancels every worker of
// the module's windows at once, before any window closes: a worker whose native call keeps
// the script lock ends by its stop, so the windows' closes that follow never wait for it.
TEST_F(WorkerThreadTest, TheProgramsEndCancelsEveryWorkerBeforeItsWindowsClose) {
  LockKeeper keeper;
  YUB_X made;
  ASSERT_EQ(call(kernel(), "SCADA::newScadaObj", &made), 1);
  YUB_IEntry* page = made.getObject();
  ASSERT_NE(page, nullptr);
  YUB_X file(pageFile("empty.sca", ""));
  ASSERT_EQ(call(page, "loadScadaFile", nullptr, {&file}), 1);
  YUB_X native, name("$$keeper"), script("$$keeper->keep();");
  native.setObject(&keeper);
  ASSERT_EQ(call(page, "setExternVar", nullptr, {&name, &native}), 1);
  ASSERT_EQ(call(page, "asynRunScript", nullptr, {&script}), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return keeper.holding(); }, kWaitMs));
  // The program's event loop, ended at once: its end is the program's.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !keeper.holding(); }, kWaitMs));
  EXPECT_TRUE(keeper.endedByStop());
  made.clear();
}

// A host's page load (the user navigating in another tab) while another page's worker keeps
// the script lock: the call answers at once and the load is kept; the window's tick carries
// it out once the lock frees. The latest load asked for wins.
TEST_F(WorkerThreadTest, AHostsLoadWhileAnotherPagesWorkerKeepsTheLockIsKeptForTheTick) {
  gui::Window top = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
  ASSERT_TRUE(top.alive());
  LockKeeper keeper;
  YUB_X native;
  native.setObject(&keeper);
  window.setRunnerExternVar("$$keeper", &native);
  CwndSCADA other;
  YUB_X parent(top.handle()), ctrlId(202);
  ASSERT_EQ(call(&other, "createWnd", nullptr, {&parent, &ctrlId}), 1);
  YUB_X context = newObject(), key("$$probe");
  call(context.getObject(), "set", nullptr, {&key, &probe});
  YUB_X first(pageFile("first.sca", "$$probe.loaded = 1;")),
      second(pageFile("second.sca", "$$probe.loaded = 2;"));
  YUB_IEntry* worker = startThread("$$keeper->keep();");
  ASSERT_TRUE(QTest::qWaitFor([&] { return keeper.holding(); }, kWaitMs));

  const std::uint64_t unbounded = platform::ScriptLock::instance().unboundedTakes();
  YUB_X answer;
  EXPECT_EQ(call(&other, "loadScadaFile", &answer, {&first, &context}), 1);
  EXPECT_EQ(intOf(answer), 1);
  EXPECT_EQ(call(&other, "loadScadaFile", &answer, {&second, &context}), 1);
  EXPECT_TRUE(keeper.holding()) << "the GUI thread waited for the lock";
  EXPECT_TRUE(other.hasQueuedLoad());
  other.onTimer(1);  // the lock is still kept: nothing loads
  EXPECT_EQ(probed("loaded"), -999);
  EXPECT_EQ(platform::ScriptLock::instance().unboundedTakes(), unbounded);

  YUB_X zero(0);
  endThread(worker, {&zero});
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        other.onTimer(1);
        return !other.hasQueuedLoad();
      },
      kWaitMs));
  EXPECT_EQ(probed("loaded"), 2);
  top.destroy();
}

// Once its window has let its page go, the page's "$$scadaWnd" answers on the calling thread:
// a stopped worker, which the GUI thread no longer serves, still releases it ("delete") and
// gets 0 for anything else.
TEST_F(WorkerThreadTest, AGoneWindowsFaceAnswersAStoppedWorkerByItself) {
  YUB_X face;
  ASSERT_TRUE(window.getContextEntry("$$scadaWnd", &face));
  ASSERT_NE(face.getObject(), nullptr);
  window.releasePage();
  uint8_t sized = 9, deleted = 9;
  std::thread worker([&] {
    auto stop = std::make_shared<platform::ThreadStop>();
    stop->request();
    platform::ThreadStopScope scope(stop);
    platform::ScriptLock::Hold hold;
    YUB_X size;
    sized = call(face.getObject(), "getSize", &size);
    deleted = call(face.getObject(), "delete", nullptr);
  });
  worker.join();  // the GUI thread serves nothing meanwhile
  EXPECT_EQ(sized, 0);
  EXPECT_EQ(deleted, 1);
}

}  // namespace
