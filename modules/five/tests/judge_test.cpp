// The board and the judge through their script methods: places, moves, passes, refusals,
// the board text, and the parts a judge hands out.
#include <gtest/gtest.h>

#include <string>

#include "../src/geometry.h"
#include "../src/judge.h"
#include "five_test_support.h"
#include "objmodel/container.h"
#include "platform/debug.h"

namespace {

using five::CJudge;
using five_test::call;
using five_test::intOf;

// Each test gets a fresh judge made with new. TearDown ends it through its own "delete" method and
// expects that call to succeed.
class JudgeTest : public ::testing::Test {
protected:
  // A method of the judge with int arguments; the int result, or -999 (none written),
  // or -1000 when the call was refused.
  int32_t ask(YUB_IEntry* target, const char* name, std::vector<int32_t> ints = {}) {
    // All values are built before any pointer to them is taken, so the pointer list stays valid
    // for the call.
    std::vector<YUB_X> values;
    values.reserve(ints.size());
    for (int32_t i : ints) values.emplace_back(i);
    std::vector<YUB_X*> args;
    for (YUB_X& v : values) args.push_back(&v);
    YUB_X result;
    if (call(target, name, &result, args) != 1) return -1000;
    return intOf(result);
  }
  int32_t judgeAsk(const char* name, std::vector<int32_t> ints = {}) {
    return ask(judge, name, std::move(ints));
  }
  // The object in the result is a part the judge owns, as the first test checks against
  // judge->board(). The pointer therefore outlives the local value.
  YUB_IEntry* part(const char* name) {
    YUB_X held;
    EXPECT_EQ(call(judge, name, &held), 1);
    return held.getObject();
  }

  void TearDown() override { EXPECT_EQ(call(judge, "delete", nullptr), 1); }

  CJudge* judge = new CJudge();
};

// getPlace computes x + 15 * y, for example 7, 7 gives 112 and 14, 14 gives 224. Either coordinate
// outside 0..14 gives -1.
TEST_F(JudgeTest, BoardPlacesAndSize) {
  YUB_IEntry* board = part("getBoard");
  ASSERT_EQ(board, &judge->board());
  struct Case {
    int32_t x, y, place;
  } cases[] = {{15, 0, -1}, {-1, 3, -1}, {3, 15, -1}, {0, 0, 0}, {14, 14, 224}, {7, 7, 112}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(ask(board, "getPlace", {c.x, c.y}), c.place);
  }
  // A single argument, or a container where an int belongs, makes the call refuse. The container
  // is destroyed by hand, then the value is cleared so it no longer names it.
  EXPECT_EQ(ask(board, "getPlace", {1}), -1000);
  YUB_X list, x(1);
  list.setObject(new YUB_Container());
  EXPECT_EQ(call(board, "getPlace", nullptr, {&x, &list}), 0);  // a container is no int
  static_cast<YUB_Container*>(list.getObject())->destroy();
  list.clear();
  EXPECT_EQ(ask(board, "getSize"), 225);
  // getPlaceState answers -1 off the board and 0 for an empty place.
  EXPECT_EQ(ask(board, "getPlaceState", {-1}), -1);
  EXPECT_EQ(ask(board, "getPlaceState", {225}), -1);
  EXPECT_EQ(ask(board, "getPlaceState", {0}), 0);
}

// moveCount is -1 on a fresh judge and 0 after the first stone.
TEST_F(JudgeTest, InputPlacesStonesAndFlipsThePlayer) {
  EXPECT_EQ(judge->moveCount(), -1);  // a new judge accepts input at once
  EXPECT_EQ(judgeAsk("getCurPlayerType"), 1);
  EXPECT_EQ(judgeAsk("input", {1, 112}), 1);
  EXPECT_EQ(judgeAsk("getCurPlayerType"), 2);
  EXPECT_EQ(ask(part("getBoard"), "getPlaceState", {112}), 1);
  EXPECT_EQ(judge->lastMove(), 112);
  EXPECT_EQ(judge->moveCount(), 0);

  // An occupied or off-board place is refused with 0 and one debug message per call. The player to
  // move and the counts stay as they were.
  platform::DebugCapture debug;
  EXPECT_EQ(judgeAsk("input", {2, 112}), 0);
  EXPECT_EQ(judgeAsk("input", {2, 225}), 0);
  EXPECT_EQ(debug.text(),
            "CJudge::input, m_board.input() error. CJudge::input, m_board.input() error. ");
  EXPECT_EQ(judgeAsk("getCurPlayerType"), 2);  // nothing changed
  EXPECT_EQ(judge->moveCount(), 0);

  // Turns are not enforced: player 1 twice.
  EXPECT_EQ(judgeAsk("input", {1, 0}), 1);
  EXPECT_EQ(judgeAsk("input", {1, 1}), 1);
  EXPECT_EQ(judge->record().moves().size(), 3u);
  // input takes exactly two arguments; other counts are refused.
  EXPECT_EQ(judgeAsk("input"), -1000);
  EXPECT_EQ(judgeAsk("input", {1, 2, 3}), -1000);
}

// A place of -1 is a pass. It adds to moveCount and flips the player: 1 becomes 2, and every other
// value, 7 and 0 included, becomes 1. It writes no stone and no record move, and lastMove stays
// -1.
TEST_F(JudgeTest, PassesFlipThePlayerOnly) {
  struct Case {
    int32_t player, next;
  } cases[] = {{1, 2}, {2, 1}, {7, 1}, {0, 1}};
  int32_t count = judge->moveCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    EXPECT_EQ(judgeAsk("input", {c.player, -1}), 1);
    EXPECT_EQ(judgeAsk("getCurPlayerType"), c.next);
    EXPECT_EQ(judge->moveCount(), ++count);
  }
  EXPECT_EQ(judge->lastMove(), -1);
  EXPECT_TRUE(judge->record().moves().empty());
  EXPECT_EQ(five::listStonePlaces(judge->board().grid()).size(), 0u);
}

