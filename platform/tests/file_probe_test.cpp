#include "platform/file_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "yubtest/temp_folder.h"

// A capture keeps the first probe its own thread makes while it lives, and every probe is
// counted: the caller of a module's load reads what the module found from it.
TEST(FileProbe, ACaptureKeepsTheFirstProbeOfItsThread) {
  yubtest::TempFolder folder;
  folder.write("ten.txt", "0123456789");
  const uint64_t before = platform::fileProbeCount();
  platform::FileProbeCapture outer;
  std::thread([&] { platform::probeFile("elsewhere", folder.sys("ten.txt")); }).join();
  EXPECT_FALSE(outer.probe()) << "another thread's probe";
  {
    platform::FileProbeCapture inner;
    platform::probeFile("first", folder.sys("missing.txt"));
    platform::probeFile("second", folder.sys("ten.txt"));
    ASSERT_TRUE(inner.probe());
    EXPECT_EQ(inner.probe()->path, "first");
    EXPECT_EQ(inner.probe()->reason, platform::FileReason::missing);
  }
  EXPECT_FALSE(outer.probe()) << "the inner capture hid it";
  const platform::FileProbe small = platform::probeFile("small", folder.sys("ten.txt"), 4);
  EXPECT_EQ(small.reason, platform::FileReason::tooLarge);
  EXPECT_EQ(small.size, 10);
  ASSERT_TRUE(outer.probe());
  EXPECT_EQ(outer.probe()->path, "small");
  EXPECT_EQ(outer.probe()->reason, platform::FileReason::tooLarge);
  EXPECT_EQ(platform::fileProbeCount() - before, 4u);
}

// A path that maps to no file of the operating system is looked at no further.
TEST(FileProbe, AnUnmappedPathIsUnnamed) {
  for (const std::string& path : {std::string(), std::string("a\0b", 3)}) {
    const platform::FileProbe probe = platform::probeFile("p", path);
    EXPECT_TRUE(probe.given);
    EXPECT_EQ(probe.reason, platform::FileReason::unnamed);
    EXPECT_EQ(probe.osPath, "");
  }
}
