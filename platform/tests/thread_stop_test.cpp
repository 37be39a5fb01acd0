#include "platform/thread_stop.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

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
