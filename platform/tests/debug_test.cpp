#include "platform/debug.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(DebugOutput, CaptureSeesBytesAsGivenAndRestoresSink) {
  platform::DebugCapture outer;
  {
    platform::DebugCapture inner;
    platform::debugOutput("a\n");
    platform::debugOutput(std::string_view("b\0c", 3));
    EXPECT_EQ(inner.text(), std::string("a\nb\0c", 5));
  }
  platform::debugOutput("after");
  EXPECT_EQ(outer.text(), "after");
}

TEST(DebugOutput, ConcurrentWritersLoseNothing) {
  platform::DebugCapture cap;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] { for (int i = 0; i < 1000; ++i) platform::debugOutput("xy"); });
  for (auto& th : threads) th.join();
  EXPECT_EQ(cap.text().size(), 8000u);
}
