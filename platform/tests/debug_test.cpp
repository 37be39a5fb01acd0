#include "platform/debug.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "yubtest/temp_folder.h"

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

// The file destination, in a program of its own (the destination is chosen once per
// process): nothing reaches the file until the sink changes, and at exit it holds every
// byte written, also from four threads at once (each write whole).
TEST(DebugOutput, LogFileIsBufferedAndCompleteAtExit) {
  yubtest::TempFolder folder;
  const std::string command = "YUB_DEBUG_LOG='" + folder.path("debug.log") + "' '" +
                              DEBUG_LOG_WRITER + "' 'FIFO:6, Net:0' 'FIFO:5, Net:1'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char sizes[64] = {};
  const std::size_t got = std::fread(sizes, 1, sizeof sizes - 1, pipe);
  ASSERT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(std::string(sizes, got), "0 26\n");  // before and after the sink change
  std::string expected = "FIFO:6, Net:0FIFO:5, Net:1";
  for (int i = 0; i < 4000; ++i) expected += "xy";
  EXPECT_EQ(folder.read("debug.log"), expected);
}
