// A page's timeouts without a page window: which queued scripts a scan runs, in what order,
// on a clock the test moves; the pending reload.
#include <string>
#include <vector>

#include "scada/window/page_timeouts.h"
#include "scada/window/testing/window_test_support.h"

namespace {

struct Queued {
  uint32_t at;    // the clock when queued
  int32_t delay;
  const char* script;
};

TEST(PageTimeouts, AScanRunsTheDueEntriesNewestFirst) {
  struct Case {
    const char* name;
    std::vector<Queued> queued;
    uint32_t scanAt;
    std::string ran;        // the scripts run, in order
    int32_t left;           // entries still queued after the scan
  } cases[] = {
      {"nothing due yet", {{1000, 10, "a"}, {1000, 20, "b"}}, 1009, "", 2},
      {"a delay of 0 at the next scan", {{1000, 0, "a"}}, 1000, "a", 0},
      {"newest first", {{1000, 0, "a"}, {1000, 5, "b"}, {1000, 50, "c"}}, 1010, "ba", 1},
      {"a negative delay never", {{1000, -1, "a"}}, 0xFFFFFFF0u, "", 1},
      {"across the wrap, not yet", {{0xFFFFFFF0u, 0x20, "a"}}, 0x5, "", 1},
      {"across the wrap, due", {{0xFFFFFFF0u, 0x20, "a"}}, 0x10, "a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scada::PageTimeouts timeouts;
    uint32_t clock = 0;
    timeouts.setTickSource([&] { return clock; });
    for (const Queued& q : c.queued) {
      clock = q.at;
      ASSERT_TRUE(timeouts.queue(q.delay, q.script));
    }
    clock = c.scanAt;
    std::string ran;
    timeouts.runDue([&](const std::string& script) {
      ran += script;
      return true;
    });
    EXPECT_EQ(ran, c.ran);
    YUB_X size;
    ASSERT_EQ(pw_test::call(timeouts.list().getObject(), "getSize", &size), 1);
    EXPECT_EQ(pw_test::intOf(size), c.left);
  }
}

TEST(PageTimeouts, QueuedDuringAScanWaitsAndAStoppedScanKeepsTheRest) {
  scada::PageTimeouts timeouts;
  uint32_t clock = 100;
  timeouts.setTickSource([&] { return clock; });
  EXPECT_FALSE(timeouts.queue(0, ""));  // nothing to run
  ASSERT_TRUE(timeouts.queue(0, "a"));
  ASSERT_TRUE(timeouts.queue(0, "b"));
  std::string ran;
  // The first run queues another and ends the scan (its page changed).
  timeouts.runDue([&](const std::string& script) {
    ran += script;
    timeouts.queue(0, "c");
    return false;
  });
  EXPECT_EQ(ran, "b");
  ran.clear();
  timeouts.runDue([&](const std::string& script) {
    ran += script;
    return true;
  });
  EXPECT_EQ(ran, "ca");
  timeouts.queue(0, "d");
  timeouts.clear();
  ran.clear();
  timeouts.runDue([&](const std::string& script) {
    ran += script;
    return true;
  });
  EXPECT_EQ(ran, "");
}

TEST(PageTimeouts, AReloadIsTakenOnce) {
  scada::PageTimeouts timeouts;
  EXPECT_EQ(timeouts.takeReload(), "");
  timeouts.askReload("a.sca");
  timeouts.askReload("b.sca");  // the last one asked for
  EXPECT_EQ(timeouts.pendingReload(), "b.sca");
  EXPECT_EQ(timeouts.takeReload(), "b.sca");
  EXPECT_TRUE(timeouts.pendingReload().empty());
  timeouts.askReload("c.sca");
  timeouts.release();
  EXPECT_TRUE(timeouts.pendingReload().empty());
}

}  // namespace
