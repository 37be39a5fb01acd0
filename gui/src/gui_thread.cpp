// GUI-thread work: direct on the GUI thread, otherwise queued (run by the event loop or by a
// GUI-thread wait) and waited for in short steps so that a stop request can end the wait.
#include "gui/gui_thread.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "gui/application.h"
#include "platform/blocking_region.h"
#include "platform/script_lock.h"
#include "platform/thread_stop.h"

namespace gui {
namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(50);

// A GUI thread exists once a QGuiApplication does (cursors need no more; widgets need a
// QApplication, which is one).
QCoreApplication* guiApplication() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

bool runGuarded(const std::function<void()>& work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    return false;
  }
}

// One handed-over call, shared by the waiting thread and whoever runs it on the GUI thread
// (the event loop, or a GUI-thread wait serving handed-over work).
struct Handover {
  enum class State { Queued, Running, Finished, Abandoned };
  std::mutex lock;
  std::condition_variable changed;
  State state = State::Queued;
  bool succeeded = false;
  bool lent = false;  // the caller lends its script lock to the work
  const std::function<void()>* work = nullptr;  // the caller's; gone once abandoned
};

// The calls waiting for the GUI thread, in order.
struct HandoverQueue {
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<std::shared_ptr<Handover>> calls;
  bool wakePosted = false;  // the event loop has a call to serveHandedCalls coming
};

// The handed-over calls the calling thread runs, one inside another (handedCallDepth).
thread_local int tHandedDepth = 0;

HandoverQueue& handovers() {
  static HandoverQueue* queue = new HandoverQueue;  // outlives every thread that uses it
  return *queue;
}

void runHandover(Handover& handover) {
  {
    std::lock_guard<std::mutex> hold(handover.lock);
    if (handover.state != Handover::State::Queued) return;  // abandoned: `work` is gone
    handover.state = Handover::State::Running;
  }
  bool ok = false;
  ++tHandedDepth;
  if (handover.lent) {
    platform::ScriptLock::ServeLent serving;
    ok = runGuarded(*handover.work);
  } else {
    ok = runGuarded(*handover.work);
  }
  --tHandedDepth;
  std::lock_guard<std::mutex> hold(handover.lock);
  handover.succeeded = ok;
  handover.state = Handover::State::Finished;
  handover.changed.notify_all();
}

bool runGuiThreadTest() { return isGuiThread(); }

// The script lock's GUI thread goes first and, while it waits for the lock, runs the calls
// handed to it (the holder may be waiting for one of them).
const bool kLockHooked = [] {
  platform::ScriptLock::instance().setPriorityThread(&runGuiThreadTest, &serveHandedCalls);
  return true;
}();

}  // namespace

int handedCallDepth() noexcept { return tHandedDepth; }

bool serveHandedCalls() noexcept {
  if (!isGuiThread()) return false;
  HandoverQueue& queue = handovers();
  // Those queued now (a thread queuing its next call at once does not keep this going), taken
  // one at a time: a call served here may wait in turn (a window's load or end waiting for
  // its workers) and serve the rest itself. Calls taken out all at once would wait behind it
  // where no inner wait reaches them, and the workers that made them would keep that wait
  // for its whole grace.
  std::size_t left = 0;
  {
    std::lock_guard<std::mutex> hold(queue.lock);
    left = queue.calls.size();
    queue.wakePosted = false;
  }
  bool ran = false;
  for (; left > 0; --left) {
    std::shared_ptr<Handover> call;
    {
      std::lock_guard<std::mutex> hold(queue.lock);
      if (queue.calls.empty()) break;  // an inner wait served them
      call = std::move(queue.calls.front());
      queue.calls.pop_front();
    }
    runHandover(*call);
    ran = true;
  }
  return ran;
}

