// The GUI thread's work parked until the script lock frees (see lock_retry.h).
#include "gui/lock_retry.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <deque>
#include <utility>

#include "platform/script_lock.h"

namespace gui {
namespace {

struct Parked {
  const void* owner;
  std::function<void()> work;
};

std::deque<Parked>& parked() {
  static std::deque<Parked> works;  // GUI thread only
  return works;
}

// Set once the main loop is over (aboutToQuit): no timer retries after it.
bool loopOver = false;

void watchLoopEnd() {
  static bool watching = false;  // GUI thread only
  if (watching || QCoreApplication::instance() == nullptr) return;
  watching = true;
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                   [] { loopOver = true; });
}

// The timer that retries; made with the first parked work, a child of the application so it
// goes with it.
void armTimer() {
  static QTimer* timer = nullptr;
  if (timer == nullptr) {
    if (QCoreApplication::instance() == nullptr) return;
    timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(static_cast<int>(kRetryEvery.count()));
    QObject::connect(timer, &QTimer::timeout, [] {
      if (retryNow()) timer->stop();
    });
    QObject::connect(timer, &QObject::destroyed, [] { timer = nullptr; });
    // The program's end: its main loop is over and every worker was asked to stop (the
    // module's own handler of the same signal, connected first), so the lock frees within a
    // worker's step; what is still parked is carried out then, while the runtime lives, so
    // no parked window outlives the program unfreed. A worker that ignores its stop keeps
    // them past the bound: they are left as the program ends.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, timer, [] {
      const auto until = std::chrono::steady_clock::now() + kEndPatience;
      while (!retryNow() && std::chrono::steady_clock::now() < until) {
      }
    });
  }
  if (!timer->isActive()) timer->start();
}

}  // namespace

void retryUnderLock(const void* owner, std::function<void()> work) {
  parked().push_back({owner, std::move(work)});
  armTimer();
}

void runUnderLock(const void* owner, std::function<void()> work) {
  watchLoopEnd();
  // A program without a main loop, or past its end, has no timer to retry and no page to
  // keep painting: it waits (every worker was asked to stop), what is parked going first.
  if (loopOver || QCoreApplication::instance() == nullptr) {
    platform::ScriptLock::Hold hold;
    retryNow();  // every try succeeds: the lock is held
    work();
    work = nullptr;  // what it holds of scripts goes under the lock too
    return;
  }
  // Behind parked work it keeps its turn.
  if (parked().empty()) {
    platform::ScriptLock::HoldWithin hold(kRetryPatience);
    if (hold.held()) {
      work();
      work = nullptr;
      return;
    }
  }
  retryUnderLock(owner, std::move(work));
}

void cancelRetries(const void* owner) noexcept {
  std::deque<Parked>& works = parked();
  for (auto it = works.begin(); it != works.end();)
    it = it->owner == owner ? works.erase(it) : it + 1;
}

std::size_t pendingRetries() noexcept { return parked().size(); }

bool retryNow() {
  std::deque<Parked>& works = parked();
  while (!works.empty()) {
    platform::ScriptLock::HoldWithin hold(kRetryPatience);
    if (!hold.held()) return false;
    // Out of the list before it runs: the work may end its owner, which cancels its others.
    std::function<void()> work = std::move(works.front().work);
    works.pop_front();
    work();
  }
  return true;
}

}  // namespace gui
