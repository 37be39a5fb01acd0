// Time services: the tick counter, the clock since the library was loaded, the local date
// and time as packed ints (date = year * 10000 + month * 100 + day, time = hour * 10000 +
// minute * 100 + second), their parts, and sleeping.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/blocking_region.h"
#include "platform/thread_stop.h"
#include "sys/local_time.h"
#include "util/family.h"
#include "util/handler.h"

namespace util {
namespace {

uint8_t getTickCount(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return answerInt(r, sys::tickCount());
}

uint8_t getClock(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return answerInt(r, sys::millisSinceLoad());
}

// The time as the result; with one argument, the date of the same instant into it.
uint8_t getCurrentTime(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc > 1 || !objmodel::argsPresent(r)) return 0;
  const sys::LocalStamp now = sys::localNow();
  if (r->argc == 1) r->argv[0]->setInt(now.date);
  answerInt(r, now.time);
  return 1;
}

uint8_t getCurrentDate(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return answerInt(r, sys::localNow().date);
}

// The services on one packed int (a date or a time alike): int values only.
template <int32_t (*Part)(int32_t)>
uint8_t ofPackedInt(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  int32_t packed = 0;
  if (!intArg(r->argv[0], packed)) return 0;
  return answerInt(r, Part(packed));
}

int32_t highPart(int32_t v) { return v / 10000; }
int32_t middlePart(int32_t v) { return v % 10000 / 100; }
int32_t lowPart(int32_t v) { return v % 100; }
// |parts| stay below 214749, 100 and 100, so the sum cannot overflow.
int32_t secondsOf(int32_t v) { return highPart(v) * 3600 + middlePart(v) * 60 + lowPart(v); }

// 1 Monday ... 7 Sunday. An int that is no date (see sys::weekdayOf) is refused.
uint8_t getDayOfWeek(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  int32_t date = 0;
  if (!intArg(r->argv[0], date)) return 0;
  const std::optional<int32_t> day = sys::weekdayOf(date);
  if (!day) return 0;
  return answerInt(r, *day);
}

// Blocks the calling thread; any value that reads as an int (a real rounds to the nearest,
// a text is read as a decimal number); a negative count sleeps 0 milliseconds. The sleep
// lets go of the thread's script lock while it lasts and goes in slices of at most 50 ms,
// each ending with the wait check (platform::stopRequestedInWait): on the GUI thread the
// slow-script question comes there, and the sleep ends early once the thread's stop
// request is set.
uint8_t sleep(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  int32_t millis = 0;
  if (!r->argv[0]->getInt(millis)) return 0;
  if (millis <= 0) return 1;
  constexpr auto kSlice = std::chrono::milliseconds(50);
  platform::BlockingRegion region;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  for (auto now = std::chrono::steady_clock::now();
       now < end && !platform::stopRequestedInWait(); now = std::chrono::steady_clock::now())
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, kSlice));
  return 1;
}

constexpr Row kRows[] = {
    {"Util::getTickCount", &getTickCount},
    {"Util::sleep", &sleep},
    {"Util::getClock", &getClock},
    {"Util::getCurrentTime", &getCurrentTime},
    {"Util::getCurrentDate", &getCurrentDate},
    {"Util::getYear", &ofPackedInt<&highPart>},
    {"Util::getMonth", &ofPackedInt<&middlePart>},
    {"Util::getDay", &ofPackedInt<&lowPart>},
    {"Util::getHour", &ofPackedInt<&highPart>},
    {"Util::getMinute", &ofPackedInt<&middlePart>},
    {"Util::getSecond", &ofPackedInt<&lowPart>},
    {"Util::toSeconds", &ofPackedInt<&secondsOf>},
    {"Util::getDayOfWeek", &getDayOfWeek},
};

}  // namespace

std::span<const Row> timeRows() { return kRows; }

}  // namespace util