// isForbidPoint answers 1 for off-board and occupied places and 0 for empty ones. It needs both
// the player and the place.
TEST_F(JudgeTest, ForbiddenPoints) {
  ASSERT_EQ(judgeAsk("input", {1, 40}), 1);
  struct Case {
    int32_t place, forbidden;
  } cases[] = {{225, 1}, {-1, 1}, {40, 1}, {41, 0}, {0, 0}, {224, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    EXPECT_EQ(judgeAsk("isForbidPoint", {1, c.place}), c.forbidden);
  }
  EXPECT_EQ(judgeAsk("isForbidPoint", {41}), -1000);
}

// The board keeps the low byte of any value, so 263 = 256 + 7 stores 7.
TEST_F(JudgeTest, AnyValueIsStoredAndWrittenX) {
  ASSERT_EQ(judgeAsk("input", {7, 0}), 1);
  ASSERT_EQ(judgeAsk("input", {1, 1}), 1);
  ASSERT_EQ(judgeAsk("input", {2, 224}), 1);
  ASSERT_EQ(judgeAsk("input", {263, 2}), 1);  // the low byte: 7
  YUB_IEntry* board = part("getBoard");
  EXPECT_EQ(ask(board, "getPlaceState", {0}), 7);
  EXPECT_EQ(ask(board, "getPlaceState", {2}), 7);
  // The text is the letter of the side to move (here 1, written O) and width and height as three
  // digits each, then one character per cell. Value 1 is written O, any other stone X, and an
  // empty cell '.', giving 7 + 225 = 232 characters.
  YUB_X text;
  ASSERT_EQ(call(board, "toString", &text), 1);
  const std::string expected = "O015015XOX" + std::string(221, '.') + "X";
  EXPECT_EQ(std::string(text.getCStr()), expected);
  EXPECT_EQ(expected.size(), 232u);
}

// The board ("getBoard") and the record ("getQiPu") both refuse "delete" with 0 and remain usable
// afterwards.
TEST_F(JudgeTest, HandedOutPartsRefuseDelete) {
  ASSERT_EQ(judgeAsk("input", {1, 5}), 1);
  EXPECT_EQ(call(part("getBoard"), "delete", nullptr), 0);
  EXPECT_EQ(call(part("getQiPu"), "delete", nullptr), 0);
  EXPECT_EQ(part("getQiPu"), &judge->record());
  // Both still work, and so does the judge.
  EXPECT_EQ(ask(part("getBoard"), "getPlaceState", {5}), 1);
  YUB_X name("Ann");
  EXPECT_EQ(call(part("getQiPu"), "setBlackPlayerName", nullptr, {&name}), 1);
  EXPECT_EQ(judgeAsk("input", {2, 6}), 1);
  EXPECT_EQ(judge->record().moves().size(), 2u);
}

// Extra arguments are refused, names are case-sensitive ("Input"), and a call record with no name
// gets 0 from entry.
TEST_F(JudgeTest, UnknownNamesAndCountsAreRefused) {
  EXPECT_EQ(judgeAsk("getCurPlayerType", {1}), -1000);
  EXPECT_EQ(judgeAsk("newGame", {1}), -1000);
  EXPECT_EQ(judgeAsk("getBoard", {1}), -1000);
  EXPECT_EQ(judgeAsk("Input", {1, 2}), -1000);
  YUB_CallRecord nameless{};
  EXPECT_EQ(judge->entry(&nameless), 0);
}

}  // namespace
