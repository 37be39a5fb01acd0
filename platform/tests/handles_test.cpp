/*
 * Checks the table that maps int32 ids to object pointers tagged with a kind. An id resolves and
 * releases only under the kind it was registered with, and only until it is released; later
 * registrations get larger ids, so a stale id stays dead even when the same object registers
 * again. A second test registers, resolves and releases from four threads at once to show that the
 * ids stay distinct.
 */
#include "platform/handles.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <thread>
#include <vector>

using platform::HandleKind;

TEST(Handles, ResolveOnlyLiveIdsOfTheirKind) {
  int window = 0, dc = 0;
  const int32_t w = platform::registerHandle(HandleKind::Window, &window);
  const int32_t d = platform::registerHandle(HandleKind::DeviceContext, &dc);
  // Ids are positive, and the later registration gets the larger id.
  ASSERT_GT(w, 0);
  ASSERT_GT(d, w);
  EXPECT_EQ(platform::resolveHandle(w, HandleKind::Window), &window);
  EXPECT_EQ(platform::resolveHandle(d, HandleKind::DeviceContext), &dc);
  struct Case {
    int32_t id;
    HandleKind kind;
  } unresolved[] = {
      {w, HandleKind::DeviceContext},  // wrong kind
      {d, HandleKind::Cursor},
      {0, HandleKind::Window},
      {-1, HandleKind::Window},
      {std::numeric_limits<int32_t>::min(), HandleKind::Window},
      {d + 1000, HandleKind::DeviceContext},  // never issued
  };
  // None of these may resolve or release: the wrong kind, zero, negative ids down to INT32_MIN, or
  // an id far above any issued so far.
  for (const Case& c : unresolved) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(platform::resolveHandle(c.id, c.kind), nullptr);
    EXPECT_FALSE(platform::releaseHandle(c.id, c.kind));
  }
  // A release under the wrong kind left the handle alone.
  EXPECT_EQ(platform::resolveHandle(w, HandleKind::Window), &window);
  // A null object is refused with 0, the same value that no valid id ever takes.
  EXPECT_EQ(platform::registerHandle(HandleKind::Window, nullptr), 0);

  EXPECT_TRUE(platform::releaseHandle(w, HandleKind::Window));
  EXPECT_EQ(platform::resolveHandle(w, HandleKind::Window), nullptr);
  // A second release of the same id fails, since the first already took it out.
  EXPECT_FALSE(platform::releaseHandle(w, HandleKind::Window));
  // The same object registered again gets a new id; the stale one stays dead.
  const int32_t again = platform::registerHandle(HandleKind::Window, &window);
  // Greater than d, so the counter moved on instead of handing w out again.
  EXPECT_GT(again, d);
  EXPECT_EQ(platform::resolveHandle(w, HandleKind::Window), nullptr);
  EXPECT_TRUE(platform::releaseHandle(again, HandleKind::Window));
  EXPECT_TRUE(platform::releaseHandle(d, HandleKind::DeviceContext));
}

TEST(Handles, ConcurrentRegistrationGivesDistinctIds) {
  constexpr int kThreads = 4, kEach = 2000;
  std::vector<std::vector<int32_t>> ids(kThreads);
  std::vector<int> objects(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        int32_t id = platform::registerHandle(HandleKind::Cursor, &objects[t]);
        ids[t].push_back(id);
        // A failed resolve adds a 0 to the list, which the later count(0) check catches.
        if (platform::resolveHandle(id, HandleKind::Cursor) != &objects[t]) ids[t].push_back(0);
        // Odd iterations release their id at once, so ids are freed while other threads register;
        // any id handed out twice would merge in the set and leave it below 8000.
        if (i % 2) platform::releaseHandle(id, HandleKind::Cursor);
      }
    });
  for (auto& th : threads) th.join();
  std::set<int32_t> all;
  for (const auto& list : ids) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.count(0), 0u);
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
  // The ids still live are released so later tests start without them; ids already released just
  // return false.
  for (int32_t id : all) platform::releaseHandle(id, HandleKind::Cursor);
}
