// Counted debugger lines: the first of each site in a run written, repeats counted and told
// when the thread's outermost running script ends; outside a run every line written.
#include "platform/repeated_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/debug.h"
#include "platform/running_script.h"

namespace {

int runner;  // what a running script's entry object would be; only its address is used

TEST(RepeatedLines, ARunWritesEachSitesFirstLineAndItsCountAtTheEnd) {
  platform::DebugCapture debug;
  {
    platform::RunningScriptScope run(&runner);
    for (int i = 0; i < 1000; ++i) platform::debugOutputCounted("E-- no find func: Util::f");
    platform::debugOutputCounted("E-- no find func: Util::g");
    {
      platform::RunningScriptScope inner(&runner);  // a runner called from the script
      platform::debugOutputCounted("E-- no find func: Util::f");
      for (int i = 0; i < 4; ++i) platform::debugOutputCounted("E-- a text of 7\n");
    }
    platform::debugOutputCounted("E-- no find func: Util::g");
    EXPECT_EQ(debug.text(),
              "E-- no find func: Util::f"
              "E-- no find func: Util::g"
              "E-- a text of 7\n");
    debug.clear();
  }
  // The summaries, in the order the sites first wrote, each in its first line's form.
  EXPECT_EQ(debug.text(),
            "E-- no find func: Util::f (1001 times in this run)"
            "E-- no find func: Util::g (2 times in this run)"
            "E-- a text of 7 (4 times in this run)\n");

  // A new run starts counting anew.
  debug.clear();
  {
    platform::RunningScriptScope run(&runner);
    platform::debugOutputCounted("E-- no find func: Util::f");
  }
  EXPECT_EQ(debug.text(), "E-- no find func: Util::f");
}

TEST(RepeatedLines, OutsideARunEveryLineIsWrittenAndNoneIsCounted) {
  platform::DebugCapture debug;
  platform::debugOutputCounted("a\n");
  platform::debugOutputCounted("a\n");
  platform::endRepeatedLinesRun();
  EXPECT_EQ(debug.text(), "a\na\n");
}

TEST(RepeatedLines, SitesBeyondTheLimitAreCountedTogether) {
  platform::DebugCapture debug;
  {
    platform::RunningScriptScope run(&runner);
    for (std::size_t i = 0; i < platform::kMaxRepeatedSites + 3; ++i)
      platform::debugOutputCounted("s" + std::to_string(i) + "\n");
    // Texts past the byte limit are not kept either.
    platform::debugOutputCounted(std::string(platform::kMaxRepeatedBytes, 'x'));
    platform::debugOutputCounted("s0\n");
  }
  std::string expected;
  for (std::size_t i = 0; i < platform::kMaxRepeatedSites; ++i)
    expected += "s" + std::to_string(i) + "\n";
  expected += "s0 (2 times in this run)\n";
  expected += "YUB Call Err-- 4 more lines of other sites in this run, not shown\n";
  EXPECT_EQ(debug.text(), expected);
}

TEST(RepeatedLines, EachThreadHasItsOwnRun) {
  platform::DebugCapture debug;
  platform::RunningScriptScope run(&runner);
  platform::debugOutputCounted("t\n");
  std::thread other([] {
    platform::RunningScriptScope otherRun(&runner);
    platform::debugOutputCounted("t\n");
    platform::debugOutputCounted("t\n");
  });
  other.join();
  EXPECT_EQ(debug.text(), "t\nt\nt (2 times in this run)\n");
}

}  // namespace
