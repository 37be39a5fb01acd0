// The watch over scripts that hold the GUI thread: this test's main thread plays the GUI
// thread, and a "run" spins the way the interpreter does, reading the thread's flags at
// every step and asking when the ask request is up.
#include "platform/script_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/thread_stop.h"

namespace {

using platform::ScriptWatch;

struct Questions {
  std::deque<ScriptWatch::Answer> answers;  // given in order; Stop once they run out
  std::vector<std::string> asked;
  std::vector<bool> pausedWhileAsked;
  const void* owner = nullptr;
  void (*during)() = nullptr;  // what the question's own event loop runs
};
Questions gQuestions;

ScriptWatch::Answer answerFromList(const std::string& what) {
  gQuestions.asked.push_back(what);
  gQuestions.pausedWhileAsked.push_back(ScriptWatch::instance().paused(gQuestions.owner));
  if (gQuestions.during) gQuestions.during();
  if (gQuestions.answers.empty()) return ScriptWatch::Answer::Stop;
  const ScriptWatch::Answer answer = gQuestions.answers.front();
  gQuestions.answers.pop_front();
  return answer;
}

class Watch : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ensureThreadStop();
    ScriptWatch::instance().watchCallingThread(&answerFromList, platform::kSlowScriptLimitFloor);
    gQuestions = Questions{};
  }

  // One run of `owner` that spins until its frames are stopped, as the interpreter does at
  // its boundaries; the deadline only guards against a watch that never asks. `enter`: the
  // spin is a call into a runner of its own (false: code of a run already entered).
  static bool spinUntilStopped(const void* owner, const std::string& what, bool enter = true) {
    ScriptWatch& watch = ScriptWatch::instance();
    if (enter) watch.enterRun();
    const std::atomic<uint32_t>* flags = platform::currentThreadFlags();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool stopped = false;
    while (std::chrono::steady_clock::now() < deadline) {
      const uint32_t f = flags->load();
      if ((f & platform::ThreadStop::kAsk) != 0) watch.ask(owner, what);
      if (platform::stopRequested()) {
        stopped = true;
        break;
      }
    }
    if (enter) watch.leaveRun();
    return stopped;
  }
};

TEST_F(Watch, StopEndsTheRunAndTheThreadGoesOn) {
  int page = 0;
  gQuestions.owner = &page;
  EXPECT_TRUE(spinUntilStopped(&page, "page.sca"));
  ASSERT_EQ(gQuestions.asked, std::vector<std::string>{"page.sca"});
  EXPECT_TRUE(gQuestions.pausedWhileAsked[0]);  // its own events wait meanwhile
  EXPECT_FALSE(ScriptWatch::instance().paused(&page));
  // The stop was for that run only.
  EXPECT_FALSE(platform::stopRequested());
  EXPECT_EQ(platform::currentThreadFlags()->load() & platform::ThreadStop::kAsk, 0u);
}

TEST_F(Watch, WaitAsksAgainAfterAnotherLimit) {
  int page = 0;
  gQuestions.answers = {ScriptWatch::Answer::Wait, ScriptWatch::Answer::Wait};
  EXPECT_TRUE(spinUntilStopped(&page, "loop"));
  EXPECT_EQ(gQuestions.asked.size(), 3u);
}

// A script waits in a message box of its own (its thread passes through the box's event
// loop): nobody is asked however long that takes; a script run from that loop which spins
// is stopped alone, and the waiting one goes on afterwards.
TEST_F(Watch, RunsWaitingInAnEventLoopAreNotPartOfTheSlowOne) {
  ScriptWatch& watch = ScriptWatch::instance();
  int outer = 0, inner = 0;
  watch.enterRun();
  const auto waited = std::chrono::steady_clock::now() + 4 * platform::kSlowScriptLimitFloor;
  while (std::chrono::steady_clock::now() < waited) {
    watch.eventLoopPassed();
    std::this_thread::yield();
    EXPECT_EQ(platform::currentThreadFlags()->load() & platform::ThreadStop::kAsk, 0u);
  }
  watch.eventLoopPassed();
  EXPECT_TRUE(spinUntilStopped(&inner, "inner"));
  EXPECT_EQ(gQuestions.asked, std::vector<std::string>{"inner"});
  EXPECT_FALSE(platform::stopRequested());  // the outer run goes on
  // The outer run itself spins on once the box is closed: it is the slow one then.
  EXPECT_TRUE(spinUntilStopped(&outer, "outer", false));
  EXPECT_TRUE(platform::stopRequested());  // in force until the outer run returns
  watch.leaveRun();
  EXPECT_FALSE(platform::stopRequested());
}

