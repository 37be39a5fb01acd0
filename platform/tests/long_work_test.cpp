// The checks of long native work: it stops between chunks (or every so many steps), serves
// the slow-script question there, and lets the script lock go, hands it over as waits do,
// or keeps it.
#include "platform/long_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/script_lock.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"

namespace {

using platform::ChunkStep;
using platform::LongWork;
using platform::WorkEnd;

// Runs f on a thread of its own, so that the stop requests and locks it installs for its
// life stay out of the other tests' thread.
template <typename F>
void onOwnThread(F f) {
  std::thread(f).join();
}

TEST(LongWork, EndsAsTheChunksSayOrAtTheFirstCheckAfterAStop) {
  struct Case {
    const char* what;
    LongWork::Lock lock;
    int stopBefore;  // the chunk before which the stop is requested (-1: none)
    int doneAt;      // the chunk that answers Done (-1: Failed at chunk 3)
    WorkEnd end;
    int chunksRun;
  } cases[] = {
      {"done, letting go", LongWork::Lock::LetGo, -1, 4, WorkEnd::Done, 5},
      {"done, handing over", LongWork::Lock::HandOver, -1, 4, WorkEnd::Done, 5},
      {"failed", LongWork::Lock::LetGo, -1, -1, WorkEnd::Failed, 4},
      {"stopped mid-way, letting go", LongWork::Lock::LetGo, 3, 100, WorkEnd::Stopped, 3},
      {"stopped mid-way, handing over", LongWork::Lock::HandOver, 3, 100, WorkEnd::Stopped, 3},
      {"done, keeping the lock", LongWork::Lock::Keep, -1, 4, WorkEnd::Done, 5},
      {"stopped mid-way, keeping the lock", LongWork::Lock::Keep, 3, 100, WorkEnd::Stopped, 3},
      {"stopped before it began", LongWork::Lock::LetGo, 0, 100, WorkEnd::Stopped, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    onOwnThread([&] {
      auto stop = std::make_shared<platform::ThreadStop>();
      platform::ThreadStopScope scope(stop);
      int run = 0;
      if (c.stopBefore == 0) stop->request();
      const WorkEnd end = platform::runChunked(c.lock, [&] {
        const int chunk = run++;
        if (c.stopBefore > 0 && chunk + 1 == c.stopBefore) stop->request();
        if (c.doneAt < 0 && chunk == 3) return ChunkStep::Failed;
        return chunk == c.doneAt ? ChunkStep::Done : ChunkStep::More;
      });
      EXPECT_EQ(end, c.end);
      EXPECT_EQ(run, c.chunksRun);
    });
  }
}

// Another thread can take the script lock while the chunks run: at any time when they let
// it go, between two chunks when they hand it over. The chunks run until the other thread
// had it (or a minute passed: then the work fails and the test with it).
TEST(LongWork, LetsTheScriptLockGoOrHandsItOver) {
  for (LongWork::Lock lock : {LongWork::Lock::LetGo, LongWork::Lock::HandOver}) {
    SCOPED_TRACE(lock == LongWork::Lock::LetGo ? "let go" : "handed over");
    onOwnThread([lock] {
      platform::ensureThreadStop();
      platform::ScriptLock& scriptLock = platform::ScriptLock::instance();
      scriptLock.lock();
      std::atomic<bool> had{false};
      std::thread other([&] {
        scriptLock.lock();
        had = true;
        scriptLock.unlock();
      });
      bool heldInChunks = false, freeInChunks = true;
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      const WorkEnd end = platform::runChunked(lock, [&] {
        const bool held = scriptLock.heldByCaller();
        heldInChunks = heldInChunks || held;
        freeInChunks = freeInChunks && !held;
        if (had) return ChunkStep::Done;
        if (std::chrono::steady_clock::now() > giveUp) return ChunkStep::Failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ChunkStep::More;
      });
      EXPECT_EQ(end, WorkEnd::Done);
      // The lock is the caller's again afterwards, with its level.
      EXPECT_TRUE(scriptLock.heldByCaller());
      scriptLock.unlock();
      other.join();
      if (lock == LongWork::Lock::LetGo) {
        EXPECT_TRUE(freeInChunks);
      } else {
        EXPECT_FALSE(freeInChunks);
        EXPECT_TRUE(heldInChunks);
      }
    });
  }
}

// Work that keeps the lock (on script values another thread must not see half-way) neither
// lets it go nor hands it over, though another thread asks for it all along; that thread has
// it once the work is over and the caller lets it go.
TEST(LongWork, KeepsTheScriptLockThoughAnotherThreadAsks) {
  onOwnThread([] {
    auto stop = std::make_shared<platform::ThreadStop>();
    platform::ThreadStopScope scope(stop);
    platform::ScriptLock& scriptLock = platform::ScriptLock::instance();
    scriptLock.lock();
    std::atomic<bool> had{false};
    std::thread other([&] {
      scriptLock.lock();
      had = true;
      scriptLock.unlock();
    });
    // The other thread's request to hand over is up before the work begins.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while ((stop->flags().load() & platform::ThreadStop::kYield) == 0 &&
           std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(stop->flags().load() & platform::ThreadStop::kYield, 0u);
    int run = 0;
    bool heldInChunks = true;
    const WorkEnd end = platform::runChunked(LongWork::Lock::Keep, [&] {
      heldInChunks = heldInChunks && scriptLock.heldByCaller() && !had;
      return ++run == 20 ? ChunkStep::Done : ChunkStep::More;
    });
    EXPECT_EQ(end, WorkEnd::Done);
    EXPECT_TRUE(heldInChunks);
    EXPECT_FALSE(had);
    scriptLock.unlock();
    other.join();
    EXPECT_TRUE(had);
  });
}

// Work counted in steps checks once every so many units of work, however they come: a check
// at the step that reaches the count, none before it; once a check said stop, every step
// after it says so too.
TEST(LongWork, ChecksOnceEverySoMuchWork) {
  struct Case {
    const char* what;
    uint64_t perCheck;
    std::vector<uint64_t> steps;  // the work each step counts
    std::vector<bool> stops;      // what each step answers, the stop requested before all
  } cases[] = {
      {"every step a check", 1, {1, 1}, {true, true}},
      {"single steps up to the count", 4, {1, 1, 1, 1, 1}, {false, false, false, true, true}},
      {"large steps past the count", 100, {60, 39, 1}, {false, false, true}},
      {"one step of many checks' work", 4, {1000}, {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    onOwnThread([&] {
      auto stop = std::make_shared<platform::ThreadStop>();
      platform::ThreadStopScope scope(stop);
      stop->request();
      LongWork work(LongWork::Lock::Keep, c.perCheck);
      std::vector<bool> answers;
      for (uint64_t units : c.steps) answers.push_back(work.step(units));
      EXPECT_EQ(answers, c.stops);
      EXPECT_TRUE(work.stopped());
    });
  }
}

// A pending slow-script question is put between chunks by the asker the running script
// installed; the user's Stop (the asker sets the stop request) ends the work there.
TEST(LongWork, ServesTheQuestionBetweenChunksAndStopsOnItsAnswer) {
  struct Case {
    const char* what;
    bool answerStop;
    WorkEnd end;
  } cases[] = {{"stop", true, WorkEnd::Stopped}, {"wait", false, WorkEnd::Done}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    onOwnThread([&] {
      auto stop = std::make_shared<platform::ThreadStop>();
      platform::ThreadStopScope scope(stop);
      struct Asked {
        int times = 0;
        bool answerStop = false;
        platform::ThreadStop* stop = nullptr;
      } asked{0, c.answerStop, stop.get()};
      platform::SlowRunAskerScope asker(
          [](void* context) noexcept {
            auto* a = static_cast<Asked*>(context);
            ++a->times;
            a->stop->takeAsk();
            if (a->answerStop) a->stop->request();
          },
          &asked);
      int run = 0;
      const WorkEnd end = platform::runChunked(LongWork::Lock::LetGo, [&] {
        if (++run == 2) stop->requestAsk();  // the watchdog's request, mid-way
        return run == 4 ? ChunkStep::Done : ChunkStep::More;
      });
      EXPECT_EQ(end, c.end);
      EXPECT_EQ(asked.times, 1);
      EXPECT_EQ(run, c.answerStop ? 2 : 4);
    });
  }
}

}  // namespace
