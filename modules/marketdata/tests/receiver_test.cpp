// The frame data receiver: callbacks turned into messages, its commands, and a snapshot
// taken while the replay thread publishes.
#include <thread>

#include "future_analyser.h"
#include "item_analyser.h"
#include "multi_items_analyser.h"
#include "receiver.h"
#include "support.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace marketdata_test;

// t counts two-second units since midnight. 17100 gives 34200 s, which is 93000. Nothing wraps
// past midnight: 65535 gives 131070 s, which is 36 h 24 min 30 s, or 362430.
TEST(ReceiverTime, TwoSecondUnitsToHHMMSS) {
  const struct {
    uint16_t t;
    int32_t hhmmss;
  } cases[] = {{0, 0}, {1, 2}, {29, 58}, {30, 100}, {1800, 10000}, {17100, 93000},
               {43199, 235958}, {43200, 240000}, {65535, 362430}};
  for (const auto& c : cases) EXPECT_EQ(toHHMMSS(c.t), c.hhmmss) << c.t;
}

class ReceiverTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Each test gets a fresh receiver, which TearDown destroys after everything the test made.
    receiver = TTFrameDataReceiver::create();
  }
  void TearDown() override {
    receiver->destroy();
    RuntimeTest::TearDown();
  }
  ItemAnalyser* newItem(const char* code, YUB_X& face) {
    YUB_X argument(code);
    EXPECT_EQ(call(receiver, "newItem", &face, {&argument}), 1);
    // The script object in face is turned back into the ItemAnalyser behind it.
    return Analyser::of<ItemAnalyser>(face.getObject());
  }

  TTFrameDataReceiver* receiver = nullptr;
};

TEST_F(ReceiverTest, CallbacksBecomeReports) {
  YUB_X face;
  newItem("E00005", face);
  // 16650 units is 33300 s, so the report shows time=91500.
  receiver->procGroupDateTime('E', 20240102, 16650);
  // 17100 units makes lastTime 93000.
  receiver->procShares("E00005", 17100, 1500.0);
  YUB_X out;
  ASSERT_EQ(call(face.getObject(), "getReport", &out), 1);
  EXPECT_EQ(member(out, "shares"), "1500");
  EXPECT_EQ(member(out, "prvOI"), "0");
  EXPECT_EQ(member(out, "lastTime"), "93000");
  receiver->procPrvOI("E00005", 17101, 2500.0f);
  receiver->procOpen("E00005", 17101, 1.0f);
  receiver->procHigh("E00005", 17101, 2.0f);
  receiver->procLow("E00005", 17101, 0.5f);
  receiver->procNominal("E00005", 17101, 1.5f);
  receiver->procBid("E00005", 17101, 1.25f);
  receiver->procAsk("E00005", 17101, 1.75f);
  receiver->procPrvClose("E00005", 17101, 1.1f);
  // The turnover at 17102 sets lastTime to 93004. The later Other callbacks and the trade tick at
  // 17104 leave it there, as the expected report shows.
  receiver->procTurnover("E00005", 17102, 1e9);
  receiver->procOtherA("E00005", 17103, 1);
  receiver->procOtherD("E00005", 17103, 1, 2);
  receiver->procOtherE("E00005", 17103);
  receiver->procTradeTick("E00005", 'U', 17104, 7, 1.5f, 100, 150, 1, 2, 3);
  ASSERT_EQ(call(face.getObject(), "getReport", &out), 1);
  EXPECT_EQ(text(out),
            "{date=20240102 time=91500 lastTime=93004 prvClose=1.1 open=1 high=2 low=0.5 "
            "nominal=1.5 bid=1.25 ask=1.75 shares=1500 turnover=1e+09 prvOI=2500}");
  ItemAnalyser* item = Analyser::of<ItemAnalyser>(face.getObject());
  Hold hold(item->lock());
  ASSERT_EQ(item->stateLocked().ticks.size(), 1u);
  const TickRecord& t = item->stateLocked().ticks[0];
  // 17104 units is 34208 s, or 93008.
  EXPECT_EQ(t.time, 93008);
  EXPECT_EQ(t.seq, 7);
  EXPECT_EQ(t.type, 'U');
  // The three extra fields 1, 2 and 3 are stored unchanged, so they add up to 6.
  EXPECT_EQ(t.extraByte + t.extraWord1 + t.extraWord2, 6);
}

