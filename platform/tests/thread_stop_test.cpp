#include "platform/thread_stop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/blocking_region.h"
#include "platform/script_lock.h"

TEST(ThreadStop, ScopesInstallPerThreadAndNest) {
  EXPECT_FALSE(platform::stopRequested());
  EXPECT_EQ(platform::currentThreadStop(), nullptr);
  auto outer = std::make_shared<platform::ThreadStop>();
  auto inner = std::make_shared<platform::ThreadStop>();
  {
    platform::ThreadStopScope a(outer);
    EXPECT_EQ(platform::currentThreadStop(), outer);
    {
      platform::ThreadStopScope b(inner);
      inner->request();
      EXPECT_TRUE(platform::stopRequested());
    }
    EXPECT_EQ(platform::currentThreadStop(), outer);
    EXPECT_FALSE(platform::stopRequested());
    // Another thread does not see this thread's request.
    bool seenElsewhere = true;
    outer->request();
    std::thread([&] { seenElsewhere = platform::stopRequested(); }).join();
    EXPECT_FALSE(seenElsewhere);
    EXPECT_TRUE(platform::stopRequested());
  }
  EXPECT_EQ(platform::currentThreadStop(), nullptr);
}

namespace {

// A lock that records what blocking regions do with it.
class RecordingLock final : public platform::ReleasableLock {
public:
  explicit RecordingLock(std::string name, std::string& log) : name_(std::move(name)), log_(log) {}
  int depth = 0;
  int releaseAll() noexcept override {
    log_ += "-" + name_;
    return std::exchange(depth, 0);
  }
  void retake(int levels) noexcept override {
    log_ += "+" + name_;
    depth = levels;
  }

private:
  std::string name_;
  std::string& log_;
};

}  // namespace

TEST(ThreadStop, FlagsAndCheckPointsServeYieldsAndStops) {
  // Without a request the flags read 0 and a check point changes nothing.
  EXPECT_EQ(platform::currentThreadFlags()->load(), 0u);
  EXPECT_FALSE(platform::atCheckPoint());

  std::string log;
  RecordingLock lock("a", log);
  lock.depth = 2;
  platform::noteHeld(&lock);
  auto stop = std::make_shared<platform::ThreadStop>();
  {
    platform::ThreadStopScope scope(stop);
    EXPECT_EQ(platform::currentThreadFlags(), &stop->flags());
    stop->requestYield();
    EXPECT_NE(platform::currentThreadFlags()->load(), 0u);
    // The yield lets the lock go and takes it back with its levels, once.
    EXPECT_FALSE(platform::atCheckPoint());
    EXPECT_FALSE(platform::atCheckPoint());
    EXPECT_EQ(log, "-a+a");
    EXPECT_EQ(lock.depth, 2);
    stop->request();
    EXPECT_TRUE(platform::atCheckPoint());
  }
  EXPECT_EQ(platform::currentThreadFlags()->load(), 0u);
  platform::noteReleased(&lock);
}

TEST(BlockingRegion, LetsHeldLocksGoInnermostFirstAndNests) {
  std::string log;
  RecordingLock outer("o", log), inner("i", log), later("l", log);
  outer.depth = 1;
  inner.depth = 3;
  platform::noteHeld(&outer);
  platform::noteHeld(&inner);
  {
    platform::BlockingRegion region;
    EXPECT_EQ(outer.depth + inner.depth, 0);
    {
      platform::BlockingRegion nested;  // nothing left to let go of
    }
    // A lock taken inside the region stays registered after the old ones.
    later.depth = 1;
    platform::noteHeld(&later);
  }
  EXPECT_EQ(log, "-i-o+o+i");
  EXPECT_EQ(inner.depth, 3);
  log.clear();
  platform::yieldHeldLocks();
  EXPECT_EQ(log, "-l-i-o+o+i+l");
  platform::noteReleased(&later);
  platform::noteReleased(&inner);
  platform::noteReleased(&outer);
  log.clear();
  platform::yieldHeldLocks();
  EXPECT_EQ(log, "");
}

