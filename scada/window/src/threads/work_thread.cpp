// The worker-thread base: start, the stop polls, cancellation and abandonment.
#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <system_error>
#include <vector>

#include "gui/gui_thread.h"
#include "platform/blocking_region.h"
#include "platform/debug.h"
#include "platform/thread_stop.h"
#include "scada/window/work_thread.h"

namespace {

thread_local yub_WorkThread* tCurrent = nullptr;
thread_local const yub_WorkThread::ServingScope* tServing = nullptr;  // the innermost

constexpr int32_t kPoll = 50;             // ms between stop polls
constexpr int32_t kPollLimit = 50000;     // ms a stop polls at most
constexpr auto kCancelGrace = std::chrono::milliseconds(200);

// Every run that has not come to its end, process-wide, by its stop request: the module's
// end stops them all and waits for them (a run whose object was handed to it, or that a
// stop abandoned, still uses its page's runner and the module's code).
struct LiveRuns {
  std::mutex guard;
  std::condition_variable changed;
  std::vector<std::shared_ptr<platform::ThreadStop>> stops;
};

LiveRuns& liveRuns() {
  // Goes with the module's library, whose end waits for every run first (endAllRuns).
  static LiveRuns runs;
  return runs;
}

void forgetRun(const std::shared_ptr<platform::ThreadStop>& stop) {
  LiveRuns& runs = liveRuns();
  std::lock_guard<std::mutex> hold(runs.guard);
  std::erase(runs.stops, stop);
  runs.changed.notify_all();
}

}  // namespace

std::atomic<bool> yub_WorkThread::refuseCreation{false};
std::atomic<bool> yub_WorkThread::ending_{false};
std::atomic<int> yub_WorkThread::alive_{0};

// Shared by the object and its running thread; outlives both.
struct yub_WorkThread::Run {
  std::mutex guard;
  std::condition_variable ended;
  bool running = true;
  bool handedOver = false;  // the thread frees the object when it ends
  std::shared_ptr<platform::ThreadStop> stop = std::make_shared<platform::ThreadStop>();
};

// Marks a stop of the object under way: a start asked for meanwhile would replace the run
// the stop waits for, and leave a run nobody waits for.
class yub_WorkThread::Stopping {
public:
  explicit Stopping(yub_WorkThread& thread) : thread_(thread) { ++thread_.stopping_; }
  ~Stopping() { --thread_.stopping_; }
  Stopping(const Stopping&) = delete;
  Stopping& operator=(const Stopping&) = delete;

private:
  yub_WorkThread& thread_;
};

yub_WorkThread::yub_WorkThread() { ++alive_; }

yub_WorkThread::~yub_WorkThread() {
  closeHandle();
  --alive_;
}

yub_WorkThread* yub_WorkThread::current() { return tCurrent; }

bool yub_WorkThread::waitsOnCaller() const {
  if (isCurrent()) return true;
  for (const ServingScope* scope = tServing; scope != nullptr; scope = scope->outer_)
    if (scope->requester_ == this) return true;
  return false;
}

yub_WorkThread::ServingScope::ServingScope(const yub_WorkThread* requester)
    : requester_(requester), outer_(std::exchange(tServing, this)) {}

yub_WorkThread::ServingScope::~ServingScope() { tServing = outer_; }

bool yub_WorkThread::start() {
  if (state() >= 0 || stopping_.load() > 0) return false;
  // After the program's end stopped every run, a run started now would outlive its wait.
  if (programEnding()) return false;
  if (run_ != nullptr) {
    // An abandoned run still going would write this object's state when it ends.
    std::lock_guard<std::mutex> hold(run_->guard);
    if (run_->running && !hasHandle()) return false;
  }
  closeHandle();  // the previous run has ended
  setState(1);
  auto run = std::make_shared<Run>();
  try {
    if (refuseCreation.load())
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    {
      LiveRuns& runs = liveRuns();
      std::lock_guard<std::mutex> hold(runs.guard);
      runs.stops.push_back(run->stop);
    }
    std::thread([this, run] {
      bool handedOver = false;
      {
        platform::ThreadStopScope scope(run->stop);
        tCurrent = this;
        this->run();
        tCurrent = nullptr;
        std::lock_guard<std::mutex> hold(run->guard);
        run->running = false;
        handedOver = run->handedOver;
        run->ended.notify_all();
      }
      // Not handed over: the owner may free the object from now on.
      if (handedOver) delete this;
      forgetRun(run->stop);  // the last step: nothing of the run is used after it
    }).detach();
  } catch (...) {
    forgetRun(run->stop);
    setState(-1);
    return false;
  }
  run_ = std::move(run);
  hasRun_.store(true, std::memory_order_release);
  return true;
}

