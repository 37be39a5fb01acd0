// The bus: links, delivery, and units that go away while others publish.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "item_analyser.h"
#include "item_ticks_analyser.h"
#include "support.h"

namespace {

using namespace marketdata_test;

class Counter final : public RVK_IUnit {
public:
  ~Counter() override { detachAll(this); }
  bool onMessage(const RVK_Message&) override {
    ++received;
    return true;
  }
  std::atomic<int> received{0};
};

// Holds the first message it gets until released.
class Blocker final : public RVK_IUnit {
public:
  ~Blocker() override { detachAll(this); }
  bool onMessage(const RVK_Message&) override {
    std::unique_lock<std::mutex> hold(m);
    entered = true;
    changed.notify_all();
    changed.wait_for(hold, kDeadline, [this] { return released; });
    return true;
  }
  // False when no message came within the deadline.
  bool waitEntered() {
    std::unique_lock<std::mutex> hold(m);
    return changed.wait_for(hold, kDeadline, [this] { return entered; });
  }
  void release() {
    std::lock_guard<std::mutex> hold(m);
    released = true;
    changed.notify_all();
  }

private:
  // A lost notification fails the test in a minute instead of hanging it.
  static constexpr std::chrono::minutes kDeadline{1};
  std::mutex m;
  std::condition_variable changed;
  bool entered = false, released = false;
};

TEST(Bus, AttachingTwiceDeliversOnce) {
  RVK_IUnit source;
  Counter counter;
  RVK_IUnit::attach(&source, &counter);
  RVK_IUnit::attach(&source, &counter);
  RVK_IUnit::attach(&source, nullptr);
  RVK_IUnit::attach(nullptr, &counter);
  EXPECT_EQ(source.subscribers().size(), 1u);
  EXPECT_EQ(counter.sources().size(), 1u);
  RVK_IUnit::publish(&source, group('E', 1, 2));
  EXPECT_EQ(counter.received, 1);
  // Without subscribers a publication does nothing.
  RVK_IUnit::publish(&counter, group('E', 1, 2));
  EXPECT_EQ(counter.received, 1);
}

TEST(Bus, DetachAllUnlinksBothSides) {
  RVK_IUnit a, c;
  Counter b;
  RVK_IUnit::attach(&a, &b);
  RVK_IUnit::attach(&b, &c);
  RVK_IUnit::detachAll(&b);
  EXPECT_TRUE(a.subscribers().empty());
  EXPECT_TRUE(b.sources().empty());
  EXPECT_TRUE(b.subscribers().empty());
  EXPECT_TRUE(c.sources().empty());
}

TEST(Bus, UnknownReportFieldsChangeNoAnalyser) {
  RVK_IUnit source;
  ItemAnalyser* item = ItemAnalyser::create();
  ItemTicksAnalyser* ticks = ItemTicksAnalyser::create();
  item->setItemcode("E00005");
  ticks->setItemcode("E00005");
  RVK_IUnit::attach(&source, item);
  RVK_IUnit::attach(&source, ticks);
  RVK_IUnit::publish(&source, group('E', 20240102, 93000));
  for (int field : {10, -1, 100}) {
    SCOPED_TRACE(field);
    RVK_IUnit::publish(&source, report("E00005", 93100, field, 5.0));
    Hold a(item->lock()), b(ticks->lock());
    EXPECT_EQ(item->stateLocked().lastTime, 0);
    EXPECT_EQ(ticks->stateLocked().lastTime, 0);
  }
  item->destroy();
  ticks->destroy();
}

// The analyser is deleted on a second thread while a publication is blocked in a subscriber
// before it: the deletion waits for the publication (which still reaches the analyser), and
// afterwards the analyser is in no list (a later publication would touch freed memory).
TEST(Bus, DestroyingAnAnalyserWaitsForTheRunningPublication) {
  RVK_IUnit source;
  Blocker blocker;
  Counter after;
  ItemAnalyser* item = ItemAnalyser::create();
  item->setItemcode("E00005");
  RVK_IUnit::attach(&source, &blocker);
  RVK_IUnit::attach(&source, item);
  RVK_IUnit::attach(&source, &after);

  std::thread publisher([&] { RVK_IUnit::publish(&source, group('E', 20240102, 93000)); });
  if (!blocker.waitEntered()) {
    ADD_FAILURE() << "the publication never reached the blocker";
    blocker.release();
    publisher.join();
    return;
  }
  std::atomic<bool> deleted{false};
  std::thread deleter([&] {
    EXPECT_EQ(call(item, "delete", nullptr), 1);
    deleted = true;
  });
  EXPECT_EQ(after.received, 0);
  blocker.release();
  publisher.join();
  deleter.join();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(after.received, 1);
  EXPECT_EQ(source.subscribers().size(), 2u);
  RVK_IUnit::publish(&source, report("E00005", 93100, kNominal, 1.0));
  EXPECT_EQ(after.received, 2);
}

class BusRuntimeTest : public RuntimeTest {};

TEST_F(BusRuntimeTest, DestroyingTheSourceFirstLeavesAnalysersUsable) {
  auto* source = new RVK_IUnit();
  ItemAnalyser* item = ItemAnalyser::create();
  item->setItemcode("E00005");
  RVK_IUnit::attach(source, item);
  RVK_IUnit::publish(source, group('E', 20240102, 93000));
  RVK_IUnit::publish(source, report("E00005", 93100, kNominal, 12.5));
  RVK_IUnit::detachAll(source);
  delete source;
  EXPECT_TRUE(item->sources().empty());
  YUB_X out;
  ASSERT_EQ(call(item, "getReport", &out), 1);
  EXPECT_EQ(member(out, "nominal"), "12.5");
  EXPECT_EQ(member(out, "lastTime"), "93100");
  out.clear();
  EXPECT_EQ(call(item, "delete", nullptr), 1);
}

}  // namespace
