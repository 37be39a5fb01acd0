// The game record and the position history a judge keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../src/geometry.h"
#include "../src/judge.h"
#include "five_test_support.h"

namespace {

using five::CJudge;
using five_test::call;

// Gives the judge's answer to "input", or 0 when the call itself was refused.
uint8_t input(CJudge& judge, int32_t player, int32_t place) {
  YUB_X a(player), b(place), result;
  return call(&judge, "input", &result, {&a, &b}) == 1 ? static_cast<uint8_t>(five_test::intOf(result)) : 0;
}

// Names are stored cut to 49 bytes. The cut is by bytes: 48 'c' and a two-byte character make 50
// bytes, so only the lead byte of that character survives.
TEST(RecordTest, PlayerNamesAreCutAt49Bytes) {
  CJudge judge;
  struct Case {
    const char* method;
    std::string name;
    std::string stored;
  } cases[] = {
      {"setBlackPlayerName", std::string(49, 'a'), std::string(49, 'a')},
      {"setWhitePlayerName", std::string(60, 'b'), std::string(49, 'b')},
      {"setWhitePlayerName", "", ""},
      // A double-byte character across the cut keeps its lead byte only.
      {"setBlackPlayerName", std::string(48, 'c') + "\xC6\xE5", std::string(48, 'c') + "\xC6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    YUB_X name(c.name);
    ASSERT_EQ(call(&judge.record(), c.method, nullptr, {&name}), 1);
    const auto& header = judge.record().header();
    const char* field = std::strcmp(c.method, "setBlackPlayerName") == 0
                            ? header.blackPlayerName
                            : header.whitePlayerName;
    EXPECT_EQ(std::string(field), c.stored);
  }
  // A non-string, two arguments, or a null argument are refused.
  YUB_X number(5), a("a");
  EXPECT_EQ(call(&judge.record(), "setBlackPlayerName", nullptr, {&number}), 0);
  EXPECT_EQ(call(&judge.record(), "setBlackPlayerName", nullptr, {&a, &a}), 0);
  EXPECT_EQ(call(&judge.record(), "setBlackPlayerName", nullptr, {nullptr}), 0);
}

// After "newGame", moveCount is 0 (a fresh judge starts at -1). The history is one snapshot with
// no stones, player 1 is to move, and the names are cleared.
TEST(RecordTest, NewGameClearsNamesMovesAndHistory) {
  CJudge judge;
  ASSERT_EQ(input(judge, 1, 50), 1);
  YUB_X name("Bo");
  ASSERT_EQ(call(&judge.record(), "setWhitePlayerName", nullptr, {&name}), 1);
  ASSERT_EQ(call(&judge, "newGame", nullptr), 1);
  EXPECT_EQ(std::string(judge.record().header().whitePlayerName), "");
  EXPECT_TRUE(judge.record().moves().empty());
  EXPECT_EQ(judge.moveCount(), 0);
  ASSERT_EQ(judge.history().size(), 1u);
  EXPECT_EQ(judge.history()[0].stones1 + judge.history()[0].stones2, 0);
  EXPECT_TRUE(judge.history()[0].places.empty());
  EXPECT_EQ(judge.lastMove(), -1);
  EXPECT_EQ(judge.playerToMove(), 1);
  EXPECT_EQ(five::listStonePlaces(judge.board().grid()).size(), 0u);
}

// Every input adds a snapshot, a pass included. newGame plus four inputs gives 5 snapshots, while
// only the three stones become record moves.
TEST(RecordTest, MovesAndSnapshots) {
  CJudge judge;
  ASSERT_EQ(call(&judge, "newGame", nullptr), 1);
  ASSERT_EQ(input(judge, 1, 10), 1);
  ASSERT_EQ(input(judge, 2, 7), 1);
  ASSERT_EQ(input(judge, 1, -1), 1);  // a pass: a snapshot, no move
  ASSERT_EQ(input(judge, 1, 3), 1);
  const auto& moves = judge.record().moves();
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[1].kind, 1);
  EXPECT_EQ(moves[1].player, 2);
  EXPECT_EQ(moves[1].place, 7);
  EXPECT_TRUE(moves[1].listA.empty() && moves[1].listB.empty() && moves[1].note.isEmpty());
  ASSERT_EQ(judge.history().size(), 5u);
  EXPECT_EQ(judge.moveCount(), 4);

  // After the pass by player 1, player 2 is to move and lastMove still names the last stone, 7.
  const five::PositionSnapshot& pass = judge.history()[3];
  EXPECT_EQ(pass.playerToMove, 2);
  EXPECT_EQ(pass.lastMove, 7);
  // The last snapshot holds two stones of 1 and one of 2. Its places list those of stone 1 (3,
  // 10), then those of stone 2 (7).
  const five::PositionSnapshot& last = judge.history()[4];
  EXPECT_EQ(last.stones1, 2);
  EXPECT_EQ(last.stones2, 1);
  EXPECT_EQ(last.places, (std::vector<int32_t>{3, 10, 7}));
  EXPECT_EQ(last.width, 15);
  EXPECT_EQ(last.height, 15);
  EXPECT_EQ(last.owner, &judge);
  EXPECT_EQ(last.lastMove, 3);
  EXPECT_EQ(last.playerToMove, 2);
}

// newGame's snapshot plus three inputs gives 4 snapshots; the pass adds no move.
TEST(RecordTest, TwoStonesAndAPassAfterNewGame) {
  CJudge judge;
  ASSERT_EQ(call(&judge, "newGame", nullptr), 1);
  ASSERT_EQ(input(judge, 1, 112), 1);
  ASSERT_EQ(input(judge, 2, 113), 1);
  ASSERT_EQ(input(judge, 1, -1), 1);
  EXPECT_EQ(judge.record().moves().size(), 2u);
  EXPECT_EQ(judge.history().size(), 4u);
}

}  // namespace