void waitServingHandedCalls(std::chrono::milliseconds duration) noexcept {
  if (!isGuiThread()) {
    std::this_thread::sleep_for(duration);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + duration;
  HandoverQueue& queue = handovers();
  for (;;) {
    serveHandedCalls();
    if (std::chrono::steady_clock::now() >= until) return;
    std::unique_lock<std::mutex> hold(queue.lock);
    if (!queue.arrived.wait_until(hold, until, [&] { return !queue.calls.empty(); })) return;
  }
}

GuiRun runWhereWidgetsLive(const std::function<void()>& work) noexcept {
  if (guiApplication() == nullptr) return runGuarded(work) ? GuiRun::Done : GuiRun::Failed;
  return runOnGuiThread(work);
}

GuiRun runOnGuiThread(const std::function<void()>& work) noexcept {
  QPointer<QCoreApplication> app = guiApplication();
  if (app == nullptr) return GuiRun::NoApplication;
  if (QThread::currentThread() == app->thread())
    return runGuarded(work) ? GuiRun::Done : GuiRun::Failed;
  if (platform::stopRequested()) return GuiRun::Stopped;

  platform::ScriptLock& scriptLock = platform::ScriptLock::instance();
  std::shared_ptr<Handover> handover;
  bool queued = true;
  try {
    handover = std::make_shared<Handover>();
    handover->work = &work;
    handover->lent = scriptLock.heldByCaller();
    HandoverQueue& queue = handovers();
    bool wake = false;
    {
      std::lock_guard<std::mutex> hold(queue.lock);
      queue.calls.push_back(handover);
      wake = !std::exchange(queue.wakePosted, true);
    }
    queue.arrived.notify_all();
    // The event loop runs it unless a GUI-thread wait does first; one posted call serves
    // everything queued until it runs.
    if (wake && !QMetaObject::invokeMethod(
                    app.data(), []() { serveHandedCalls(); }, Qt::QueuedConnection)) {
      std::lock_guard<std::mutex> hold(queue.lock);
      queue.wakePosted = false;
      queued = false;
    }
  } catch (...) {
    return GuiRun::NoApplication;
  }
  if (!queued) {
    std::lock_guard<std::mutex> hold(handover->lock);
    handover->state = Handover::State::Abandoned;
    return GuiRun::NoApplication;
  }

  // A caller that holds the script lock lends it to the work: nobody else runs between the
  // caller's statement and its GUI work. Any other lock of the caller is let go meanwhile.
  const bool lent = handover->lent && scriptLock.lendToPriorityThread();
  std::optional<platform::BlockingRegion> region;
  if (!lent) region.emplace();
  GuiRun answer = GuiRun::Done;
  {
    std::unique_lock<std::mutex> hold(handover->lock);
    for (;;) {
      if (handover->changed.wait_for(hold, kWaitStep, [&] {
            return handover->state == Handover::State::Finished;
          })) {
        answer = handover->succeeded ? GuiRun::Done : GuiRun::Failed;
        break;
      }
      if (handover->state != Handover::State::Queued) continue;  // running: wait it out
      if (platform::stopRequested()) {
        handover->state = Handover::State::Abandoned;
        answer = GuiRun::Stopped;
        break;
      }
      // An application that has gone away never delivers the queued call.
      if (app.isNull() || QCoreApplication::closingDown()) {
        handover->state = Handover::State::Abandoned;
        answer = GuiRun::NoApplication;
        break;
      }
    }
  }
  if (lent) scriptLock.endLend();
  return answer;
}

namespace {

struct PostedFunctions {
  std::mutex guard;
  std::vector<void (*)()> waiting;  // in the order posted, each once
};

PostedFunctions& postedFunctions() {
  static PostedFunctions posted;
  return posted;
}

}  // namespace

bool postFunctionToGuiThread(void (*function)()) noexcept {
  if (function == nullptr) return false;
  PostedFunctions& posted = postedFunctions();
  try {
    std::lock_guard<std::mutex> hold(posted.guard);
    if (std::find(posted.waiting.begin(), posted.waiting.end(), function) != posted.waiting.end())
      return true;
    posted.waiting.push_back(function);
  } catch (...) {
    return false;
  }
  // Each post drains what is waiting; one that finds it empty does nothing.
  const bool queued = postToGuiThread([] {
    std::vector<void (*)()> due;
    {
      std::lock_guard<std::mutex> hold(postedFunctions().guard);
      due.swap(postedFunctions().waiting);
    }
    for (void (*run)() : due) run();
  });
  if (!queued) cancelPostedFunction(function);
  return queued;
}

void cancelPostedFunction(void (*function)()) noexcept {
  PostedFunctions& posted = postedFunctions();
  std::lock_guard<std::mutex> hold(posted.guard);
  posted.waiting.erase(std::remove(posted.waiting.begin(), posted.waiting.end(), function),
                       posted.waiting.end());
}

bool postToGuiThread(std::function<void()> work) noexcept {
  QCoreApplication* app = guiApplication();
  if (app == nullptr || !work) return false;
  try {
    return QMetaObject::invokeMethod(
        app, [work = std::move(work)]() { runGuarded(work); }, Qt::QueuedConnection);
  } catch (...) {
    return false;
  }
}

}  // namespace gui