void yub_WorkThread::stop(int32_t timeoutMs) {
  if (!hasHandle()) return;
  Stopping stopping(*this);
  if (waitsOnCaller()) {
    // Never wait on oneself: the run ends at its next instruction.
    setState(0);
    run_->stop->request();
    return;
  }
  {
    // The polls and the cancellation let go of the caller's script lock: the thread may need
    // it to reach its end. One region for both: a thread whose native call keeps the lock
    // (checking only the stop) is cancelled before the caller waits for the lock again.
    platform::BlockingRegion region;
    // After the program's end waited once for every run, no stop waits again.
    if (state() >= 0 && !programEnding()) {
      setState(0);
      // A caller being stopped (or whose user stopped it at the slow-script question, which
      // the wait check puts) gives up polling: the thread is cancelled at once.
      for (int32_t waited = 0; waited < kPollLimit;) {
        // On the GUI thread the thread's own calls to it are served meanwhile.
        gui::waitServingHandedCalls(std::chrono::milliseconds(kPoll));
        waited += kPoll;
        if ((timeoutMs >= 0 && waited > timeoutMs) || state() < 0) break;
        if (platform::stopRequestedInWait()) break;
      }
    }
    if (state() >= 0) forceEnd();
  }
  closeHandle();
}

void yub_WorkThread::cancel() {
  if (hasHandle() && run_ != nullptr) run_->stop->request();
}

void yub_WorkThread::cancelAllRuns() {
  LiveRuns& runs = liveRuns();
  std::lock_guard<std::mutex> hold(runs.guard);
  for (const auto& stop : runs.stops) stop->request();
}

std::shared_ptr<void> yub_WorkThread::cancelRunsAtProgramEnd() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return nullptr;
  auto* watch = new QObject();
  QObject::connect(application, &QCoreApplication::aboutToQuit, watch,
                   [] { stopAllRunsOnce(kEndGrace); });
  return std::shared_ptr<void>(watch, [](void* object) { delete static_cast<QObject*>(object); });
}

bool yub_WorkThread::stopAllRunsOnce(std::chrono::milliseconds grace) {
  if (ending_.exchange(true, std::memory_order_acq_rel)) return false;
  LiveRuns& runs = liveRuns();
  const auto until = std::chrono::steady_clock::now() + grace;
  // As endAllRuns, within the grace: the lock let go, the runs' calls to the GUI thread
  // served (one of them may be what a run waits for to reach its end).
  platform::BlockingRegion region;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(runs.guard);
      if (runs.stops.empty()) return true;
      // Each pass, so a run started by one that is ending is stopped too.
      for (const auto& stop : runs.stops) stop->request();
      const auto now = std::chrono::steady_clock::now();
      if (now >= until) return false;
      runs.changed.wait_for(hold, std::min<std::chrono::steady_clock::duration>(
                                      std::chrono::milliseconds(kPoll), until - now),
                            [&] { return runs.stops.empty(); });
    }
    gui::serveHandedCalls();
  }
}

void yub_WorkThread::endAllRuns() {
  LiveRuns& runs = liveRuns();
  // The script lock is let go meanwhile, and on the GUI thread the runs' calls to it are
  // served: a run may need either to reach its end.
  platform::BlockingRegion region;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(runs.guard);
      if (runs.stops.empty()) {
        // Every run has ended: a runtime loaded again runs its windows' threads afresh.
        ending_.store(false, std::memory_order_release);
        return;
      }
      // Each pass, so a run started by one that is ending is stopped too.
      for (const auto& stop : runs.stops) stop->request();
      runs.changed.wait_for(hold, std::chrono::milliseconds(kPoll),
                            [&] { return runs.stops.empty(); });
    }
    gui::serveHandedCalls();
  }
}

void yub_WorkThread::forceEnd() {
  run_->stop->request();
  bool ended = false;
  {
    platform::BlockingRegion region;
    ended = waitForEnd(programEnding() ? std::chrono::milliseconds(0) : kCancelGrace);
  }
  setState(-1);
  if (ended) return;
  platform::debugOutput("yub_WorkThread: a stopped worker thread did not end in time "
                        "(stuck in a native call); abandoned, freed when it ends");
  hasRun_.store(false, std::memory_order_release);
}

bool yub_WorkThread::waitForEnd(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(run_->guard);
      if (!run_->running) return true;
      // Short steps: on the GUI thread the run's calls to it are served in between.
      const auto step = std::min<std::chrono::steady_clock::time_point>(
          until, std::chrono::steady_clock::now() + std::chrono::milliseconds(kPoll));
      if (run_->ended.wait_until(hold, step, [&] { return !run_->running; })) return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
    gui::serveHandedCalls();
  }
}

void yub_WorkThread::closeHandle() {
  if (!hasHandle()) return;
  Stopping stopping(*this);
  if (run_ != nullptr) {
    platform::BlockingRegion region;
    waitForEnd(std::chrono::hours(24 * 365));
  }
  hasRun_.store(false, std::memory_order_release);
}

void yub_WorkThread::dispose() {
  if (waitsOnCaller() && run_ != nullptr) {
    // Never wait on oneself: the run ends at its next instruction and frees the object.
    setState(0);
    run_->stop->request();
    std::lock_guard<std::mutex> hold(run_->guard);
    if (run_->running) {
      run_->handedOver = true;
      hasRun_.store(false, std::memory_order_release);
      return;
    }
  }
  stop(-1);
  if (run_ != nullptr) {
    std::lock_guard<std::mutex> hold(run_->guard);
    if (run_->running) {
      run_->handedOver = true;  // abandoned and still running
      return;
    }
  }
  delete this;
}
