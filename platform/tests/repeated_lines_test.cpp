// Counted debugger lines: the first of each site in a run written, repeats counted and told
// when the thread's outermost running script ends; outside a run a site's first lines
// written and then only those whose number is a power of two.
#include "platform/repeated_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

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

// One place that writes a line a pass, as a failing statement in a script's loop does.
void writeFromOnePlace(const std::string& line) { platform::debugOutput(line); }

// Lines of one place in a run: each text written once and counted; past kMaxLinesPerSite
// texts the place's further lines are counted and told after its first text.
TEST(RepeatedLines, APlaceWritesABoundedNumberOfLinesInARunAndTheirCounts) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // written in this order, in one run
    std::string during;              // written as they come
    std::string atEnd;               // written when the run ends
  } cases[] = {
      {"one failing statement, 20,000 times",
       std::vector<std::string>(20000, "DS: SQLite3 exec: no such table: t\n"),
       "DS: SQLite3 exec: no such table: t\n",
       "DS: SQLite3 exec: no such table: t (20000 times in this run)\n"},
      {"texts that differ, past the place's limit", {}, {}, {}},
      {"two texts, one once", {"a\n", "b\n", "a\n"}, "a\nb\n", "a (2 times in this run)\n"},
  };
  for (int i = 0; i < 10000; ++i) cases[1].lines.push_back("no such table: t" + std::to_string(i % 20) + "\n");
  for (std::size_t i = 0; i < platform::kMaxLinesPerSite; ++i) {
    cases[1].during += "no such table: t" + std::to_string(i) + "\n";
    cases[1].atEnd += "no such table: t" + std::to_string(i) + " (" + std::to_string(i < 20 ? 500 : 0) +
                      " times in this run)\n";
  }
  cases[1].atEnd += "no such table: t0 (and " + std::to_string(10000 - 500 * platform::kMaxLinesPerSite) +
                    " other lines from here in this run, not shown)\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DebugCapture debug;
    {
      platform::RunningScriptScope run(&runner);
      for (const std::string& line : c.lines) writeFromOnePlace(line);
      EXPECT_EQ(debug.text(), c.during);
      debug.clear();
    }
    EXPECT_EQ(debug.text(), c.atEnd);
  }
}

// Two places writing the same text are two sites; a place is counted apart from the text
// sites of debugOutputCounted.
TEST(RepeatedLines, EachPlaceIsASiteOfItsOwn) {
  platform::DebugCapture debug;
  {
    platform::RunningScriptScope run(&runner);
    for (int i = 0; i < 3; ++i) {
      platform::debugOutput("x\n");
      platform::debugOutput("x\n");
      platform::debugOutputCounted("x\n");
    }
    EXPECT_EQ(debug.text(), "x\nx\nx\n");
    debug.clear();
  }
  EXPECT_EQ(debug.text(), "x (3 times in this run)\nx (3 times in this run)\nx (3 times in this run)\n");
}

// Outside a run there is no end to tell a count at: a place writes its first lines, then
// only the lines whose number is a power of two, each saying so; 20,000 lines write 19
// (8, and 16 to 2^14). A test's capture starts the counts afresh.
TEST(RepeatedLines, OutsideARunAPlaceWritesItsFirstLinesThenFewerAndFewer) {
  std::string expected;
  for (int n = 1; n <= 8; ++n) expected += "line " + std::to_string(n) + "\n";
  for (int n = 16; n <= 20000; n *= 2)
    expected += "line " + std::to_string(n) + " (line " + std::to_string(n) + " from here; the others not shown)\n";
  for (int round = 0; round < 2; ++round) {
    platform::DebugCapture debug;
    for (int n = 1; n <= 20000; ++n) writeFromOnePlace("line " + std::to_string(n) + "\n");
    EXPECT_EQ(debug.text(), expected);
    EXPECT_EQ(std::count(debug.text().begin(), debug.text().end(), '\n'), 8 + 11);
  }
  // Text sites outside a run are counted by their text: two texts are two sites.
  platform::DebugCapture debug;
  for (int n = 1; n <= 20; ++n) {
    platform::debugOutputCounted("u\n");
    platform::debugOutputCounted("v\n");
  }
  EXPECT_EQ(debug.text(), "u\nv\nu\nv\nu\nv\nu\nv\nu\nv\nu\nv\nu\nv\nu\nv\n"
                          "u (line 16 from here; the others not shown)\nv (line 16 from here; the others not shown)\n");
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
