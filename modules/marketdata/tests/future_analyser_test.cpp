// The future analyser made by a receiver: embedded analysers and the period snapshot.
#include "future_analyser.h"
#include "receiver.h"
#include "support.h"

namespace {

using namespace marketdata_test;

class FutureAnalyserTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    receiver = TTFrameDataReceiver::create();
    YUB_X code("EHIFC");
    ASSERT_EQ(call(receiver, "newFutureAnalyser", &face, {&code}), 1);
    future = Analyser::of<FutureAnalyser>(face.getObject());
  }
  void TearDown() override {
    face.clear();  // the last reference: the runtime sends "delete"
    receiver->destroy();
    RuntimeTest::TearDown();
  }
  std::string snapshot() {
    YUB_X out;
    EXPECT_EQ(call(future, "getPeriodAnlySnapshot", &out), 1);
    return text(out);
  }

  TTFrameDataReceiver* receiver = nullptr;
  YUB_X face;
  FutureAnalyser* future = nullptr;
};

TEST_F(FutureAnalyserTest, SnapshotFields) {
  EXPECT_EQ(snapshot(),
            "{date=0 time=0 futureNominal=0 corrNominal=0 turnoverAll=0 turnoverFlowIn=0 "
            "turnoverFlowOut=0 turnoverUnknownDir=0 turnoverFlowDif=0 futureTicksCount=0 "
            "corrTicksCount=0}");
  // 09:15:00 is t = 9 * 1800 + 15 * 30 = 16650.
  receiver->procGroupDateTime('E', 20240102, 16650);
  receiver->procPrvClose("EHIFC", 16650, 21500);
  receiver->procPrvClose("EHSI", 16650, 21400);
  receiver->procBid("E00005", 16650, 10.0f);
  receiver->procAsk("E00005", 16650, 10.5f);
  receiver->procTradeTick("E00005", ' ', 16700, 0, 10.5f, 1, 3e6f, 0, 0, 0);  // in
  receiver->procTradeTick("E00005", ' ', 16701, 0, 10.0f, 1, 5e6f, 0, 0, 0);  // out
  receiver->procTradeTick("E00001", ' ', 16701, 0, 50.0f, 1, 1e6f, 0, 0, 0);  // unknown
  EXPECT_EQ(snapshot(),
            "{date=20240102 time=91500 futureNominal=21500 corrNominal=21400 turnoverAll=9e+06 "
            "turnoverFlowIn=3e+06 turnoverFlowOut=5e+06 turnoverUnknownDir=1e+06 "
            "turnoverFlowDif=-2e+06 futureTicksCount=0 corrTicksCount=0}");

  // Every change of the index's nominal is a tick of the correlated item.
  for (float level : {21450.0f, 21450.0f, 21460.0f, 21440.0f})
    receiver->procNominal("EHSI", 17000, level);
  receiver->procNominal("EHIFC", 17010, 21480);
  receiver->procTradeTick("EHIFC", ' ', 17010, 0, 21480, 1, 1, 0, 0, 0);
  std::string after = snapshot();
  EXPECT_NE(after.find("time=92700 futureNominal=21480 corrNominal=21440"), std::string::npos)
      << after;
  EXPECT_NE(after.find("futureTicksCount=1 corrTicksCount=3}"), std::string::npos) << after;
}

TEST_F(FutureAnalyserTest, EmbeddedAnalysers) {
  YUB_X a, b, ticks, corr, members, size;
  ASSERT_EQ(call(future, "getItemFuture", &a), 1);
  ASSERT_EQ(call(future, "getItemFuture", &b), 1);
  ASSERT_EQ(call(future, "getItemFutureTA", &ticks), 1);
  ASSERT_EQ(call(future, "getItemCorr", &corr), 1);
  ASSERT_EQ(call(future, "getCorrMembersObj", &members), 1);
  EXPECT_EQ(a.getObject(), b.getObject());
  EXPECT_NE(a.getObject(), ticks.getObject());
  EXPECT_EQ(call(future, "getItemFuture", nullptr), 1);

  YUB_X code;
  ASSERT_EQ(call(a.getObject(), "getItemcode", &code), 1);
  EXPECT_EQ(text(code), "'EHIFC'");
  ASSERT_EQ(call(ticks.getObject(), "getItemcode", &code), 1);
  EXPECT_EQ(text(code), "'EHIFC'");
  ASSERT_EQ(call(corr.getObject(), "getItemcode", &code), 1);
  EXPECT_EQ(text(code), "'EHSI'");
  EXPECT_EQ(future->members().memberCount(), 49u);
  EXPECT_NE(future->members().member("E03988"), nullptr);

  // Embedded analysers live exactly as long as their owner.
  for (YUB_X* part : {&a, &ticks, &corr, &members})
    EXPECT_EQ(call(part->getObject(), "delete", nullptr), 0);
  // Scripts may still change them.
  YUB_X other("EHSI2");
  EXPECT_EQ(call(corr.getObject(), "setItemcode", nullptr, {&other}), 1);
}

// An embedded analyser a script was given stays with the value holding it after its
// analyser has gone (its last value let go).
TEST_F(FutureAnalyserTest, AnEmbeddedAnalyserHandedOutOutlivesItsAnalyser) {
  YUB_X part, code;
  ASSERT_EQ(call(future, "getItemFuture", &part), 1);
  face.clear();  // the analyser's last value
  future = nullptr;
  EXPECT_TRUE(receiver->subscribers().empty());  // off the bus
  ASSERT_EQ(call(part.getObject(), "getItemcode", &code), 1);
  EXPECT_EQ(text(code), "'EHIFC'");
  EXPECT_EQ(call(part.getObject(), "delete", nullptr), 0);  // still a part
}

TEST_F(FutureAnalyserTest, OtherCodesAndRefusals) {
  YUB_X code("MHIFC"), number(5), out;
  ASSERT_EQ(call(receiver, "newFutureAnalyser", &out, {&code}), 1);
  FutureAnalyser* other = Analyser::of<FutureAnalyser>(out.getObject());
  EXPECT_EQ(other->members().memberCount(), 0u);
  EXPECT_EQ(other->correlated().itemcode(), "");
  EXPECT_EQ(other->future().itemcode(), "MHIFC");
  out.clear();

  out.setInt(-1);
  EXPECT_EQ(call(receiver, "newFutureAnalyser", &out), 0);
  EXPECT_EQ(call(receiver, "newFutureAnalyser", &out, {&number}), 0);
  EXPECT_EQ(call(receiver, "newFutureAnalyser", &out, {&code, &code}), 0);
  EXPECT_EQ(text(out), "-1");
  EXPECT_EQ(call(receiver, "newFutureAnalyser", nullptr, {&code}), 1);
  EXPECT_EQ(receiver->subscribers().size(), 1u);  // only the one made in SetUp remains
}

}  // namespace

namespace {

// A listed analyser deleted while a second value holds it: it ends (no more answers, off
// the bus) and is freed once, with the last value.
TEST_F(FutureAnalyserTest, DeleteEndsAnAnalyserThatValuesStillHold) {
  YUB_X second;
  second.assign(&face);
  EXPECT_EQ(call(future, "delete", nullptr), 1);
  YUB_X out(7);
  EXPECT_EQ(call(future, "getPeriodAnlySnapshot", &out), 0);
  EXPECT_EQ(call(future, "delete", nullptr), 0);
  EXPECT_EQ(text(out), "7");
  second.clear();
}

}  // namespace
