// Clocks and calendar arithmetic for the time services.
#include "sys/local_time.h"

#include <chrono>
#include <ctime>

namespace sys {
namespace {

// Taken when the library's static objects are made, i.e. when it is loaded.
const std::chrono::steady_clock::time_point kLoaded = std::chrono::steady_clock::now();

int32_t wrapToInt(int64_t millis) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(millis)));
}

}  // namespace

int32_t tickCount() noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  return wrapToInt(int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

int32_t millisSinceLoad() noexcept {
  const auto elapsed = std::chrono::steady_clock::now() - kLoaded;
  return wrapToInt(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

LocalStamp localNow() noexcept {
  ::tzset();  // a TZ set since the last call takes effect, as a new process would see it
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return {};
  return {(local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday,
          local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec};
}

std::optional<int32_t> weekdayOf(int32_t date) noexcept {
  const int32_t year = date / 10000, month = date % 10000 / 100, day = date % 100;
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
    return std::nullopt;
  using namespace std::chrono;
  // The weekday of a calendar date does not depend on the time zone, so no local midnight
  // is needed; the first of the month plus the days gives the roll-over.
  const sys_days first = std::chrono::year(year) / std::chrono::month(month) / 1;
  const weekday w{first + days(day - 1)};
  return static_cast<int32_t>(w.iso_encoding());
}

}  // namespace sys
