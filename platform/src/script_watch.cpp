// The watch over scripts that hold the GUI thread (see script_watch.h).
#include "platform/script_watch.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/thread_stop.h"

namespace platform {

using Clock = std::chrono::steady_clock;

namespace {

thread_local SlowRunAsker tAsker = nullptr;
thread_local void* tAskerContext = nullptr;

}  // namespace

struct ScriptWatch::State {
  std::atomic<std::thread::id> watched{};
  std::atomic<int> pausedCount{0};  // read without the guard by paused()

  mutable std::mutex guard;
  std::condition_variable changed;
  Question question = nullptr;
  std::chrono::milliseconds limit = kSlowScriptLimit;
  bool watchdogStarted = false;
  bool watchdogIdle = false;
  // The watched thread's calls into runners in progress, and how many of them it had when it
  // last passed through an event loop (those wait in that loop; the ones above are the run
  // holding the thread). base never exceeds depth.
  int depth = 0;
  int base = 0;
  Clock::time_point since{};  // the last pass, or the start of the outermost call
  bool askRaised = false;     // the ask request is up and not yet taken by a question
  // The depth of the run the request was raised for (the innermost one then). A run entered
  // above it since (a page's timer run by a menu's loop that the raised run opened, say)
  // did not hold the thread and is not the one to name: the request is deferred to the
  // raised run (deferredTo, 0 for none) and raised again when that run is the innermost
  // once more; a pass through an event loop meanwhile withdraws it (the thread answered).
  int raisedDepth = 0;
  int deferredTo = 0;
  int stopDepth = 0;          // a Stop is in force until depth drops below this (0: none)
  std::shared_ptr<ThreadStop> stop;  // the watched thread's, taken when a run starts
  std::vector<const void*> paused;   // owners whose code waits for an open question
  std::vector<int> asking;           // the depths at which questions are open, innermost last

  // Wakes every quarter limit at most while runs hold the thread; sleeps while none does.
  void watchdog() {
    std::unique_lock<std::mutex> hold(guard);
    for (;;) {
      // While a question is open only runs its own event loop starts are timed.
      const bool waitingForAnswer = !asking.empty() && depth <= asking.back();
      if (depth == 0 || askRaised || stopDepth != 0 || !stop || waitingForAnswer) {
        watchdogIdle = true;
        changed.wait(hold);
        watchdogIdle = false;
        continue;
      }
      const Clock::time_point due = since + limit;
      if (Clock::now() < due) {
        changed.wait_until(hold, due);
        continue;
      }
      askRaised = true;
      raisedDepth = depth;
      if (depth <= deferredTo) deferredTo = 0;
      stop->requestAsk();
    }
  }
};

ScriptWatch& ScriptWatch::instance() noexcept {
  static ScriptWatch* watch = new ScriptWatch();  // never destroyed: its thread outlives main
  return *watch;
}

ScriptWatch::State& ScriptWatch::state() const noexcept {
  static State* state = new State();
  return *state;
}

std::chrono::milliseconds ScriptWatch::limitFromEnvironment() noexcept {
  const char* text = std::getenv("YUB_SLOW_SCRIPT_MS");
  if (text == nullptr || *text == '\0') return kSlowScriptLimit;
  long long ms = 0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, ms);
  if (error != std::errc() || at != end || ms < kSlowScriptLimitFloor.count())
    return kSlowScriptLimit;
  return std::chrono::milliseconds(ms);
}

void ScriptWatch::watchCallingThread(Question question, std::chrono::milliseconds limit) noexcept {
  State& s = state();
  const std::thread::id me = std::this_thread::get_id();
  std::thread::id none{};
  if (!s.watched.compare_exchange_strong(none, me) && none != me) return;
  ensureThreadStop();
  std::lock_guard<std::mutex> hold(s.guard);
  s.question = question;
  s.limit = std::max(limit, kSlowScriptLimitFloor);
  // A watchdog timing a run against the old limit (waiting for a deadline far away, say)
  // times it against the new one from now on.
  s.changed.notify_one();
  if (s.watchdogStarted) return;
  try {
    std::thread([&s] { s.watchdog(); }).detach();
    s.watchdogStarted = true;
  } catch (...) {
    // Without a thread nothing is ever asked: scripts run as they did before.
  }
}

void ScriptWatch::enterRun() noexcept {
  State& s = state();
  if (s.watched.load(std::memory_order_relaxed) != std::this_thread::get_id()) return;
  std::lock_guard<std::mutex> hold(s.guard);
  if (s.depth == 0) {
    s.since = Clock::now();
    s.base = 0;
    s.stop = currentThreadStop();
  }
  ++s.depth;
  // A run the open question's event loop starts is timed from its start.
  if (!s.asking.empty() && s.depth == s.asking.back() + 1) s.since = Clock::now();
  if (s.watchdogIdle) s.changed.notify_one();
}

