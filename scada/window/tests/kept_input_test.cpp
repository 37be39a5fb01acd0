// The page window's kept input as a plain queue: order, merged moves, the bound and its
// report, delivery that stops when asked and is never nested.
#include <gtest/gtest.h>

#include <string>

#include "platform/debug.h"
#include "scada/window/kept_input.h"

namespace {

using scada::KeptInput;
using InputKind = KeptInput::Kind;

// Kept events named by letters (upper case: other input, lower case: moves), delivered into
// one string, so a row reads as what the user did and what the page saw.
TEST(KeptInput, DeliversInOrderAndMergesOnlyNeighbouringMoves) {
  struct Case {
    const char* kept;
    const char* delivered;
  } cases[] = {
      {"", ""},
      {"ABC", "ABC"},
      {"abc", "c"},          // only the last place of a run of moves matters
      {"aBcdE", "aBdE"},     // a click between moves keeps the move before it
      {"AbcDef", "AcDf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    KeptInput input;
    std::string seen;
    for (const char* p = c.kept; *p != '\0'; ++p) {
      const char letter = *p;
      const InputKind kind = letter >= 'a' && letter <= 'z' ? InputKind::Move : InputKind::Other;
      EXPECT_TRUE(input.keep(kind, [&seen, letter] { seen += letter; }));
    }
    EXPECT_TRUE(input.deliver([] { return true; }));
    EXPECT_EQ(seen, c.delivered);
    EXPECT_TRUE(input.empty());
  }
}

// An event that comes while kept ones run (a script's modal loop lets input in) waits
// behind them; a nested delivery runs nothing out of turn; a delivery that is told to stop
// keeps the rest for the next one.
TEST(KeptInput, AnEventArrivingDuringDeliveryWaitsItsTurn) {
  KeptInput input;
  std::string seen;
  input.keep(InputKind::Other, [&] {
    seen += 'A';
    input.keep(InputKind::Other, [&] { seen += 'C'; });
    EXPECT_FALSE(input.deliver([] { return true; }));  // nested: nothing runs
  });
  input.keep(InputKind::Other, [&] { seen += 'B'; });
  EXPECT_TRUE(input.deliver([] { return true; }));
  EXPECT_EQ(seen, "ABC");

  int allowed = 1;
  for (char letter : std::string("DEF")) input.keep(InputKind::Other, [&seen, letter] { seen += letter; });
  EXPECT_FALSE(input.deliver([&] { return allowed-- > 0; }));
  EXPECT_EQ(seen, "ABCD");
  EXPECT_EQ(input.size(), 2u);
  input.discard();  // the page went: the rest never runs
  EXPECT_TRUE(input.deliver([] { return true; }));
  EXPECT_EQ(seen, "ABCD");
}

// Past the bound an event is refused, never silently: one line when the refusals begin, one
// with their count once the queue has drained; moves still merge into a full queue's last.
TEST(KeptInput, PastTheBoundEventsAreRefusedCountedAndReported) {
  platform::DebugCapture debug;
  KeptInput input;
  int ran = 0;
  for (std::size_t i = 0; i < KeptInput::kLimit - 1; ++i)
    ASSERT_TRUE(input.keep(InputKind::Other, [&] { ++ran; }));
  ASSERT_TRUE(input.keep(InputKind::Move, [&] { ++ran; }));
  EXPECT_TRUE(input.keep(InputKind::Move, [&] { ++ran; }));  // merged: no room needed
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(input.keep(InputKind::Other, [&] { ++ran; }));
  EXPECT_EQ(input.refused(), 5u);
  EXPECT_EQ(input.size(), KeptInput::kLimit);
  const std::string begun = debug.text();
  EXPECT_NE(begun.find("further input is refused"), std::string::npos) << begun;
  EXPECT_EQ(begun.find('\n'), begun.size() - 1) << "one line, however many were refused";
  EXPECT_TRUE(input.deliver([] { return true; }));
  EXPECT_EQ(ran, static_cast<int>(KeptInput::kLimit));
  EXPECT_NE(debug.text().find("5 events were refused"), std::string::npos) << debug.text();
}

}  // namespace
