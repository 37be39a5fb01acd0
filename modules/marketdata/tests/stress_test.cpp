// A publishing thread and a script thread on the same analyser: no deadlock, no race.
#include <thread>

#include "item_analyser.h"
#include "support.h"

namespace {

using namespace marketdata_test;

class StressTest : public RuntimeTest {};

TEST_F(StressTest, PublishingWhileScriptsRead) {
  RVK_IUnit source;
  ItemAnalyser* item = ItemAnalyser::create();
  item->setItemcode("E00005");
  RVK_IUnit::attach(&source, item);
  // The group message sets the date 20240102 that the final report check expects.
  RVK_IUnit::publish(&source, group('E', 20240102, 91500));

  constexpr int kMessages = 100000;
  std::atomic<bool> done{false};
  std::thread publisher([&] {
    for (int i = 0; i < kMessages; ++i) {
      // Minutes advance by 100 every thousand messages and seconds cycle through i % 60: i = 2500
      // gives 93000 + 200 + 40 = 93240.
      const int32_t time = 93000 + (i / 1000) * 100 + i % 60;
      // Every fourth message is a report; the rest are ticks, whose seq is i cut to 16 bits.
      if (i % 4 == 0)
        RVK_IUnit::publish(&source, report("E00005", time, i % 10, 10.0 + i % 7));
      else
        RVK_IUnit::publish(&source, tick("E00005", ' ', time, static_cast<uint16_t>(i),
                                         10.0f + i % 5, 1, 10));
    }
    done = true;
  });
  int reads = 0;
  YUB_X five(5);
  // The reads overlap the publishing, and at least two happen even when the publisher finishes
  // first.
  while (!done || reads < 2) {
    YUB_X report, bars;
    ASSERT_EQ(call(item, "getReport", &report), 1);
    ASSERT_EQ(call(item, "getMinutesData", &bars, {&five}), 1);
    ++reads;
  }
  publisher.join();
  EXPECT_GE(reads, 2);
  YUB_X report;
  ASSERT_EQ(call(item, "getReport", &report), 1);
  EXPECT_EQ(member(report, "date"), "20240102");
  report.clear();
  item->destroy();
}

}  // namespace
