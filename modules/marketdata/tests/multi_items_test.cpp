// The multi-items analyser: members, turnover flows and its script methods.
#include "multi_items_analyser.h"
#include "support.h"

namespace {

using namespace marketdata_test;

class MultiItemsTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    multi = MultiItemsAnalyser::create();
    YUB_X list = listOf({YUB_X("E00005"), YUB_X(""), YUB_X(7), YUB_X("E00005"), YUB_X("E00011")});
    ASSERT_EQ(call(multi, "addItems", nullptr, {&list}), 1);
  }
  void TearDown() override {
    EXPECT_EQ(call(multi, "delete", nullptr), 1);
    RuntimeTest::TearDown();
  }
  void feed(const RVK_Message& m) { multi->onMessage(m); }
  std::string totals() {
    std::string out;
    for (const char* name :
         {"getTurnoverInMarket", "getTurnoverOutMarket", "getTurnoverUnknownDir"}) {
      YUB_X value;
      EXPECT_EQ(call(multi, name, &value), 1);
      out += (out.empty() ? "" : " ") + text(value);
    }
    return out;
  }

  MultiItemsAnalyser* multi = nullptr;
};

TEST_F(MultiItemsTest, MembersFromAList) {
  EXPECT_EQ(multi->memberCount(), 2u);
  ASSERT_NE(multi->member("E00011"), nullptr);
  EXPECT_EQ(multi->member("E00011")->itemcode(), "E00011");
  YUB_X number(3), none;
  EXPECT_EQ(call(multi, "addItems", nullptr, {&number}), 0);
  EXPECT_EQ(call(multi, "addItems", nullptr, {&none}), 0);
  EXPECT_EQ(call(multi, "addItems", nullptr), 0);
  EXPECT_EQ(multi->memberCount(), 2u);
}

TEST_F(MultiItemsTest, TurnoverFlowsOfStoredMatchedTrades) {
  feed(tick("E00005", ' ', 93000, 0, 10.0f, 100, 2000));  // before the date: dropped
  EXPECT_EQ(totals(), "0 0 0");
  feed(group('E', 20240102, 91500));
  feed(report("E00005", 91500, kBid, 10.0));
  feed(report("E00005", 91500, kAsk, 10.5));
  feed(tick("E00005", ' ', 93000, 0, 10.5f, 100, 2000));   // in
  EXPECT_EQ(totals(), "2000 0 0");
  feed(tick("E00005", 'P', 93001, 0, 10.0f, 100, 500));    // stored, no flow
  feed(tick("E00005", ' ', 93001, 0, 10.0f, 100, 500));    // same second and seq: dropped
  feed(tick("E00099", ' ', 93002, 0, 10.0f, 100, 500));    // not a member
  EXPECT_EQ(totals(), "2000 0 0");
  feed(tick("E00005", 'U', 93003, 0, 9.0f, 10, 90));       // out by the tick rule
  feed(tick("E00011", ' ', 93003, 0, 1.0f, 10, 10));       // no quotes, no close: unknown
  EXPECT_EQ(totals(), "2000 90 10");
  EXPECT_EQ(multi->member("E00005")->barInput().ticks.size(), 2u);

  YUB_X out;
  EXPECT_EQ(call(multi, "getTurnoverInMarket", nullptr), 1);
  EXPECT_EQ(call(multi, "clearTurnoverFlow", nullptr), 1);
  EXPECT_EQ(totals(), "0 0 0");
  YUB_X five(5);
  EXPECT_EQ(call(multi->member("E00005"), "getReport", &out), 1);
  EXPECT_EQ(member(out, "ask"), "10.5");
  EXPECT_EQ(multi->member("E00005")->barInput().ticks.size(), 2u);
  // Minute bars belong to one item: refused, the result untouched.
  out.setInt(-1);
  EXPECT_EQ(call(multi, "getMinutesData", &out, {&five}), 0);
  EXPECT_EQ(text(out), "-1");
  // Members are never handed out: their own "delete" is refused.
  EXPECT_EQ(call(multi->member("E00005"), "delete", nullptr), 0);
}

TEST_F(MultiItemsTest, GroupMessagesReachEveryMember) {
  feed(group('E', 20240102, 91500));
  feed(report("E00011", 93000, kNominal, 80.0));
  feed(group('E', 20240103, 91500));  // a new date resets the members
  YUB_X out;
  ASSERT_EQ(call(multi->member("E00011"), "getReport", &out), 1);
  EXPECT_EQ(member(out, "date"), "20240103");
  EXPECT_EQ(member(out, "nominal"), "0");
}

}  // namespace