TEST_F(ReceiverTest, FactoryCommands) {
  YUB_X number(7), code("E00011"), out, none;
  out.setInt(-1);
  // Two arguments or a null argument are refused, and out keeps -1.
  EXPECT_EQ(call(receiver, "newItem", &out, {&code, &code}), 0);
  EXPECT_EQ(call(receiver, "newItem", &out, {nullptr}), 0);
  EXPECT_EQ(call(receiver, "newItemTicksAnalyser", &out, {&code, &code}), 0);
  EXPECT_EQ(text(out), "-1");
  // Without a result the command answers 1 but makes and subscribes nothing.
  EXPECT_EQ(call(receiver, "newItem", nullptr), 1);  // handled, nothing made
  EXPECT_TRUE(receiver->subscribers().empty());

  // A non-string code gives an analyser with the empty code, and a non-list argument gives a
  // multi-items analyser with no members.
  struct Case {
    const char* command;
    std::vector<YUB_X*> args;
    const char* expected;  // what the made analyser shows
  } cases[] = {
      {"newItem", {}, "code ''"},
      {"newItem", {&number}, "code ''"},
      {"newItem", {&code}, "code 'E00011'"},
      {"newItemTicksAnalyser", {}, "code ''"},
      {"newItemTicksAnalyser", {&code}, "code 'E00011'"},
      {"newMultiItems", {}, "members 0"},
      {"newMultiItems", {&number}, "members 0"},
      {"newMultiItemsHSIMembers", {&number}, "members 49"},
  };
  std::size_t attached = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    YUB_X face;
    YUB_CallRecord r{c.command, &face, static_cast<uint16_t>(c.args.size()), {}};
    for (std::size_t i = 0; i < c.args.size(); ++i) r.argv[i] = c.args[i];
    ASSERT_EQ(receiver->entry(&r), 1);
    // Each made analyser is subscribed to the receiver; clearing face deletes it and unsubscribes
    // it, so the count returns to zero before the next case.
    EXPECT_EQ(receiver->subscribers().size(), ++attached);
    std::string shown;
    if (std::string(c.command).starts_with("newMultiItems")) {
      auto* multi = Analyser::of<MultiItemsAnalyser>(face.getObject());
      shown = "members " + std::to_string(multi->memberCount());
    } else {
      YUB_X got;
      call(face.getObject(), "getItemcode", &got);
      shown = "code " + text(got);
    }
    EXPECT_EQ(shown, c.expected);
    face.clear();  // deleted, and so unlinked
    --attached;
  }
  YUB_X list = listOf({YUB_X("E00005"), YUB_X("E00011")}), face;
  ASSERT_EQ(call(receiver, "newMultiItems", &face, {&list}), 1);
  EXPECT_EQ(Analyser::of<MultiItemsAnalyser>(face.getObject())->memberCount(), 2u);
  EXPECT_EQ(call(receiver, "unknown", &out), 0);
  EXPECT_EQ(call(receiver, "delete", nullptr, {&number}), 0);
}

TEST_F(ReceiverTest, PlayWithoutInitStillPlays) {
  // Play answers 1 with or without arguments, and each call is counted, even with nothing
  // configured to play.
  EXPECT_EQ(call(receiver, "play", nullptr, {}), 1);
  YUB_X any(1);
  EXPECT_EQ(call(receiver, "play", nullptr, {&any}), 1);
  EXPECT_EQ(receiver->wrapper().playCalls(), 2);
  EXPECT_FALSE(receiver->wrapper().playing());  // nothing configured
  EXPECT_EQ(call(receiver, "stop", nullptr), 1);
  EXPECT_EQ(receiver->wrapper().stopCalls(), 1);
  YUB_X number(3);
  // init needs one string path; these refusals never reach the wrapper, so loadCalls stays 0.
  EXPECT_EQ(call(receiver, "init", nullptr, {&number}), 0);
  EXPECT_EQ(call(receiver, "init", nullptr), 0);
  EXPECT_EQ(receiver->wrapper().loadCalls(), 0);
}

TEST_F(ReceiverTest, SnapshotsWhileTheReplayPublishes) {
  yubtest::TempFolder folder;
  // The group record gives 9:15:00. The records then run one unit apart from 16700, with a nominal
  // for EHSI and a trade for E00005 in each unit.
  std::string records = "G\tE\t20240102\t16650\nR\tprvClose\tEHSI\t16650\t21000\n";
  for (int i = 0; i < 4000; ++i) {
    const std::string t = std::to_string(16700 + i);
    records += "R\tnominal\tEHSI\t" + t + "\t" + std::to_string(21000 + i % 50) + "\n";
    records += "T\tE00005\t_\t" + t + "\t0\t10.5\t100\t1050\t0\t0\t0\n";
  }
  folder.write("day.txt", records);
  // Loop=1 keeps the replay thread publishing until stop, so every snapshot below is taken while
  // it runs.
  folder.write("replay.ini", "[Replay]\nFile=day.txt\nSpeed=0\nLoop=1\n");
  YUB_X path(folder.sys("replay.ini")), code("EHIFC"), face;
  ASSERT_EQ(call(receiver, "init", nullptr, {&path}), 1);
  ASSERT_EQ(call(receiver, "newFutureAnalyser", &face, {&code}), 1);
  ASSERT_EQ(call(receiver, "play", nullptr), 1);
  ASSERT_TRUE(receiver->wrapper().playing());
  EXPECT_EQ(receiver->wrapper().lastIniPath(), folder.sys("replay.ini"));
  for (int i = 0; i < 200; ++i) {
    YUB_X out;
    // Each snapshot must be answered while the replay thread keeps delivering records.
    ASSERT_EQ(call(face.getObject(), "getPeriodAnlySnapshot", &out), 1);
  }
  ASSERT_EQ(call(receiver, "stop", nullptr), 1);
  EXPECT_FALSE(receiver->wrapper().playing());
  // The analyser is released before TearDown destroys the receiver.
  face.clear();
}

}  // namespace
