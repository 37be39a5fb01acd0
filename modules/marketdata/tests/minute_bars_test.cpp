// Minute bars: slots over the two sessions, assignment of ticks, filling, and the script
// method that writes them.
#include "item_analyser.h"
#include "minute_bars.h"
#include "support.h"

namespace {

using namespace marketdata_test;

ITEM_TRADETICKDATA at(int32_t time, float price, float shares = 100, float turnover = 1000,
                      uint8_t direction = 255) {
  ITEM_TRADETICKDATA t;
  t.date = 20240102;
  t.time = time;
  t.price = price;
  t.shares = shares;
  t.turnover = turnover;
  t.direction = direction;
  return t;
}

std::string startTimes(const std::vector<MINUTEBARDATA>& bars) {
  std::string out;
  for (const MINUTEBARDATA& b : bars) out += (out.empty() ? "" : " ") + std::to_string(b.time);
  return out;
}

TEST(MinuteBars, AdvanceCarriesMinutesButNeverWrapsHours) {
  const struct {
    int32_t time, minutes;
    int64_t expected;
  } cases[] = {
      {91500, 5, 92000}, {115959, 5, 120459}, {115600, 7, 120300}, {91500, 200, 123500},
      {235900, 1, 240000}, {91530, 0, 91530}, {91500, 2147483647, 357914032200},
  };
  for (const auto& c : cases) EXPECT_EQ(advanceTime(c.time, c.minutes), c.expected) << c.time;
}

TEST(MinuteBars, SlotsPerBarLength) {
  BarInput input;
  input.date = 20240102;
  input.ticks = {at(93000, 10.0f)};
  const struct {
    int32_t minutes;
    std::size_t count;
    const char* times;  // checked when set
  } cases[] = {
      {0, 0, ""},
      {-5, 0, ""},
      {1, 360, nullptr},
      {5, 72, nullptr},
      {60, 7, "91500 101500 111500 130000 140000 150000 160000"},
      {7, 52, nullptr},
      {200, 2, "91500 130000"},
      {2147483647, 2, "91500 130000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutes);
    std::vector<MINUTEBARDATA> bars = buildMinuteBars(input, c.minutes);
    EXPECT_EQ(bars.size(), c.count);
    if (c.times != nullptr) {
      EXPECT_EQ(startTimes(bars), c.times);
    }
  }
  std::vector<MINUTEBARDATA> seven = buildMinuteBars(input, 7);
  EXPECT_EQ(seven[23].time, 115600);
  EXPECT_EQ(seven[24].time, 130000);
  EXPECT_EQ(buildMinuteBars(BarInput{}, 5).size(), 0u);  // no tick, no bars
}

TEST(MinuteBars, TicksFallIntoTheirBars) {
  BarInput input;
  input.date = 20240102;
  input.ticks = {at(91000, 9.0f),  at(115959, 10.0f), at(121000, 11.0f), at(130000, 12.0f),
                 at(161459, 13.0f), at(161500, 14.0f)};
  std::vector<MINUTEBARDATA> bars = buildMinuteBars(input, 5);
  ASSERT_EQ(bars.size(), 72u);
  EXPECT_EQ(bars[32].time, 115500);
  EXPECT_EQ(bars[32].shares, 100);  // 11:59:59 only
  EXPECT_EQ(bars[33].time, 130000);
  EXPECT_EQ(bars[33].shares, 100);  // 13:00:00 only: 12:10:00 counts nowhere
  EXPECT_EQ(bars[71].shares, 100);  // 16:14:59 only: 16:15:00 counts nowhere
  float total = 0;
  for (const MINUTEBARDATA& b : bars) total += b.shares;
  EXPECT_EQ(total, 300);  // 09:10:00 before the first session counts nowhere either
}

// The explicit rule: a bar covers [start, start + N) even past its session's end.
TEST(MinuteBars, LastMorningBarRunsIntoTheBreakWhenNDoesNotDivideTheSession) {
  BarInput input;
  input.date = 20240102;
  input.ticks = {at(120100, 10.0f), at(123400, 11.0f)};
  std::vector<MINUTEBARDATA> seven = buildMinuteBars(input, 7);
  EXPECT_EQ(seven[23].time, 115600);
  EXPECT_EQ(seven[23].shares, 100);  // 12:01 in the 11:56 bar; 12:34 in none
  std::vector<MINUTEBARDATA> twoHundred = buildMinuteBars(input, 200);
  EXPECT_EQ(twoHundred[0].shares, 200);  // the morning bar runs to 12:35
}

TEST(MinuteBars, FillingAndFlows) {
  BarInput input;
  input.date = 20240102;
  input.prvClose = 10.0f;
  input.ticks = {at(93000, 10.4f, 100, 1040, 255), at(93100, 10.2f, 50, 510, 1),
                 at(93200, 10.3f, 10, 103, 0),     at(93500, 10.1f, 10, 101, 0)};
  std::vector<MINUTEBARDATA> bars = buildMinuteBars(input, 5);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const MINUTEBARDATA& b = bars[i];
    EXPECT_EQ(b.date, 20240102);
    EXPECT_EQ(b.open, 10.0f);
    EXPECT_EQ(b.high, 10.0f);
    EXPECT_EQ(b.low, 10.0f);
    EXPECT_EQ(b.close, 10.0f);
    EXPECT_EQ(b.shares + b.turnover, 0);
  }
  const MINUTEBARDATA& b = bars[3];
  EXPECT_EQ(b.time, 93000);
  EXPECT_EQ(b.open, 10.4f);
  EXPECT_EQ(b.high, 10.4f);
  EXPECT_EQ(b.low, 10.2f);
  EXPECT_EQ(b.close, 10.3f);
  EXPECT_EQ(b.shares, 160);
  EXPECT_EQ(b.turnover, 1653);
  EXPECT_EQ(b.turnoverFlowIn, 1040);
  EXPECT_EQ(b.turnoverFlowOut, 510);
  // Direction 0 only: turnover counted, no flow; later empty bars carry its close.
  EXPECT_EQ(bars[4].turnover, 101);
  EXPECT_EQ(bars[4].turnoverFlowIn + bars[4].turnoverFlowOut, 0);
  EXPECT_EQ(bars[5].open, 10.1f);
  EXPECT_EQ(bars.back().close, 10.1f);

  // Without a previous close: the open, else the first tick's price.
  input.prvClose = 0;
  input.open = 9.0f;
  EXPECT_EQ(buildMinuteBars(input, 5)[0].open, 9.0f);
  input.open = 0;
  EXPECT_EQ(buildMinuteBars(input, 5)[0].open, 10.4f);
}

class MinutesDataTest : public RuntimeTest {
protected:
  void TearDown() override {
    if (item != nullptr) item->destroy();
    RuntimeTest::TearDown();
  }
  std::string minutes(int32_t n) {
    YUB_X count(n), out;
    EXPECT_EQ(call(item, "getMinutesData", &out, {&count}), 1);
    return text(out);
  }
  void feed(const RVK_Message& m) { item->onMessage(m); }

