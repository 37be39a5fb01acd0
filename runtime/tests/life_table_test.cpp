// The life-cycle list's table against std::map: the same answers for a long run of mixed
// registrations, lookups, count changes and removals over a few thousand objects (enough for
// many growths and for erasures that shift whole runs of entries back), and the same order of
// keys for shut-down.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "../src/life_table.h"

namespace {

struct Object {
  int unused = 0;
};
struct Entry {
  int count = 1;
};

TEST(LifeTable, AnswersAsAnOrderedMapDoes) {
  static Object objects[3000];
  LifeTable<Object, Entry> table;
  std::map<Object*, int> expected;
  std::mt19937 random(59);
  for (int step = 0; step < 300000; ++step) {
    Object* object = &objects[random() % 3000];
    switch (random() % 4) {
      case 0:
        ASSERT_EQ(table.emplace(object), expected.emplace(object, 1).second) << step;
        break;
      case 1:
        ASSERT_EQ(table.erase(object), expected.erase(object) == 1) << step;
        break;
      default: {
        Entry* entry = table.find(object);
        auto found = expected.find(object);
        ASSERT_EQ(entry != nullptr, found != expected.end()) << step;
        if (entry != nullptr) {
          ASSERT_EQ(++entry->count, ++found->second) << step;
        }
      }
    }
    ASSERT_EQ(table.size(), expected.size()) << step;
  }
  std::vector<Object*> keys;
  for (const auto& [object, count] : expected) keys.push_back(object);
  EXPECT_EQ(table.sortedKeys(), keys);
  EXPECT_FALSE(table.emplace(nullptr));
  EXPECT_EQ(table.find(nullptr), nullptr);
  EXPECT_FALSE(table.erase(nullptr));
}

}  // namespace
