// Minute bars: slots over the sessions, ticks assigned in one forward walk, gaps filled.
#include "minute_bars.h"

#include "result_object.h"

namespace marketdata {

namespace {

struct Session {
  int32_t start, end;
};
constexpr Session kSessions[] = {{91500, 120000}, {130000, 161500}};

// Tick times are compared as unsigned numbers, so a negative time sorts after every session.
bool before(int32_t time, int64_t limit) { return static_cast<uint32_t>(time) < limit; }

// A bar's open and low stay 0 until a tick sets them. Directions 255 and 1 are the item state's in
// and out directions, and a tick with an unknown direction counts only in shares and turnover.
void take(MINUTEBARDATA& bar, const ITEM_TRADETICKDATA& tick) {
  if (bar.open <= 0) bar.open = tick.price;
  if (tick.price > bar.high) bar.high = tick.price;
  if (bar.low == 0 || bar.low > tick.price) bar.low = tick.price;
  bar.close = tick.price;
  bar.shares += tick.shares;
  bar.turnover += tick.turnover;
  if (tick.direction == 255) bar.turnoverFlowIn += tick.turnover;
  if (tick.direction == 1) bar.turnoverFlowOut += tick.turnover;
}

}  // namespace

int64_t advanceTime(int32_t time, int32_t minutes) {
  // Example: 115500 plus 10 minutes gives minute 65, which is carried to 120500; the seconds are
  // kept.
  int64_t hh = time / 10000, mm = time / 100 % 100, ss = time % 100;
  int64_t m = mm + minutes;
  if (m >= 60) {
    hh += m / 60;
    m %= 60;
  }
  return hh * 10000 + m * 100 + ss;
}

// Example with 30 minutes: the morning gets bars from 091500 to 114500 (6 bars) and the afternoon
// from 130000 to 160000 (7 bars).
std::vector<MINUTEBARDATA> buildMinuteBars(const BarInput& input, int32_t minutes) {
  std::vector<MINUTEBARDATA> bars;
  if (minutes < 1 || input.ticks.empty()) return bars;
  for (const Session& session : kSessions)
    for (int64_t t = session.start; t < session.end;
         t = advanceTime(static_cast<int32_t>(t), minutes)) {
      MINUTEBARDATA bar;
      bar.date = input.date;
      bar.time = static_cast<int32_t>(t);
      bars.push_back(bar);
    }

  std::size_t j = 0;
  for (const ITEM_TRADETICKDATA& tick : input.ticks) {
    while (!before(tick.time, advanceTime(bars[j].time, minutes)) && j + 1 < bars.size()) ++j;
    MINUTEBARDATA& bar = bars[j];
    if (!before(tick.time, bar.time) && before(tick.time, advanceTime(bar.time, minutes)))
      take(bar, tick);
  }

  float carried = input.prvClose > 0 ? input.prvClose
                  : input.open > 0   ? input.open
                                     : input.ticks.front().price;
  for (MINUTEBARDATA& bar : bars) {
    for (float* price : {&bar.open, &bar.high, &bar.low, &bar.close})
      if (*price <= 0) *price = carried;
    // carried takes each bar's close after the gaps are filled, so a run of empty bars repeats the
    // last close.
    carried = bar.close;
  }
  return bars;
}

bool writeMinuteBars(const std::vector<MINUTEBARDATA>& bars, YUB_X& result) noexcept {
  ResultObject list(result);
  if (!list.ok()) return false;
  for (const MINUTEBARDATA& bar : bars) {
    YUB_X element;
    ResultObject fields(element);
    // An element that cannot be made an object stops the write, and the function answers false.
    if (!fields.ok()) return false;
    fields.setInt("date", bar.date);
    fields.setInt("time", bar.time);
    fields.setReal("open", bar.open);
    fields.setReal("high", bar.high);
    fields.setReal("low", bar.low);
    fields.setReal("close", bar.close);
    fields.setReal("shares", bar.shares);
    fields.setReal("turnover", bar.turnover);
    fields.setReal("turnoverFlowIn", bar.turnoverFlowIn);
    fields.setReal("turnoverFlowOut", bar.turnoverFlowOut);
    list.add(element);
  }
  return true;
}

}  // namespace marketdata
