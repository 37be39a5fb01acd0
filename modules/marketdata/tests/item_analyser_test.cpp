// The item analyser fed with messages through a source, read through its script face.
#include <functional>

#include "item_analyser.h"
#include "support.h"

namespace {

using namespace marketdata_test;

// Matched exactly: the reports for "E00005 " and "E0000" in ReportsAndGroups are not taken for
// this code.
constexpr const char* kCode = "E00005";
// kDate + 1 gives 20240103, which counts as a new date and resets the analyser.
constexpr int32_t kDate = 20240102;

// Each test gets a fresh analyser, so no ticks or reports carry over between tests.
class ItemAnalyserTest : public RuntimeTest {
public:
  void SetUp() override {
    RuntimeTest::SetUp();
    item = ItemAnalyser::create();
    item->setItemcode(kCode);
    // The code is set before attaching, so every message published through source is already
    // judged against kCode.
    RVK_IUnit::attach(&source, item);
  }
  void TearDown() override {
    if (item != nullptr) {
      // The analyser is deleted through its script face; a refused delete would show up here as an
      // answer other than 1.
      EXPECT_EQ(call(item, "delete", nullptr), 1);
    }
    RuntimeTest::TearDown();
  }
  void feed(const RVK_Message& m) { RVK_IUnit::publish(&source, m); }
  // Until a matching group message arrives, reports and ticks are dropped, as ReportsAndGroups
  // checks.
  void startDay() { feed(group('E', kDate, 91500)); }

  // The stored ticks as "price/direction" in order.
  std::string ticks() {
    // The lock is held for the whole loop, and stateLocked is read only while it is held.
    Hold hold(item->lock());
    std::string out;
    char buf[32];
    for (const TickRecord& t : item->stateLocked().ticks) {
      // With %g, 10.0 prints as "10" and 10.125 as "10.125". The direction prints as a number: 255
      // for the ask side or an uptick, 1 for the bid side or a downtick, and 0 when neither rule
      // decides.
      std::snprintf(buf, sizeof buf, "%s%g/%d", out.empty() ? "" : " ", t.price, t.direction);
      out += buf;
    }
    return out;
  }
  std::string reportText() {
    YUB_X out;
    EXPECT_EQ(call(item, "getReport", &out), 1);
    return text(out);
  }

  RVK_IUnit source;
  ItemAnalyser* item = nullptr;
};

TEST_F(ItemAnalyserTest, TradeDirections) {
  using Feed = std::function<void(ItemAnalyserTest&)>;
  // A bid of 10.0 and an ask of 10.5 put the mid at 10.25. In the first case, 10.125 lies below
  // the mid (1) and 10.375 above it (255). At exactly 10.25 the tick rule compares with 10.375,
  // finds a downtick, and gives 1.
  auto quotes = [](ItemAnalyserTest& t) {
    t.feed(report(kCode, 93000, kBid, 10.0));
    t.feed(report(kCode, 93000, kAsk, 10.5));
  };
  // Returns a setup that feeds a previous-close report with the captured value at 91500.
  auto prvClose = [](double value) {
    return [value](ItemAnalyserTest& t) { t.feed(report(kCode, 91500, kPrvClose, value)); };
  };
  struct Case {
    const char* what;
    Feed setup;
    std::vector<std::pair<char, float>> trades;  // one second apart
    const char* expected;
  } cases[] = {
      {"quote rule, then the tick rule at the mid", quotes,
       {{' ', 10.5f}, {' ', 10.0f}, {' ', 10.125f}, {' ', 10.375f}, {' ', 10.25f}},
       "10.5/255 10/1 10.125/1 10.375/255 10.25/1"},
      {"a U tick at the ask follows the tick rule", quotes,
       {{' ', 10.6f}, {'U', 10.5f}, {'U', 10.5f}}, "10.6/255 10.5/1 10.5/1"},
      {"a P tick follows the tick rule and is stored", quotes,
       {{' ', 10.5f}, {'P', 10.3f}, {'X', 10.25f}}, "10.5/255 10.3/1 10.25/1"},
      {"first tick without previous close", [](ItemAnalyserTest&) {}, {{' ', 9.5f}}, "9.5/0"},
      {"first tick at the previous close", prvClose(9.5), {{' ', 9.5f}}, "9.5/0"},
      {"first tick above the previous close", prvClose(9.5), {{' ', 9.6f}}, "9.6/255"},
      {"first tick below the previous close", prvClose(9.5), {{' ', 9.4f}, {' ', 9.4f}},
       "9.4/1 9.4/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two date changes in a row guarantee that at least one of them is new whichever date the
    // previous case left, so the stored ticks and quotes are cleared.
    feed(group('E', kDate + 1, 91500));  // a new day for each case
    startDay();
    c.setup(*this);
    // Successive trades get 93000, 93001 and so on, so none fails the order check that TickOrder
    // tests.
    int32_t time = 93000;
    for (auto [type, price] : c.trades) feed(tick(kCode, type, time++, 0, price));
    EXPECT_EQ(ticks(), c.expected);
  }
}

// A tick is kept only when its (time, seq) is later than the last kept one. 93000/3 loses to
// 93000/5 on seq, and 92959/9 loses on time despite its larger seq. 93001/0 is kept because a
// later second wins whatever the seq.
TEST_F(ItemAnalyserTest, TickOrder) {
  startDay();
  struct Case {
    int32_t time;
    uint16_t seq;
    bool kept;
  } cases[] = {
      {93000, 5, true},  {93000, 5, false}, {93000, 3, false}, {92959, 9, false},
      {93000, 6, true},  {93001, 0, true},
  };
  std::size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time << "/" << c.seq);
    feed(tick(kCode, ' ', c.time, c.seq, 10.0f));
    // The bool adds 1 for a kept tick and 0 for a dropped one.
    expected += c.kept;
    Hold hold(item->lock());
    EXPECT_EQ(item->stateLocked().ticks.size(), expected);
  }
}