namespace {

// The script lock's priority thread in these tests: whichever thread the test names.
std::atomic<std::thread::id> gPriority{};
std::atomic<int> gServed{0};
bool isTestPriority() { return std::this_thread::get_id() == gPriority.load(); }
bool countServe() {
  ++gServed;
  return false;
}

// Polls until the condition holds (at most about 5 s).
template <class F>
bool eventually(F&& condition) {
  for (int i = 0; i < 5000 && !condition(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return condition();
}

}  // namespace

// One thread at a time holds the script lock; a blocking region lets another in, a holder
// lends it to the priority thread while it waits for work handed there, and nobody else
// takes it meanwhile. Every lock here is taken on threads of the test's own.
TEST(ScriptLock, OneHolderHandsOverInBlockingRegionsAndLendsToThePriorityThread) {
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  lock.setPriorityThread(&isTestPriority, &countServe);
  std::atomic<int> step{0};
  std::atomic<bool> thirdHolds{false}, priorityHeld{false};

  std::thread holder([&] {
    lock.lock();
    lock.lock();  // recursive
    EXPECT_TRUE(lock.heldByCaller());
    step = 1;
    EXPECT_TRUE(eventually([&] { return step == 2; }));  // the third thread now waits
    {
      platform::BlockingRegion region;  // lets the third thread in
      EXPECT_TRUE(eventually([&] { return thirdHolds.load(); }));
      step = 3;
    }
    EXPECT_FALSE(thirdHolds.load());  // taken back only after the third let go
    // Lent: the priority thread takes it, the waiting third thread does not.
    EXPECT_TRUE(lock.lendToPriorityThread());
    EXPECT_FALSE(lock.heldByCaller());
    step = 4;
    EXPECT_TRUE(eventually([&] { return priorityHeld.load(); }));
    lock.endLend();
    EXPECT_TRUE(lock.heldByCaller());
    EXPECT_FALSE(thirdHolds.load());
    lock.unlock();
    EXPECT_TRUE(lock.heldByCaller());  // one level left
    lock.unlock();
    EXPECT_FALSE(lock.heldByCaller());
  });
  std::thread third([&] {
    EXPECT_TRUE(eventually([&] { return step == 1; }));
    step = 2;
    lock.lock();
    thirdHolds = true;
    EXPECT_TRUE(eventually([&] { return step == 3; }));
    thirdHolds = false;
    lock.unlock();
    EXPECT_TRUE(eventually([&] { return step == 4; }));
    lock.lock();  // waits for the lend and the holder's end
    thirdHolds = true;
    EXPECT_TRUE(priorityHeld.load());
    lock.unlock();
    thirdHolds = false;
  });
  std::thread priority([&] {
    gPriority = std::this_thread::get_id();
    EXPECT_TRUE(eventually([&] { return step == 4; }));
    {
      platform::ScriptLock::ServeLent serving;  // the handed-over work
      lock.lock();
      priorityHeld = true;
      EXPECT_FALSE(thirdHolds.load());
      lock.unlock();
    }
  });
  holder.join();
  third.join();
  priority.join();
  lock.setPriorityThread(nullptr, nullptr);
  gPriority = std::thread::id();
}

// A holder taking its lock back from a lend passes the priority thread waiting for it: it is
// asked to hand over at its next check point, so a thread whose every statement lends the
// lock to the priority thread cannot keep that thread waiting for as long as it runs.
TEST(ScriptLock, ALenderPassingTheWaitingPriorityThreadHandsOverAtItsNextCheckPoint) {
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  lock.setPriorityThread(&isTestPriority, &countServe);
  gServed = 0;
  std::atomic<bool> lent{false}, priorityHeld{false};

  std::thread holder([&] {
    lock.lock();
    ASSERT_TRUE(lock.lendToPriorityThread());
    lent = true;
    // The priority thread waits for the lock (serving handed work meanwhile), not as lent
    // work: the lend keeps it out.
    EXPECT_TRUE(eventually([&] { return gServed.load() > 0; }));
    lock.endLend();
    EXPECT_TRUE(lock.heldByCaller());
    EXPECT_FALSE(priorityHeld.load());
    const uint32_t flags = platform::currentThreadStop()->flags().load();
    EXPECT_NE(flags & platform::ThreadStop::kYield, 0u);
    EXPECT_FALSE(platform::atCheckPoint());  // hands over and takes it back
    EXPECT_TRUE(priorityHeld.load());
    EXPECT_TRUE(lock.heldByCaller());
    lock.unlock();
  });
  std::thread priority([&] {
    gPriority = std::this_thread::get_id();
    EXPECT_TRUE(eventually([&] { return lent.load(); }));
    lock.lock();
    priorityHeld = true;
    lock.unlock();
  });
  holder.join();
  priority.join();
  lock.setPriorityThread(nullptr, nullptr);
  gPriority = std::thread::id();
}

// A modal loop on the priority thread lets every thread take the lock while it runs: the
// levels the priority thread holds are let go and taken back, and a lend to the priority
// thread (the loop runs as work another thread handed over) is open to all meanwhile and
// reserved again afterwards.
TEST(ScriptLock, AModalLoopLetsEveryThreadTakeItsTurns) {
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  lock.setPriorityThread(&isTestPriority, &countServe);
  struct Case {
    const char* name;
    bool lent;  // the loop runs as work a third thread lent the lock to
  } cases[] = {{"held by the priority thread", false}, {"lent to the priority thread", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> step{0};
    std::atomic<bool> otherHeld{false};
    std::thread lender([&] {
      if (!c.lent) return;
      lock.lock();
      ASSERT_TRUE(lock.lendToPriorityThread());
      step = 1;
      EXPECT_TRUE(eventually([&] { return step == 4; }));
      lock.endLend();
      EXPECT_TRUE(lock.heldByCaller());
      lock.unlock();
    });
    std::thread priority([&] {
      gPriority = std::this_thread::get_id();
      if (c.lent) {
        EXPECT_TRUE(eventually([&] { return step == 1; }));
      }
      std::optional<platform::ScriptLock::ServeLent> serving;
      if (c.lent) serving.emplace();
      if (!c.lent) {
        lock.lock();
        lock.lock();
      }
      {
        platform::ScriptLock::ModalLoop loop;
        EXPECT_FALSE(lock.heldByCaller());
        step = 2;
        EXPECT_TRUE(eventually([&] { return otherHeld.load(); }));  // another thread's turn
        step = 3;
        EXPECT_TRUE(eventually([&] { return !otherHeld.load(); }));
      }
      if (!c.lent) {
        EXPECT_TRUE(lock.heldByCaller());  // both levels back
        lock.unlock();
        EXPECT_TRUE(lock.heldByCaller());
        lock.unlock();
      }
      step = 4;
    });
    std::thread other([&] {
      EXPECT_TRUE(eventually([&] { return step == 2; }));
      lock.lock();
      otherHeld = true;
      EXPECT_TRUE(eventually([&] { return step == 3; }));
      otherHeld = false;
      lock.unlock();
    });
    lender.join();
    priority.join();
    other.join();
    EXPECT_FALSE(lock.heldByCaller());
  }
  lock.setPriorityThread(nullptr, nullptr);
  gPriority = std::thread::id();
}

// A thread waiting for the script lock gives up once its stop request is set (what lets a
// worker queued behind a long holder be stopped and joined): it answers false and holds
// nothing, the holder keeps the lock, and a plain waiter behind it still gets its turn. A
// stop set before the ask gives up even on a free lock; a caller already holding the lock
// just counts another level.
TEST(ScriptLock, AWaitGivesUpWhenItsThreadIsAskedToStop) {
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  struct Case {
    const char* name;
    bool heldElsewhere;  // another thread holds it all along
    bool heldByCaller;   // the asking thread holds it already
    bool stopFirst;      // the stop is set before the ask, else while it waits
    bool taken;
  } cases[] = {
      {"held elsewhere, stopped while it waits", true, false, false, false},
      {"held elsewhere, stopped before it asks", true, false, true, false},
      {"free, stopped before it asks", false, false, true, false},
      {"held by the caller, stopped", false, true, true, true},
  };
  // Polls up to a minute: the sanitized build shares a loaded machine.
  const auto within = [](auto&& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stop = std::make_shared<platform::ThreadStop>();
    std::atomic<bool> holding{false}, release{false}, asking{false}, answered{false};
    std::atomic<bool> otherHeld{false};
    std::thread holder([&] {
      if (!c.heldElsewhere) return;
      lock.lock();
      holding = true;
      EXPECT_TRUE(within([&] { return release.load(); }));
      EXPECT_TRUE(lock.heldByCaller());  // kept while the stopped waiter gave up
      lock.unlock();
    });
    if (c.heldElsewhere) {
      ASSERT_TRUE(within([&] { return holding.load(); }));
    }
    std::thread asker([&] {
      platform::ThreadStopScope scope(stop);
      if (c.heldByCaller) lock.lock();
      if (c.stopFirst) stop->request();
      asking = true;
      const bool taken = lock.lockUnlessStopped();
      answered = true;
      EXPECT_EQ(taken, c.taken);
      EXPECT_EQ(lock.heldByCaller(), c.taken);
      if (taken) lock.unlock();
      if (c.heldByCaller) lock.unlock();
      EXPECT_FALSE(lock.heldByCaller());
    });
    // A plain waiter behind the stopped one.
    std::thread other([&] {
      EXPECT_TRUE(within([&] { return asking.load(); }));
      lock.lock();
      otherHeld = true;
      lock.unlock();
    });
    ASSERT_TRUE(within([&] { return asking.load(); }));
    if (!c.stopFirst) stop->request();
    EXPECT_TRUE(within([&] { return answered.load(); }));
    release = true;
    holder.join();
    asker.join();
    other.join();
    EXPECT_TRUE(otherHeld.load());
  }
}

// The GUI thread's bounded take: a holder that never reaches a hand-over (native work that
// does not look at it) keeps it only for the limit; it answers false, holds nothing, and a
// plain waiter behind it gets the lock once the holder lets go (its wait as the priority
// thread is over). A free lock, or one the caller holds, is taken at once.
TEST(ScriptLock, TheGuiThreadsBoundedTakeGivesUpOnAHolderThatNeverHandsOver) {
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  lock.setPriorityThread(&isTestPriority, &countServe);
  std::atomic<bool> holding{false}, release{false}, gaveUp{false}, otherHeld{false};
  std::thread holder([&] {
    lock.lock();
    holding = true;
    // Never at a check point: the hand-over asked for is not served.
    EXPECT_TRUE(eventually([&] { return release.load(); }));
    lock.unlock();
  });
  ASSERT_TRUE(eventually([&] { return holding.load(); }));
  std::thread priority([&] {
    gPriority = std::this_thread::get_id();
    EXPECT_FALSE(lock.lockWithin(std::chrono::milliseconds(20)));
    EXPECT_FALSE(lock.heldByCaller());
    gaveUp = true;
  });
  priority.join();
  EXPECT_TRUE(gaveUp.load());
  std::thread other([&] {
    lock.lock();
    otherHeld = true;
    lock.unlock();
  });
  release = true;
  holder.join();
  other.join();
  EXPECT_TRUE(otherHeld.load());
  std::thread again([&] {
    gPriority = std::this_thread::get_id();
    ASSERT_TRUE(lock.lockWithin(std::chrono::milliseconds(0)));  // free
    EXPECT_TRUE(lock.lockWithin(std::chrono::milliseconds(0)));  // its own: one more level
    lock.unlock();
    lock.unlock();
    EXPECT_FALSE(lock.heldByCaller());
  });
  again.join();
  lock.setPriorityThread(nullptr, nullptr);
  gPriority = std::thread::id();
}

// Work handed to the waiting GUI thread starts its limit again: a holder that waits for that
// work is no holder that never hands over. Here the waiting thread runs ten pieces of 10 ms
// (each one is handed over while the holder keeps the lock, far past the 30 ms limit); the
// holder lets go once the last has begun, which ends when it has: the bounded take gets the
// lock.
std::atomic<int> gHandedLeft{0};
std::atomic<bool> gHandedDone{false}, gHolderLetGo{false};
bool serveHandedWork() {
  if (gHandedLeft.load() == 0) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (--gHandedLeft == 0) {
    gHandedDone = true;
    EXPECT_TRUE(eventually([] { return gHolderLetGo.load(); }));
  }
  return true;
}

TEST(ScriptLock, WorkHandedToTheWaitingGuiThreadStartsItsBoundAgain) {
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  lock.setPriorityThread(&isTestPriority, &serveHandedWork);
  gHandedLeft = 10;
  gHandedDone = false;
  gHolderLetGo = false;
  std::atomic<bool> holding{false};
  std::thread holder([&] {
    lock.lock();
    holding = true;
    EXPECT_TRUE(eventually([&] { return gHandedDone.load(); }));
    lock.unlock();
    gHolderLetGo = true;
  });
  ASSERT_TRUE(eventually([&] { return holding.load(); }));
  std::thread priority([&] {
    gPriority = std::this_thread::get_id();
    const bool taken = lock.lockWithin(std::chrono::milliseconds(30));
    EXPECT_TRUE(taken);
    if (taken) lock.unlock();
  });
  priority.join();
  holder.join();
  EXPECT_EQ(gHandedLeft.load(), 0);
  lock.setPriorityThread(nullptr, nullptr);
  gPriority = std::thread::id();
}

// Lent work on the priority thread that waits (a blocking region: it stops a thread, say)
// opens the lend to every thread until the wait ends, whether or not it holds the lock at
// that moment, and nested waits keep it open until the outermost ends: the threads it
// waits for may need the lock to reach their end. After the wait the lock is reserved for
// the lent work and the lender again.
TEST(ScriptLock, LentWorkWaitingOpensTheLendUntilItsOutermostWaitEnds) {
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  lock.setPriorityThread(&isTestPriority, &countServe);
  struct Case {
    const char* name;
    bool workHolds;  // the lent work holds the lock when it starts waiting
  } cases[] = {{"holding the lock", true}, {"not holding the lock", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> step{0};
    std::atomic<bool> otherHeld{false};
    std::thread lender([&] {
      lock.lock();
      ASSERT_TRUE(lock.lendToPriorityThread());
      step = 1;
      EXPECT_TRUE(eventually([&] { return step == 5; }));
      lock.endLend();
      lock.unlock();
    });
    std::thread priority([&] {
      gPriority = std::this_thread::get_id();
      EXPECT_TRUE(eventually([&] { return step == 1; }));
      platform::ScriptLock::ServeLent serving;
      if (c.workHolds) lock.lock();
      {
        platform::BlockingRegion outer;
        {
          platform::BlockingRegion inner;  // nested: ends first
        }
        step = 2;  // the other thread takes its turn within the outer wait
        EXPECT_TRUE(eventually([&] { return otherHeld.load(); }));
        step = 3;
        EXPECT_TRUE(eventually([&] { return !otherHeld.load() && step == 4; }));
      }
      if (c.workHolds) lock.unlock();
      step = 5;
    });
    std::thread other([&] {
      EXPECT_TRUE(eventually([&] { return step == 2; }));
      lock.lock();
      otherHeld = true;
      EXPECT_TRUE(eventually([&] { return step == 3; }));
      otherHeld = false;
      lock.unlock();
      step = 4;
    });
    lender.join();
    priority.join();
    other.join();
    EXPECT_FALSE(lock.heldByCaller());
  }
  lock.setPriorityThread(nullptr, nullptr);
  gPriority = std::thread::id();
}

// Only its holder gives the lock back: an unlock by a thread that does not hold it is a
// fault in the caller, stopped in the checked build (elsewhere it changes nothing).
TEST(ScriptLockDeathTest, OnlyItsHolderUnlocksIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  ASSERT_FALSE(lock.heldByCaller());
  EXPECT_DEBUG_DEATH(lock.unlock(), "held");
  EXPECT_FALSE(lock.heldByCaller());
}

namespace {

// Holds the script lock on a thread of its own until it is let go.
class OtherHolder {
public:
  OtherHolder()
      : thread_([this] {
          platform::ScriptLock::Hold hold;
          holding_ = true;
          EXPECT_TRUE(eventually([&] { return release_.load(); }));
        }) {
    EXPECT_TRUE(eventually([&] { return holding_.load(); }));
  }
  ~OtherHolder() {
    release_ = true;
    thread_.join();
  }

private:
  std::atomic<bool> holding_{false}, release_{false};
  std::thread thread_;
};

}  // namespace

// The GUI thread never takes the lock without a bound while another thread holds it: a take
// that would is counted and, when asked, aborts with the rule's message.
// A bounded take, a take of a free lock, lent work and other threads are no such take.
TEST(ScriptLockDeathTest, TheGuiThreadsUnboundedTakeOfAHeldLockIsCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  lock.setPriorityThread(&isTestPriority, &countServe);
  // In the child process only: this thread is the priority thread there.
  EXPECT_DEATH(
      {
        gPriority = std::this_thread::get_id();
        lock.setUnboundedTakeCheck(platform::ScriptLock::UnboundedTake::abort);
        OtherHolder other;
        lock.lock();
      },
      "GUI thread takes the script lock without a bound");

  lock.setUnboundedTakeCheck(platform::ScriptLock::UnboundedTake::count);
  const std::uint64_t before = lock.unboundedTakes();
  std::thread priority([&] {
    gPriority = std::this_thread::get_id();
    {
      OtherHolder other;
      EXPECT_FALSE(lock.lockWithin(std::chrono::milliseconds(5)));  // bounded: not counted
    }
    lock.lock();  // free: not counted
    lock.lock();  // its own
    lock.unlock();
    lock.unlock();
    EXPECT_EQ(lock.unboundedTakes(), before);
    // Counted once per take; the take still waits for the holder and gets the lock.
    std::atomic<bool> holding{false}, letGo{false};
    std::thread holder([&] {
      platform::ScriptLock::Hold hold;
      holding = true;
      EXPECT_TRUE(eventually([&] { return lock.unboundedTakes() == before + 1; }));
      letGo = true;
    });
    ASSERT_TRUE(eventually([&] { return holding.load(); }));
    lock.lock();
    EXPECT_TRUE(letGo.load());
    lock.unlock();
    holder.join();
  });
  priority.join();
  EXPECT_EQ(lock.unboundedTakes(), before + 1);
  lock.setPriorityThread(nullptr, nullptr);
  gPriority = std::thread::id();
}
