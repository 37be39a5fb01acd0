// GUI-thread work: direct on the GUI thread, otherwise queued to the application object and
// waited for in short steps so that a stop request can end the wait.
#include "gui/gui_thread.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/blocking_region.h"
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

// One handed-over call, shared by the waiting thread and the queued delivery.
struct Handover {
  enum class State { Queued, Running, Finished, Abandoned };
  std::mutex lock;
  std::condition_variable changed;
  State state = State::Queued;
  bool succeeded = false;
};

}  // namespace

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

  auto handover = std::make_shared<Handover>();
  bool queued = QMetaObject::invokeMethod(
      app.data(),
      [handover, &work]() {
        {
          std::lock_guard<std::mutex> hold(handover->lock);
          if (handover->state == Handover::State::Abandoned) return;  // `work` is gone
          handover->state = Handover::State::Running;
        }
        bool ok = runGuarded(work);
        std::lock_guard<std::mutex> hold(handover->lock);
        handover->succeeded = ok;
        handover->state = Handover::State::Finished;
        handover->changed.notify_all();
      },
      Qt::QueuedConnection);
  if (!queued) return GuiRun::NoApplication;

  // The wait lets go of the caller's page lock: the GUI work (or a page load waiting for
  // this thread) may need it.
  platform::BlockingRegion region;
  std::unique_lock<std::mutex> hold(handover->lock);
  for (;;) {
    if (handover->changed.wait_for(hold, kWaitStep,
                                   [&] { return handover->state == Handover::State::Finished; }))
      return handover->succeeded ? GuiRun::Done : GuiRun::Failed;
    if (handover->state != Handover::State::Queued) continue;  // running: wait it out
    if (platform::stopRequested()) {
      handover->state = Handover::State::Abandoned;
      return GuiRun::Stopped;
    }
    // An application that has gone away never delivers the queued call.
    if (app.isNull() || QCoreApplication::closingDown()) {
      handover->state = Handover::State::Abandoned;
      return GuiRun::NoApplication;
    }
  }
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
