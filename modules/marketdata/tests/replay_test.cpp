// The replay library: record lines reaching their operations, configuration, and a Stop
// that returns only after the replay thread has ended.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/debug.h"
#include "record_line.h"
#include "wrapper.h"
#include "yubtest/temp_folder.h"
#include <gtest/gtest.h>

namespace {

// Writes each call as one text line.
class Recorder final : public IProcPkgs {
public:
  std::string calls() {
    // The replay thread writes through put, so the log and the count are read only under the same
    // mutex.
    std::lock_guard<std::mutex> hold(m_);
    return log_;
  }
  int count() {
    std::lock_guard<std::mutex> hold(m_);
    return count_;
  }
  // Waits until at least n calls have arrived; false when they have not within a minute.
  bool waitFor(int n) {
    std::unique_lock<std::mutex> hold(m_);
    // The predicate covers calls that arrived before the wait began and also spurious wakeups.
    return arrived_.wait_for(hold, std::chrono::minutes(1), [&] { return count_ >= n; });
  }

  void procOpen(const char* c, uint16_t t, float v) override { put("open", c, t, v); }
  void procNominal(const char* c, uint16_t t, float v) override { put("nominal", c, t, v); }
  void procBid(const char* c, uint16_t t, float v) override { put("bid", c, t, v); }
  void procAsk(const char* c, uint16_t t, float v) override { put("ask", c, t, v); }
  void procPrvClose(const char* c, uint16_t t, float v) override { put("prvClose", c, t, v); }
  void procLow(const char* c, uint16_t t, float v) override { put("low", c, t, v); }
  void procHigh(const char* c, uint16_t t, float v) override { put("high", c, t, v); }
  void procPrvOI(const char* c, uint16_t t, float v) override { put("prvOI", c, t, v); }
  void procShares(const char* c, uint16_t t, double v) override { put("shares", c, t, v); }
  void procTurnover(const char* c, uint16_t t, double v) override { put("turnover", c, t, v); }
  void procOtherA(const char* c, uint16_t t, int32_t v) override { put("A", c, t, v); }
  void procOtherB(const char* c, uint16_t t, int32_t v) override { put("B", c, t, v); }
  void procOtherC(const char* c, uint16_t t, int32_t v) override { put("C", c, t, v); }
  void procOtherD(const char* c, uint16_t t, int32_t a, int32_t b) override {
    // The second value is appended as text after the first, giving for example "D E1 5 4 6".
    put("D", c, t, a, std::to_string(b));
  }
  // E and F carry no value, so 0 is logged in its place.
  void procOtherE(const char* c, uint16_t t) override { put("E", c, t, 0); }
  void procOtherF(const char* c, uint16_t t) override { put("F", c, t, 0); }
  void procTradeTick(const char* c, char type, uint16_t t, uint16_t seq, float price, float shares,
                     float turnover, uint8_t b, uint16_t w1, uint16_t w2) override {
    char buf[128];
    // The trade fields go into the trailing text and the value slot is 0; '_' in a record arrives
    // as type ' '.
    std::snprintf(buf, sizeof buf, "[%c] %u %g %g %g %u %u %u", type, seq, price, shares, turnover,
                  b, w1, w2);
    put("tick", c, t, 0, buf);
  }
  void procGroupDateTime(char group, int32_t date, uint16_t t) override {
    // The group letter takes the place of the code and the date that of the value; %g keeps six
    // significant digits, so 20240102 logs as 2.02401e+07.
    put("group", std::string(1, group).c_str(), t, date);
  }

private:
  void put(const char* op, const char* code, uint16_t t, double value,
           const std::string& more = "") {
    char buf[64];
    // The value is formatted before the lock is taken, so the lock is held only for the append and
    // the notify.
    std::snprintf(buf, sizeof buf, "%g", value);
    std::lock_guard<std::mutex> hold(m_);
    log_ += std::string(op) + " " + code + " " + std::to_string(t) + " " + buf +
            (more.empty() ? "" : " " + more) + "\n";
    ++count_;
    // notify_all wakes any waitFor whose threshold the new count may have reached.
    arrived_.notify_all();
  }
  std::mutex m_;
  std::condition_variable arrived_;
  std::string log_;
  int count_ = 0;
};

TEST(ReplayRecords, EachKindReachesItsOperation) {
  const struct {
    const char* line;
    // The malformed lines include an unknown field name, t above 65535, a number with trailing
    // text, a two-character type, a byte of 256, an unknown O kind and an O line missing its
    // value.
    const char* call;  // "" for a malformed line
  } cases[] = {
      {"X\ta", ""},
      {"G\tE\t20240102", ""},
      {"R\tvolume\tE1\t1\t2", ""},
      {"R\tbid\tE1\t70000\t2", ""},  // t beyond 16 bits
      {"R\tbid\tE1\t1\t2x", ""},
      {"T\tE1\t__\t1\t0\t1\t1\t1\t0\t0\t0", ""},
      {"T\tE1\t_\t1\t0\t1\t1\t1\t256\t0\t0", ""},
      {"O\tG\tE1\t1", ""},
      {"O\tA\tE1\t1", ""},
      {"G\tE\t20240102\t16650", "group E 16650 2.02401e+07"},
      {"G\t\t1\t2", "group  2 1"},
      {"R\tnominal\tE00005\t17100\t10.5", "nominal E00005 17100 10.5"},
      {"R\tbid\tE00005\t1\t10", "bid E00005 1 10"},
      {"R\task\tE00005\t1\t11", "ask E00005 1 11"},
      {"R\topen\tE00005\t1\t9", "open E00005 1 9"},
      {"R\thigh\tE00005\t1\t12", "high E00005 1 12"},
      {"R\tlow\tE00005\t1\t8", "low E00005 1 8"},
      {"R\tprvClose\tE00005\t1\t9.5", "prvClose E00005 1 9.5"},
      {"R\tprvOI\tE00005\t1\t300", "prvOI E00005 1 300"},
      {"R\tshares\tE00005\t1\t1500", "shares E00005 1 1500"},
      {"R\tturnover\tE00005\t1\t1e9", "turnover E00005 1 1e+09"},
      {"T\tE00005\t_\t17100\t3\t10.5\t100\t1050\t1\t2\t3",
       "tick E00005 17100 0 [ ] 3 10.5 100 1050 1 2 3"},
      {"T\tE00005\tP\t65535\t65535\t1\t2\t3\t255\t65535\t0",
       "tick E00005 65535 0 [P] 65535 1 2 3 255 65535 0"},
      {"O\tA\tE1\t5\t-1", "A E1 5 -1"},
      {"O\tB\tE1\t5\t2", "B E1 5 2"},
      {"O\tC\tE1\t5\t3", "C E1 5 3"},
      {"O\tD\tE1\t5\t4\t6", "D E1 5 4 6"},
      {"O\tE\tE1\t5", "E E1 5 0"},
      {"O\tF\tE1\t5", "F E1 5 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::optional<replay::RecordLine> record = replay::parseRecordLine(c.line);
    // An empty expected call marks a line that must fail to parse.
    ASSERT_EQ(record.has_value(), *c.call != '\0');
    if (!record) continue;
    Recorder recorder;
    replay::deliver(*record, recorder);
    EXPECT_EQ(recorder.calls(), std::string(c.call) + "\n");
  }
  // Empty lines and lines starting with '#' are skipped before parsing.
  EXPECT_TRUE(replay::isSkipped(""));
  EXPECT_TRUE(replay::isSkipped("# comment"));
  EXPECT_FALSE(replay::isSkipped("G"));
}

class ReplayTest : public ::testing::Test {
protected:
  // Writes the ini and the record file and loads the ini.
  int configure(const std::string& settings, const std::string& records) {
    folder.write("data/day.txt", records);
    folder.write("cfg/replay.ini", "; replay\n[Replay]\nFile=../data/day.txt\n" + settings);
    // The receiver of the calls is set before loading; the load's answer is returned for the test
    // to check.
    wrapper.Set_pIProcPkgs(&recorder);
    return wrapper.LoadINI(folder.sys("cfg/replay.ini").c_str());
  }

  yubtest::TempFolder folder;
  Recorder recorder;
  DataRec_ThirdParty_Wrapper wrapper;
};

TEST_F(ReplayTest, PlaysTheWholeFileOnce) {
  platform::DebugCapture debug;
  // The lines end in CRLF. The comment and the blank line are skipped, and "broken line" is the
  // file's fourth line, which is reported to the debug output. With Speed=0 and DrainOnStop, both
  // records have arrived once Stop returns.
  ASSERT_EQ(configure("Speed=0\nDrainOnStop=1\n",
                      "# a day\r\n\r\nG\tE\t20240102\t16650\r\nbroken line\r\n"
                      "R\tnominal\tE00005\t17100\t10.5\r\n"),
            1);
  ASSERT_EQ(wrapper.Play(), 1);
  wrapper.Stop();
  EXPECT_FALSE(wrapper.playing());
  EXPECT_EQ(recorder.calls(), "group E 16650 2.02401e+07\nnominal E00005 17100 10.5\n");
  EXPECT_NE(debug.text().find("line 4 skipped: malformed\n"), std::string::npos) << debug.text();
  // A second Stop with nothing playing still answers 1.
  EXPECT_EQ(wrapper.Stop(), 1);  // idempotent
}

TEST_F(ReplayTest, UnconfiguredPlayDoesNothing) {
  // Play needs both a loaded configuration and a receiver of the calls.
  EXPECT_EQ(wrapper.Play(), 0);  // no configuration, no IProcPkgs
  EXPECT_EQ(wrapper.LoadINI(folder.sys("missing.ini").c_str()), 0);
  folder.write("empty.ini", "[Other]\nFile=x\n");
  wrapper.Set_pIProcPkgs(&recorder);
  // An ini without a [Replay] section is refused.
  EXPECT_EQ(wrapper.LoadINI(folder.sys("empty.ini").c_str()), 0);
  EXPECT_EQ(wrapper.Play(), 0);
  // Failed calls are counted too, and lastIniPath records the last path tried even when the load
  // fails.
  EXPECT_EQ(wrapper.playCalls(), 2);
  EXPECT_EQ(wrapper.loadCalls(), 2);
  EXPECT_EQ(wrapper.lastIniPath(), folder.sys("empty.ini"));
}

// The wait before a record: its time's distance from the previous one (2 s a unit), sped up.
TEST(ReplayPause, FollowsTheRecordsTimesAndTheSpeed) {
  // ms is (t - previous) × 2000 / speed, in whole milliseconds. 1800 units at 7200 gives 3600000 /
  // 7200 = 500. One unit at 3600 gives 2000 / 3600, which truncates to 0. Speed 0 means no pause,
  // a negative speed counts as 1, and a t at or before previous gives 0.
  struct Case {
    int32_t speed;
    uint16_t previous, t;
    int64_t ms;
  } cases[] = {
      {0, 16650, 18450, 0},           // as fast as possible
      {1, 16650, 16650, 0},           // the same time: at once
      {1, 18450, 16650, 0},           // an earlier time: at once
      {1, 16650, 16651, 2000},        // real time
      {-3, 16650, 16651, 2000},       // a negative speed is real time
      {7200, 16650, 18450, 500},      // an hour at 7200 times
      {3600, 16650, 16651, 0},        // below a millisecond
      {1, 0, 65535, 131070000},       // the whole range of t
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " " << c.previous << " -> " << c.t);
    EXPECT_EQ(replay::pauseBefore(c.speed, c.previous, c.t).count(), c.ms);
  }
}

// The 1800-unit gap means an hour of waiting at Speed=1. Stop has to cut that wait short and
// return only after the thread has ended.
TEST_F(ReplayTest, StopMidReplayReturnsAfterTheThreadEnded) {
  // Real time: the second record is due an hour after the first.
  ASSERT_EQ(configure("Speed=1\n", "G\tE\t20240102\t16650\nG\tE\t20240102\t18450\n"), 1);
  ASSERT_EQ(wrapper.Play(), 1);
  ASSERT_TRUE(recorder.waitFor(1));
  EXPECT_TRUE(wrapper.playing());
  // A second Play while one is running answers 1 without starting another thread.
  EXPECT_EQ(wrapper.Play(), 1);  // already playing: nothing more
  EXPECT_EQ(wrapper.Stop(), 1);
  EXPECT_FALSE(wrapper.playing());
  // Without DrainOnStop, the record still pending is dropped.
  EXPECT_EQ(recorder.count(), 1);
}

TEST_F(ReplayTest, DrainOnStopDeliversTheRestAtOnce) {
  // Same gaps as above, but DrainOnStop makes Stop deliver the two pending records at once,
  // without their hour-long waits.
  ASSERT_EQ(configure("Speed=1\nDrainOnStop=1\n",
                      "G\tE\t20240102\t16650\nG\tE\t20240102\t18450\nG\tE\t20240102\t20250\n"),
            1);
  ASSERT_EQ(wrapper.Play(), 1);
  ASSERT_TRUE(recorder.waitFor(1));
  wrapper.Stop();
  EXPECT_EQ(recorder.count(), 3);
}

TEST_F(ReplayTest, LoopRepeatsUntilStopped) {
  // A one-record file replayed with Loop=1 and Speed=0 repeats that record, so three or more calls
  // prove at least two passes over the file.
  ASSERT_EQ(configure("Speed=0\nLoop=1\n", "G\tE\t20240102\t16650\n"), 1);
  ASSERT_EQ(wrapper.Play(), 1);
  ASSERT_TRUE(recorder.waitFor(3));
  wrapper.Stop();
  const int stopped = recorder.count();
  EXPECT_FALSE(wrapper.playing());
  // Once Stop has returned, no further call arrives.
  EXPECT_EQ(recorder.count(), stopped);
}

}  // namespace