TEST_F(ItemAnalyserTest, ReportsAndGroups) {
  // Before any group message, and for another code, nothing is taken.
  feed(report(kCode, 93000, kNominal, 10.0));
  feed(tick(kCode, ' ', 93000, 0, 10.0f));
  EXPECT_EQ(reportText(),
            "{date=0 time=0 lastTime=0 prvClose=0 open=0 high=0 low=0 nominal=0 bid=0 ask=0 "
            "shares=0 turnover=0 prvOI=0}");
  // An 'F' group does not start the day for this code, so the report after it is not taken either.
  feed(group('F', kDate, 91500));
  feed(report(kCode, 93000, kNominal, 10.0));
  startDay();
  feed(report("E00005 ", 93000, kNominal, 10.0));
  feed(report("E0000", 93000, kNominal, 10.0));

  const struct {
    int32_t time, field;
    double value;
  } reports[] = {
      {93000, kNominal, 10.0}, {93100, kBid, 9.9},       {93200, kAsk, 10.1},
      {93300, kOpen, 9.8},     {93400, kHigh, 10.2},     {93500, kLow, 9.7},
      {93600, kPrvClose, 9.6}, {93700, kPrvOI, 1e10},    {93800, kShares, 1500},
      {93900, kTurnover, 2.5e7}, {92000, kShares, 1600}, {94500, kBid, 9.9},
  };
  // lastTime ends at 93900: the 92000 report still sets shares to 1600 without lowering it, and
  // the unchanged bid at 94500 does not raise it.
  for (const auto& r : reports) feed(report(kCode, r.time, r.field, r.value));
  // The earlier time raises nothing; the repeated bid at 94500 changes nothing at all.
  EXPECT_EQ(reportText(),
            "{date=20240102 time=91500 lastTime=93900 prvClose=9.6 open=9.8 high=10.2 low=9.7 "
            "nominal=10 bid=9.9 ask=10.1 shares=1600 turnover=2.5e+07 prvOI=1e+10}");

  // A trade tick leaves lastTime alone: after this tick at 94000 it still reads 93900.
  feed(tick(kCode, ' ', 94000, 0, 10.0f));
  feed(group('E', kDate, 94100));  // same date: the time only
  EXPECT_EQ(ticks(), "10/255");  // at the mid: above the previous close
  YUB_X out;
  ASSERT_EQ(call(item, "getReport", &out), 1);
  EXPECT_EQ(member(out, "time"), "94100");
  EXPECT_EQ(member(out, "lastTime"), "93900");
  feed(group('E', kDate + 1, 91000));  // a new date: everything reset first
  EXPECT_EQ(ticks(), "");
  EXPECT_EQ(reportText(),
            "{date=20240103 time=91000 lastTime=0 prvClose=0 open=0 high=0 low=0 nominal=0 "
            "bid=0 ask=0 shares=0 turnover=0 prvOI=0}");
}