// A run the question's own event loop starts may be slow too: it is asked about and stopped
// without ending the paused one.
TEST_F(Watch, ASlowRunInsideTheQuestionIsAskedAboutOnItsOwn) {
  int page = 0;
  // The inner question is answered first.
  gQuestions.answers = {ScriptWatch::Answer::Stop, ScriptWatch::Answer::Wait,
                        ScriptWatch::Answer::Stop};
  gQuestions.during = [] {
    static int calls = 0;
    if (++calls != 1) return;
    static int other = 0;
    ScriptWatch::instance().eventLoopPassed();
    EXPECT_TRUE(spinUntilStopped(&other, "other"));
    EXPECT_FALSE(platform::stopRequested());
  };
  EXPECT_TRUE(spinUntilStopped(&page, "page"));
  EXPECT_EQ(gQuestions.asked, (std::vector<std::string>{"page", "other", "page"}));
}

// The request is raised while a run holds the thread where it has no boundary (a page's
// script making a long menu, say); the menu's loop then runs another page's timer, whose
// boundary finds the request. That run is neither the one to name nor to stop: the
// request waits for the run it was raised for, which is asked about at its next boundary,
// and a pass through an event loop before that withdraws it.
TEST_F(Watch, ARunStartedAfterTheRequestIsNotTheOneAskedAbout) {
  ScriptWatch& watch = ScriptWatch::instance();
  const std::atomic<uint32_t>* flags = platform::currentThreadFlags();
  auto raised = [flags] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while ((flags->load() & platform::ThreadStop::kAsk) == 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    return (flags->load() & platform::ThreadStop::kAsk) != 0;
  };
  int page = 0, clock = 0;
  struct Case {
    const char* name;
    bool passBetween;  // the loop passes before the page's run is back at a boundary
    std::vector<std::string> asked;
  } cases[] = {{"the page's run asked at its next boundary", false, {"page"}},
               {"withdrawn by a pass of the loop", true, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gQuestions = Questions{};
    watch.enterRun();  // the page's run, in native work
    ASSERT_TRUE(raised());
    watch.enterRun();  // the other page's timer run, started by the menu's loop
    EXPECT_FALSE(watch.ask(&clock, "clock"));
    EXPECT_EQ(flags->load() & platform::ThreadStop::kAsk, 0u);
    watch.leaveRun();
    if (c.passBetween) {
      watch.eventLoopPassed();
      EXPECT_EQ(flags->load() & platform::ThreadStop::kAsk, 0u);
      watch.leaveRun();
    } else {
      EXPECT_NE(flags->load() & platform::ThreadStop::kAsk, 0u);  // for the page's run
      EXPECT_TRUE(spinUntilStopped(&page, "page", false));
      watch.leaveRun();
    }
    EXPECT_EQ(gQuestions.asked, c.asked);
    EXPECT_FALSE(platform::stopRequested());
  }
}

TEST_F(Watch, OtherThreadsAreNotWatched) {
  bool asked = false;
  std::thread([&] {
    platform::ensureThreadStop();
    ScriptWatch& watch = ScriptWatch::instance();
    watch.enterRun();
    const auto until = std::chrono::steady_clock::now() + 3 * platform::kSlowScriptLimitFloor;
    while (std::chrono::steady_clock::now() < until)
      asked = asked || (platform::currentThreadFlags()->load() & platform::ThreadStop::kAsk);
    EXPECT_FALSE(watch.ask(&asked, "worker"));
    watch.leaveRun();
  }).join();
  EXPECT_FALSE(asked);
  EXPECT_TRUE(gQuestions.asked.empty());
}

TEST(WatchLimit, FromTheEnvironment) {
  struct Case {
    const char* value;
    long long expected;
  } cases[] = {{nullptr, platform::kSlowScriptLimit.count()},
               {"", platform::kSlowScriptLimit.count()},
               {"abc", platform::kSlowScriptLimit.count()},
               {"99", platform::kSlowScriptLimit.count()},
               {"1500x", platform::kSlowScriptLimit.count()},
               {"100", 100},
               {"1500", 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value)
      setenv("YUB_SLOW_SCRIPT_MS", c.value, 1);
    else
      unsetenv("YUB_SLOW_SCRIPT_MS");
    EXPECT_EQ(ScriptWatch::limitFromEnvironment().count(), c.expected);
  }
  unsetenv("YUB_SLOW_SCRIPT_MS");
}

}  // namespace
