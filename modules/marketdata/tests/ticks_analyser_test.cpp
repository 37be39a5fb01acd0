// The item ticks analyser: what it keeps and its ten-tick statistics.
#include "item_ticks_analyser.h"
#include "support.h"

namespace {

using namespace marketdata_test;

// Each test gets an analyser for "EHIFC" already fed a group message dated 20240102 at 91500;
// TearDown deletes it through its script "delete", which must answer 1.
class TicksAnalyserTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    analyser->setItemcode("EHIFC");
    feed(group('E', 20240102, 91500));
  }
  void TearDown() override {
    EXPECT_EQ(call(analyser, "delete", nullptr), 1);
    RuntimeTest::TearDown();
  }
  void feed(const RVK_Message& m) { analyser->onMessage(m); }
  std::string stat() {
    YUB_X out;
    EXPECT_EQ(call(analyser, "getTicksStat", &out), 1);
    return text(out);
  }
  std::size_t stored() {
    // The tick list is read while holding the analyser's lock.
    Hold hold(analyser->lock());
    return analyser->stateLocked().ticks.size();
  }

  // Made when the fixture is constructed, which is before SetUp loads the runtime.
  ItemTicksAnalyser* analyser = ItemTicksAnalyser::create();
};

TEST_F(TicksAnalyserTest, StatisticsOverTheLastTenTicks) {
  EXPECT_EQ(stat(),
            "{date=20240102 time=91500 priceBegin=0 priceMin=0 priceMax=0 priceAvg=0 "
            "priceEnd=0 totalShares=0}");
  feed(tick("EHIFC", ' ', 93000, 0, 10.0f, 100));
  feed(tick("EHIFC", 'U', 93001, 0, 10.2f, 300));
  feed(tick("EHIFC", ' ', 93002, 0, 10.1f, 100));
  YUB_X out;
  ASSERT_EQ(call(analyser, "getTicksStat", &out), 1);
  // Prices 10.0, 10.2 and 10.1 with shares 100, 300 and 100 give a share-weighted average of (1000
  // + 3060 + 1010) / 500 = 10.14, and totalShares is 500.
  EXPECT_EQ(text(out),
            "{date=20240102 time=91500 priceBegin=10 priceMin=10 priceMax=10.2 priceAvg=10.14 "
            "priceEnd=10.1 totalShares=500}");
  double average = 0;
  YUB_X key("priceAvg"), value;
  Wrapper_YUB_IContainer(out).get(&key, &value);
  value.getReal(average);
  // Checked at float precision, as the prices fed are floats.
  EXPECT_FLOAT_EQ(static_cast<float>(average), 10.14f);

  // Twelve ticks are now stored, and the statistics cover the last ten: 10.1 with 100 shares, then
  // 20 through 28 with no shares. That gives a begin of 10.1, a max and end of 28 and a total of
  // 100.
  for (int i = 0; i < 9; ++i) feed(tick("EHIFC", ' ', 93100 + i, 0, 20.0f + i, 0));
  EXPECT_EQ(stored(), 12u);
  std::string twelve = stat();
  EXPECT_NE(twelve.find("priceBegin=10.1 priceMin=10.1 priceMax=28"), std::string::npos) << twelve;
  EXPECT_NE(twelve.find("priceEnd=28 totalShares=100}"), std::string::npos) << twelve;
}

TEST_F(TicksAnalyserTest, ZeroSharesGiveNoAverage) {
  // With no shares, the average is given as 0.
  feed(tick("EHIFC", ' ', 93000, 0, 10.0f, 0));
  feed(tick("EHIFC", ' ', 93001, 0, 11.0f, 0));
  EXPECT_EQ(stat(),
            "{date=20240102 time=91500 priceBegin=10 priceMin=10 priceMax=11 priceAvg=0 "
            "priceEnd=11 totalShares=0}");
}

TEST_F(TicksAnalyserTest, KeepsOnlyMatchedTradesAndNoOpenInterest) {
  feed(tick("EHIFC", 'P', 93000, 0, 10.0f, 100));
  feed(tick("EHIFC", 'X', 93001, 0, 10.0f, 100));
  // Ticks of types 'P' and 'X' are not stored.
  EXPECT_EQ(stored(), 0u);
  // An open-interest report changes neither prvOI nor lastTime.
  feed(report("EHIFC", 93000, kPrvOI, 5000));
  {
    Hold hold(analyser->lock());
    EXPECT_EQ(analyser->stateLocked().lastTime, 0);
    EXPECT_EQ(analyser->stateLocked().prvOI, 0);
  }
  feed(report("EHIFC", 93000, kBid, 10.0));
  feed(report("EHIFC", 93000, kAsk, 10.5));
  feed(report("EHIFC", 93100, kNominal, 10.2));  // no tick made from a report
  feed(tick("EHIFC", ' ', 93200, 0, 10.5f, 1));  // quote rule: in
  feed(tick("EHIFC", 'U', 93201, 0, 10.4f, 1));  // tick rule only: out
  feed(tick("EHIFC", ' ', 93201, 0, 10.4f, 1));  // same second and seq: dropped
  Hold hold(analyser->lock());
  const ItemState& s = analyser->stateLocked();
  // Of the three ticks fed after the quotes, two are stored, and none moves lastTime past the
  // nominal report's 93100.
  ASSERT_EQ(s.ticks.size(), 2u);
  EXPECT_EQ(s.ticks[0].direction, 255);
  EXPECT_EQ(s.ticks[1].direction, 1);
  EXPECT_EQ(s.lastTime, 93100);
}

TEST_F(TicksAnalyserTest, ScriptMethods) {
  YUB_X code("EHIFC"), number(1);
  EXPECT_EQ(call(analyser, "getTicksStat", nullptr), 1);
  EXPECT_EQ(call(analyser, "getTicksStat", nullptr, {&number}), 1);
  // setItemcode takes a string, not an int; getItemcode and getReport answer 0 here.
  EXPECT_EQ(call(analyser, "setItemcode", nullptr, {&number}), 0);
  EXPECT_EQ(call(analyser, "setItemcode", nullptr, {&code}), 1);
  EXPECT_EQ(call(analyser, "getItemcode", nullptr), 0);
  EXPECT_EQ(call(analyser, "getReport", nullptr), 0);
  EXPECT_EQ(call(analyser, "delete", nullptr, {&number}), 0);
}

}  // namespace