TEST_F(ItemAnalyserTest, EmptyCodeMatchesTheZeroGroup) {
  item->setItemcode("");
  feed(group('E', kDate, 91500));
  // The 'E' group does not apply to the empty code; the '\0' group supplies the date and time
  // 91600.
  feed(group('\0', kDate, 91600));
  feed(report("", 93000, kNominal, 3.0));
  // The 40 characters cover exactly the date, time and lastTime fields.
  EXPECT_EQ(reportText().substr(0, 40), "{date=20240102 time=91600 lastTime=93000");
}

// With synthesis on, a nominal report that changes the value adds a tick with direction 0. The
// repeated 100 at 93002 adds nothing, and the bid report adds nothing. The 101 report is stamped
// with the current lastTime, 93000, rather than its own 92000.
TEST_F(ItemAnalyserTest, SyntheticNominalTicks) {
  item->setItemcode("EHSI");
  item->setSynthesizeNominalTicks(true);
  startDay();
  feed(report("EHSI", 93000, kNominal, 100));
  feed(report("EHSI", 93002, kNominal, 100));
  feed(report("EHSI", 92000, kNominal, 101));  // no order check: placed at lastTime
  feed(report("EHSI", 93004, kBid, 99));
  EXPECT_EQ(ticks(), "100/0 101/0");
  Hold hold(item->lock());
  EXPECT_EQ(item->stateLocked().ticks[1].time, 93000);
  EXPECT_EQ(item->stateLocked().ticks[1].type, ' ');
}

// A refused call answers 0 and leaves the result untouched. setItemcode needs exactly one string
// argument. getItemcode and getMinutesData need a result, and getMinutesData also needs a numeric
// argument. getReport answers even without a result. Only the last setItemcode succeeds, which
// makes the code E00011.
TEST_F(ItemAnalyserTest, ScriptMethods) {
  YUB_X code("E00011"), number(5), none, out;
  struct Case {
    const char* name;
    std::vector<YUB_X*> args;
    bool withResult;
    uint8_t answer;
  } cases[] = {
      {"setItemcode", {}, false, 0},
      {"setItemcode", {&number}, false, 0},
      {"setItemcode", {nullptr}, false, 0},
      {"setItemcode", {&code, &code}, false, 0},
      {"getItemcode", {}, false, 0},
      {"getItemcode", {&code}, true, 0},
      {"getMinutesData", {}, true, 0},
      {"getMinutesData", {nullptr}, true, 0},
      {"getMinutesData", {&none}, true, 0},
      {"getMinutesData", {&number}, false, 1},
      {"getReport", {}, false, 1},
      {"getReport", {&number}, false, 1},
      {"delete", {&number}, false, 0},
      {"nothing", {}, true, 0},
      {"setItemcode", {&code}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sentinel is reset for each case, so an untouched result can be told apart from a written
    // one.
    out.setInt(-7);
    // argc comes from the vector's size; a nullptr entry stands for a missing argument value.
    YUB_CallRecord r{c.name, c.withResult ? &out : nullptr,
                     static_cast<uint16_t>(c.args.size()), {}};
    for (std::size_t i = 0; i < c.args.size(); ++i) r.argv[i] = c.args[i];
    EXPECT_EQ(item->entry(&r), c.answer);
    // Only refused calls are checked, since answered ones may have written to out.
    if (c.answer == 0) {
      EXPECT_EQ(text(out), "-7");
    }
  }
  ASSERT_EQ(call(item, "getItemcode", &out), 1);
  EXPECT_EQ(text(out), "'E00011'");
  // An unsound record: no name.
  YUB_CallRecord nameless{nullptr, nullptr, 0, {}};
  EXPECT_EQ(item->entry(&nameless), 0);
}

}  // namespace