  ItemAnalyser* item = ItemAnalyser::create();
};

TEST_F(MinutesDataTest, WritesBarsAsObjects) {
  item->setItemcode("E00005");
  feed(tick("E00005", ' ', 93000, 0, 10.0f, 100, 1000));  // before the date: not stored
  EXPECT_EQ(minutes(5), "{}");
  feed(group('E', 20240102, 91500));
  EXPECT_EQ(minutes(5), "{}");  // no ticks
  feed(report("E00005", 91500, kPrvClose, 9.5));
  feed(tick("E00005", 'P', 93000, 0, 10.0f, 100, 1000));
  EXPECT_EQ(minutes(5), "{}");  // "P" ticks never enter a bar
  feed(tick("E00005", 'U', 93001, 0, 10.0f, 100, 1000));
  feed(tick("E00005", ' ', 93002, 0, 9.9f, 10, 99));
  EXPECT_EQ(minutes(0), "{}");
  YUB_X sixty(60.4), out;
  ASSERT_EQ(call(item, "getMinutesData", &out, {&sixty}), 1);
  Wrapper_YUB_IContainer list(out);
  ASSERT_EQ(list.getSize(), 7);
  YUB_X index(0), first;
  list.get(&index, &first);
  // The "U" tick after the "P" one at 10.0: the tick rule repeats the P tick's direction (in).
  EXPECT_EQ(text(first),
            "{date=20240102 time=91500 open=10 high=10 low=9.9 close=9.9 shares=110 "
            "turnover=1099 turnoverFlowIn=1000 turnoverFlowOut=99}");
}

}  // namespace
