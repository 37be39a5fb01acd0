// The slow-script question as a user who answers Stop the third time it comes: for tests
// that a long native call serves the question between its chunks and gives up on the stop.
#pragma once
#include <functional>
#include <memory>
#include <thread>

#include "platform/script_watch.h"
#include "platform/thread_stop.h"

namespace yubtest {

// Runs the work on the calling thread with the question asked all along (as the watchdog
// asks about a call that holds the GUI thread), answered Stop the third time; how often it
// was asked. Checks made once the stop is set are no questions: a call by name checks too
// (and is refused) while the work gives up at its own next check.
inline int questionsUntilStop(const std::function<void()>& work) {
  int questions = 0;
  auto stop = std::make_shared<platform::ThreadStop>();
  platform::ThreadStopScope scope(stop);
  stop->requestAsk();
  struct Asked {
    int* times;
    platform::ThreadStop* stop;
  } asked{&questions, stop.get()};
  platform::SlowRunAskerScope asker(
      [](void* context) noexcept {
        if (platform::stopRequested()) return;
        auto* a = static_cast<Asked*>(context);
        if (++*a->times == 3) a->stop->request();
      },
      &asked);
  work();
  return questions;
}

// The same on a thread of its own, which no earlier stop or question of the test's thread
// reaches.
inline int stoppedAtTheThirdQuestion(const std::function<void()>& call) {
  int questions = 0;
  std::thread([&] { questions = questionsUntilStop(call); }).join();
  return questions;
}

}  // namespace yubtest
