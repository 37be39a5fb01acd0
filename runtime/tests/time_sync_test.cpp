// Time services and the lock and event objects, called by name through the kernel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/debug.h"
#include "sys/local_time.h"
#include "system_services_host.h"
#include "util/system/sync_objects.h"

namespace runtime_test {
namespace {

using Clock = std::chrono::steady_clock;

class TimeServices : public KernelHost {};

TEST_F(TimeServices, PartsOfPackedInts) {
  runTable({
      {"Util::getYear", {}, "refused"},
      {"Util::getYear", {YUB_X(2.0)}, "refused"},
      {"Util::getYear", {YUB_X("20240131")}, "refused"},
      {"Util::getYear", {YUB_X(20240131)}, "2024"},
      {"Util::getMonth", {YUB_X(20240131)}, "1"},
      {"Util::getDay", {YUB_X(20240131)}, "31"},
      {"Util::getHour", {YUB_X(93005)}, "9"},
      {"Util::getMinute", {YUB_X(93005)}, "30"},
      {"Util::getSecond", {YUB_X(93005)}, "5"},
      {"Util::getHour", {YUB_X(-93005)}, "-9"},  // truncation toward zero
      {"Util::getMinute", {YUB_X(-93005)}, "-30"},
      {"Util::toSeconds", {YUB_X(93005)}, "34205"},
      {"Util::toSeconds", {YUB_X(2147483647)}, "773095007"},
      {"Util::getDayOfWeek", {YUB_X(20240101)}, "1"},
      {"Util::getDayOfWeek", {YUB_X(20240107)}, "7"},
      {"Util::getDayOfWeek", {YUB_X(20230230)}, "4"},
      {"Util::getDayOfWeek", {YUB_X(18000101)}, "refused"},
      {"Util::getDayOfWeek", {YUB_X(20241301)}, "refused"},
      {"Util::getDayOfWeek", {YUB_X(20240101.0)}, "refused"},
  });
  // Without a result the part services answer before looking at the kind.
  EXPECT_EQ(run("Util::getYear", {YUB_X("x")}, false), "'<untouched>'");
}

// The date and time given lie between two readings of the clock taken around the call, so
// they are the present and come from one instant (a date of one reading with the time of the
// other would fall outside around midnight).
TEST_F(TimeServices, CurrentTimeAndDateComeFromOneInstant) {
  auto key = [](int64_t date, int64_t time) { return date * 1000000 + time; };
  const sys::LocalStamp before = sys::localNow();
  YUB_X date(0), time;
  EXPECT_EQ(call("Util::getCurrentTime", &time, {&date}), 1);
  YUB_X today;
  EXPECT_EQ(call("Util::getCurrentDate", &today), 1);
  const sys::LocalStamp after = sys::localNow();
  EXPECT_GE(key(intOf(date), intOf(time)), key(before.date, before.time));
  EXPECT_LE(key(intOf(date), intOf(time)), key(after.date, after.time));
  EXPECT_GE(intOf(today), before.date);
  EXPECT_LE(intOf(today), after.date);
  EXPECT_GE(intOf(today), intOf(date));
  // Always answered once the count fits, with or without a result.
  EXPECT_EQ(call("Util::getCurrentTime", nullptr), 1);
  YUB_X a, b;
  EXPECT_EQ(call("Util::getCurrentTime", nullptr, {&a, &b}), 0);
}

TEST_F(TimeServices, ClockAdvancesAcrossASleep) {
  YUB_X before, after, millis(20);
  ASSERT_EQ(call("Util::getClock", &before), 1);
  const auto start = Clock::now();
  EXPECT_EQ(call("Util::sleep", nullptr, {&millis}), 1);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(20));
  ASSERT_EQ(call("Util::getClock", &after), 1);
  EXPECT_GE(intOf(after) - intOf(before), 20);
  YUB_X tick;
  EXPECT_EQ(call("Util::getTickCount", &tick), 1);
  EXPECT_TRUE(tick.isInt());
  EXPECT_EQ(call("Util::getTickCount", nullptr, {&tick}), 0);
}

TEST_F(TimeServices, SleepReadsAnyIntAndNeverSleepsANegativeTime) {
  struct Case {
    YUB_X value;
    std::chrono::milliseconds atLeast;
    const char* expect;
  };
  const Case cases[] = {
      {YUB_X(-5), std::chrono::milliseconds(0), "'<untouched>'"},
      {YUB_X(2.6), std::chrono::milliseconds(3), "'<untouched>'"},  // rounded to the nearest
      {YUB_X("4"), std::chrono::milliseconds(4), "'<untouched>'"},
      {YUB_X(), std::chrono::milliseconds(0), "refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.value));
    const auto start = Clock::now();
    EXPECT_EQ(run("Util::sleep", {c.value}, false), c.expect);
    EXPECT_GE(Clock::now() - start, c.atLeast);
  }
}

class SyncObjects : public KernelHost {
protected:
  YUB_X make(const char* factory) {
    YUB_X object;
    EXPECT_EQ(call(factory, &object), 1);
    EXPECT_TRUE(object.isObject());
    return object;
  }
  static uint8_t send(YUB_X& object, const char* method, std::initializer_list<YUB_X*> args = {}) {
    return objmodel::sendCall(object.getObject(), method, nullptr, args);
  }
};

TEST_F(SyncObjects, LockKeepsACounterExactAcrossThreads) {
  YUB_X lock = make("Util::newLock");
  int counter = 0;  // guarded only by the script lock
  constexpr int kRounds = 20000;
  auto work = [&] {
    for (int i = 0; i < kRounds; ++i) {
      send(lock, "lock");
      ++counter;
      send(lock, "unlock");
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 2 * kRounds);
}

TEST_F(SyncObjects, LockIsReentrantAndOnlyItsHolderUnlocks) {
  YUB_X lock = make("Util::newLock");
  EXPECT_EQ(send(lock, "lock"), 1);
  EXPECT_EQ(send(lock, "lock"), 1);
  uint8_t foreignUnlock = 9;
  std::thread([&] { foreignUnlock = send(lock, "unlock"); }).join();
  EXPECT_EQ(foreignUnlock, 0);  // refused, nothing changed
  EXPECT_EQ(send(lock, "unlock"), 1);
  EXPECT_EQ(send(lock, "unlock"), 1);
  EXPECT_EQ(send(lock, "unlock"), 0);  // no longer held
  // Free again: another thread takes and releases it.
  uint8_t taken = 0, released = 0;
  std::thread([&] {
    taken = send(lock, "lock");
    released = send(lock, "unlock");
  }).join();
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(released, 1);
}

TEST_F(SyncObjects, EventReleasesOneWaitAndTimesOut) {
  YUB_X event = make("Util::newEvent");
  std::atomic<bool> released{false};
  std::thread waiter([&] {
    send(event, "waitForEvent");  // no limit
    released = true;
  });
  EXPECT_EQ(send(event, "setEvent"), 1);
  waiter.join();
  EXPECT_TRUE(released);

  YUB_X limit(30);
  const auto start = Clock::now();
  EXPECT_EQ(send(event, "waitForEvent", {&limit}), 1);  // never signalled again: time-out
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));
  YUB_X zero(0), a, b;
  EXPECT_EQ(send(event, "waitForEvent", {&zero}), 1);
  EXPECT_EQ(send(event, "waitForEvent", {&a, &b}), 0);
  EXPECT_EQ(send(event, "setEvent", {&a}), 0);
}

TEST(EventObject, DoesNotCountSignals) {
  util::RT_Event event;
  EXPECT_FALSE(event.wait(0));
  event.set();
  event.set();
  EXPECT_TRUE(event.wait(0));
  EXPECT_FALSE(event.wait(0));  // two signals released one wait
}

TEST_F(SyncObjects, UnknownMethodsAreReportedAndDeleteTakesNoArgument) {
  YUB_X lock = make("Util::newLock");
  YUB_X event = make("Util::newEvent");
  platform::DebugCapture debug;
  EXPECT_EQ(send(lock, "Lock"), 0);
  EXPECT_EQ(debug.text(), "ERR:: RT_Lock::entry(), no find function:Lock");
  debug.clear();
  EXPECT_EQ(send(event, "wait"), 0);
  EXPECT_EQ(debug.text(), "ERR:: RT_Event::entry(), no find function:wait");
  YUB_X extra(1);
  EXPECT_EQ(send(lock, "delete", {&extra}), 0);
  // Without a result nothing is made; the objects above go when their values let go.
  EXPECT_EQ(call("Util::newLock", nullptr), 1);
  EXPECT_EQ(call("Util::newEvent", nullptr, {&extra}), 0);
}

}  // namespace
}  // namespace runtime_test