void ScriptWatch::leaveRun() noexcept {
  State& s = state();
  if (s.watched.load(std::memory_order_relaxed) != std::this_thread::get_id()) return;
  std::lock_guard<std::mutex> hold(s.guard);
  if (s.depth == 0) return;  // a run entered before the thread was watched
  --s.depth;
  s.base = std::min(s.base, s.depth);
  if (s.stopDepth != 0 && s.depth < s.stopDepth) {
    // The stopped run has returned: the thread goes on with what called it.
    s.stopDepth = 0;
    if (s.stop) s.stop->withdraw();
    s.since = Clock::now();
    if (s.watchdogIdle) s.changed.notify_one();
  }
  if (s.depth == 0) {
    // A question raised as the run ended is not for the next one.
    if (s.stop) s.stop->takeAsk();
    s.askRaised = false;
    s.deferredTo = 0;
  } else if (s.askRaised && s.depth < s.raisedDepth) {
    s.raisedDepth = s.depth;  // the raised run has returned into the one that called it
  } else if (s.deferredTo != 0 && s.depth <= s.deferredTo && !s.askRaised) {
    // The run the request was deferred to is the innermost again: its next boundary or
    // native wait puts the question.
    s.askRaised = true;
    s.raisedDepth = s.depth;
    s.deferredTo = 0;
    if (s.stop) s.stop->requestAsk();
  }
}

void ScriptWatch::eventLoopPassed() noexcept {
  State& s = state();
  if (s.watched.load(std::memory_order_relaxed) != std::this_thread::get_id()) return;
  std::lock_guard<std::mutex> hold(s.guard);
  s.since = Clock::now();
  s.base = s.depth;
  if (s.askRaised || s.deferredTo != 0) {
    // The thread answers its user again: a question not yet put is for nobody now.
    if (s.askRaised && s.stop) s.stop->takeAsk();
    s.askRaised = false;
    s.deferredTo = 0;
    if (s.watchdogIdle) s.changed.notify_one();
  }
}

bool ScriptWatch::ask(const void* owner, const std::string& what) noexcept {
  State& s = state();
  // Taken first: a request left standing would bring the caller back at every boundary.
  if (std::shared_ptr<ThreadStop> current = currentThreadStop()) current->takeAsk();
  if (s.watched.load(std::memory_order_relaxed) != std::this_thread::get_id()) return false;
  Question question = nullptr;
  int base = 0, depth = 0;
  {
    std::lock_guard<std::mutex> hold(s.guard);
    if (s.stop) s.stop->takeAsk();
    if (s.askRaised && s.depth > s.raisedDepth) {
      // A run started above the one that held the thread: neither the one to name nor to
      // stop. The request waits for that run (leaveRun), and this one is timed from now.
      s.askRaised = false;
      s.deferredTo = std::max(s.deferredTo, s.raisedDepth);
      s.since = Clock::now();
      if (s.watchdogIdle) s.changed.notify_one();
      return false;
    }
    // From here a run the question's own event loop starts may be asked about in turn.
    s.askRaised = false;
    if (s.depth <= s.deferredTo) s.deferredTo = 0;
    question = s.question;
    if (question == nullptr || s.depth == 0) {
      s.since = Clock::now();  // nobody to ask: not again before another limit
      return false;
    }
    base = s.base;
    depth = s.depth;
    try {
      s.asking.push_back(depth);
      s.paused.push_back(owner);
      s.pausedCount.fetch_add(1, std::memory_order_relaxed);
    } catch (...) {
      if (s.asking.size() > s.paused.size()) s.asking.pop_back();
      return false;
    }
    // The question is an event loop: the runs below wait in it, those it starts are timed
    // from their start.
    s.base = depth;
    s.since = Clock::now();
    if (s.watchdogIdle) s.changed.notify_one();
  }
  const Answer answer = question(what);
  std::lock_guard<std::mutex> hold(s.guard);
  if (!s.asking.empty()) s.asking.pop_back();
  auto at = std::find(s.paused.begin(), s.paused.end(), owner);
  if (at != s.paused.end()) {
    s.paused.erase(at);
    s.pausedCount.fetch_sub(1, std::memory_order_relaxed);
  }
  // The paused run goes on from where it was, timed afresh; a request raised for it while
  // the question was open (by a run of the question's loop) is not for it.
  s.base = std::min(base, s.depth);
  s.since = Clock::now();
  s.askRaised = false;
  if (s.stop) s.stop->takeAsk();
  if (s.watchdogIdle) s.changed.notify_one();
  if (answer != Answer::Stop || !s.stop) return false;
  // Everything started since the thread last answered, down to the call that asked.
  s.stopDepth = std::max(1, std::min(base + 1, depth));
  s.stop->request();
  return true;
}

bool ScriptWatch::paused(const void* owner) const noexcept {
  State& s = state();
  if (owner == nullptr || s.pausedCount.load(std::memory_order_relaxed) == 0) return false;
  std::lock_guard<std::mutex> hold(s.guard);
  return std::find(s.paused.begin(), s.paused.end(), owner) != s.paused.end();
}

SlowRunAskerScope::SlowRunAskerScope(SlowRunAsker asker, void* context) noexcept
    : previous_(std::exchange(tAsker, asker)),
      previousContext_(std::exchange(tAskerContext, context)) {}

SlowRunAskerScope::~SlowRunAskerScope() {
  tAsker = previous_;
  tAskerContext = previousContext_;
}

bool stopRequestedInWait() noexcept {
  // Only the watched thread is ever asked, and only while a script runs on it.
  if ((currentThreadFlags()->load(std::memory_order_acquire) & ThreadStop::kAsk) != 0 &&
      tAsker != nullptr)
    tAsker(tAskerContext);
  return stopRequested();
}

}  // namespace platform
