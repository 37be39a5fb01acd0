#include "platform/thread_stop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/blocking_region.h"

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
