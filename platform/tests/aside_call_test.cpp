// A blocking call on a thread of its own: its result when it ends, its cancel on a stop, and
// the caller going on without a call that does not end within the grace.
#include "platform/aside_call.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using platform::AsideEnd;
using namespace std::chrono_literals;

// What a blocking call shares with its caller: it waits until released (or a minute).
struct Blocker {
  std::atomic<bool> released{false};
  std::atomic<int> cancels{0};
  std::atomic<bool> returned{false};
  void block() {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!released.load() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(1ms);
    returned.store(true);
  }
};

TEST(AsideCall, EndsCancelsAndGivesUp) {
  struct Case {
    const char* what;
    bool stopFirst;       // the caller's stop flag is set before the call
    bool cancelReleases;  // the cancel ends the call
    std::chrono::milliseconds grace;
    AsideEnd end;
    bool stopped;
  };
  const Case cases[] = {
      {"ends by itself", false, false, platform::kCancelGrace, AsideEnd::Done, false},
      {"stopped, the cancel ends it", true, true, platform::kCancelGrace, AsideEnd::Done, true},
      {"stopped, no grace", true, false, 0ms, AsideEnd::Abandoned, true},
      {"stopped, the grace runs out", true, false, 100ms, AsideEnd::Abandoned, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto blocker = std::make_shared<Blocker>();
    if (!c.stopFirst) blocker->released = true;
    std::atomic<bool> stop{c.stopFirst};
    bool stopped = !c.stopped;
    const AsideEnd end = platform::runAside(
        [blocker] { blocker->block(); },
        [blocker, &c] {
          ++blocker->cancels;
          if (c.cancelReleases) blocker->released = true;
        },
        &stop, stopped, c.grace);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(stopped, c.stopped);
    EXPECT_EQ(blocker->cancels.load() > 0, c.stopped);
    if (end == AsideEnd::Done) {
      EXPECT_TRUE(blocker->returned.load());
    }
    blocker->released = true;  // a call left behind ends by itself
  }
}

}  // namespace
