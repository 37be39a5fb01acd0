/*
 * Checks that `crtSrand` and `crtRand` reproduce the Windows C runtime sequences for given seeds.
 * It also checks that each thread keeps its own generator state, and that draws on a thread that
 * never seeded stay within 0..32767.
 */
#include "platform/crtrand.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Draws n values in call order from the calling thread's generator.
std::vector<int> draw(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(platform::crtRand());
  return out;
}

}  // namespace

// The sequences the Windows C runtime gives after srand.
TEST(CrtRand, MatchesTheWindowsSequences) {
  struct Case {
    uint32_t seed;
    std::vector<int> first;
  } cases[] = {
      {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
      {0, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285, 10450, 30612}},
      // The state wraps at 32 bits.
      {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308, 7870, 5253, 2445, 26706, 3992}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    platform::crtSrand(c.seed);
    EXPECT_EQ(draw(10), c.first);
  }
}

TEST(CrtRand, EachThreadHasItsOwnState) {
  platform::crtSrand(1);
  const std::vector<int> expected = draw(5);
  platform::crtSrand(1);
  std::vector<int> other;
  // The thread seeds with the same value and must see the same sequence as the main thread. Its
  // 1000 extra draws must leave the main thread's state where that thread's own seeding left it.
  std::thread([&] {
    platform::crtSrand(1);
    other = draw(5);
    for (int i = 0; i < 1000; ++i) platform::crtRand();  // must not disturb the main thread
  }).join();
  EXPECT_EQ(other, expected);
  EXPECT_EQ(draw(5), expected);
}

// Across 100000 unseeded draws, every value lies in 0..32767, and the smallest and largest values
// reach within 10 of each end of the range.
TEST(CrtRand, UnseededThreadsStayInRange) {
  std::vector<int> values;
  std::thread([&] { values = draw(100000); }).join();
  int low = 32767, high = 0;
  for (int v : values) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_LT(low, 10);
  EXPECT_GT(high, 32757);
}
