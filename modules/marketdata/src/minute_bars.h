// An item's trading day cut into bars of N minutes over the two fixed sessions
// (09:15-12:00 and 13:00-16:15, start included, end excluded).
#pragma once
#include <cstdint>
#include <vector>

#include "messages.h"
#include "objmodel/value.h"

namespace marketdata {

struct ITEM_TRADETICKDATA : TradeFields {
  int32_t date = 0;
  int32_t time = 0;  // HHMMSS
  uint8_t direction = 0;
};

struct MINUTEBARDATA {
  int32_t date = 0;
  int32_t time = 0;  // HHMMSS of the bar's start
  float open = 0, high = 0, low = 0, close = 0;
  float shares = 0, turnover = 0, turnoverFlowIn = 0, turnoverFlowOut = 0;
};

// What the bars are built from, copied out of an analyser in one hold of its lock.
struct BarInput {
  int32_t date = 0;
  float prvClose = 0;
  float open = 0;
  std::vector<ITEM_TRADETICKDATA> ticks;  // " " and "U" ticks in list order
};

// hh*10000 + (mm+minutes)*100 + ss with the minutes carried into the hours; hours are not
// wrapped at 24. Wide, so that any bar length a script gives stays exact.
int64_t advanceTime(int32_t time, int32_t minutes);

// The bars of N minutes: empty when N < 1 or no tick was gathered. A bar covers
// [start, advanceTime(start, N)), also where that runs past its session's end, so with an
// N that does not divide a session the last bar of the morning takes ticks of the break.
// Bars without ticks show the previous close (the first ones prvClose, else open, else the
// first tick's price).
std::vector<MINUTEBARDATA> buildMinuteBars(const BarInput& input, int32_t minutes);

// Writes the bars into result: made an object and cleared, then one object per bar with
// "date", "time", "open", "high", "low", "close", "shares", "turnover", "turnoverFlowIn",
// "turnoverFlowOut" appended with "add". False when the result cannot be made an object.
bool writeMinuteBars(const std::vector<MINUTEBARDATA>& bars, YUB_X& result) noexcept;

}  // namespace marketdata
