// The live-object set: an object is found only between its enter and its leave, only as the
// kind of the set it entered, and a test on it runs only when it is found.
#include "objmodel/live_set.h"

#include <gtest/gtest.h>

namespace {

struct Kind final : YUB_IEntry {
  explicit Kind(int n) : number(n) {}
  uint8_t entry(YUB_CallRecord*) noexcept override { return 0; }
  int number;
};

struct Other final : YUB_IEntry {
  uint8_t entry(YUB_CallRecord*) noexcept override { return 0; }
};

TEST(LiveSet, FindsOnlyWhatEnteredAndHasNotLeft) {
  objmodel::LiveSet<Kind> set;
  Kind one(1), two(2);
  Other foreign;
  set.enter(&one);
  set.enter(&two);
  set.leave(&two);

  struct Case {
    const char* what;
    const YUB_IEntry* object;
    Kind* found;
    bool even;  // containsWhere with the test "number is even"
  };
  const Case cases[] = {
      {"entered", &one, &one, false},
      {"left again", &two, nullptr, false},
      {"of another kind", &foreign, nullptr, false},
      {"null", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(set.find(c.object), c.found);
    EXPECT_EQ(set.contains(c.object), c.found != nullptr);
    int tested = 0;
    EXPECT_EQ(set.containsWhere(c.object,
                                [&](const Kind& k) {
                                  ++tested;
                                  return k.number % 2 == 0;
                                }),
              c.even);
    EXPECT_EQ(tested, c.found != nullptr ? 1 : 0) << "the test runs on found objects only";
  }

  // Entering twice is one entry; leaving what never entered changes nothing.
  set.enter(&one);
  set.leave(&two);
  EXPECT_TRUE(set.containsWhere(&one, [](const Kind& k) { return k.number == 1; }));
  set.leave(&one);
  EXPECT_FALSE(set.contains(&one));
}

}  // namespace
