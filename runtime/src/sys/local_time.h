// Clocks and the local calendar for the time services. Dates and times travel as packed
// decimal ints: date = year * 10000 + month * 100 + day, time = hour * 10000 + minute *
// 100 + second.
#pragma once
#include <cstdint>
#include <optional>

namespace sys {

// Milliseconds since the system started, including time spent suspended, wrapping modulo
// 2^32 as the Windows tick counter does (negative as an int after about 24.9 days).
int32_t tickCount() noexcept;

// Milliseconds since this library was loaded, from a steady clock.
int32_t millisSinceLoad() noexcept;

struct LocalStamp {
  int32_t date = 0;
  int32_t time = 0;
};

// The current local date and time from one reading of the clock, in the process's time
// zone (TZ as it is at the moment of the call).
LocalStamp localNow() noexcept;

// The weekday of a packed date, 1 Monday ... 7 Sunday. Days past the end of the month roll
// over into the next (20230230 is 2 March 2023). Empty for what is no date: a year outside
// 1900..9999, a month outside 1..12 or a day outside 1..31.
std::optional<int32_t> weekdayOf(int32_t date) noexcept;

}  // namespace sys
