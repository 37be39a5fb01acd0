// The computer player with the real runtime: the move order (own five, other five, own
// open four, other open four, search, random), masters that name no judge, and its
// methods' argument checks.
#include <gtest/gtest.h>

#include <string>

#include "../src/computer_player.h"
#include "../src/judge.h"
#include "../src/live_objects.h"
#include "five_test_support.h"
#include "objmodel/stubs.h"
#include "objmodel/container.h"
#include "platform/crtrand.h"
#include "platform/debug.h"

namespace {

using five::CComputerPlayer;
using five::CJudge;
using five_test::call;
using five_test::intOf;

// A master object: answers "getJudge" with a copy of `judge` while `answers` is set.
class Master final : public YUB_IEntry {
public:
  // Answers only "getJudge" with no arguments, and only while answers is set. A null result is
  // allowed and gets nothing.
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (!answers || r->name == nullptr || std::string(r->name) != "getJudge" || r->argc != 0) return 0;
    if (r->result) r->result->assign(&judge);
    return 1;
  }
  YUB_X judge;
  bool answers = true;
};

// The debug text the player writes whenever its master gives it no board.
const char kBoardError[] = "Error: CComputerPlayer::queryGo(), error board";

class PlayerTest : public five_test::RealRuntime {
protected:
  // The base SetUp runs first, so the runtime is loaded before any value takes an object.
  void SetUp() override {
    RealRuntime::SetUp();
    master.judge.setObject(judge);
    masterValue.setObject(&master);
  }
  // The player goes first, then the master's values, then the judge, and the runtime is unloaded
  // last.
  void TearDown() override {
    EXPECT_EQ(call(player, "delete", nullptr), 1);
    release(master.judge);
    release(masterValue);
    EXPECT_EQ(call(judge, "delete", nullptr), 1);
    RealRuntime::TearDown();
  }

  // Gives the judge's answer to "input", or 0 when the call itself was refused.
  uint8_t input(int32_t stone, int32_t place) {
    YUB_X a(stone), b(place), result;
    return call(judge, "input", &result, {&a, &b}) == 1 ? static_cast<uint8_t>(intOf(result)) : 0;
  }
  uint8_t startGame(int32_t type) {
    YUB_X typeValue(type);
    return call(player, "newGame", nullptr, {&typeValue, &masterValue});
  }
  int32_t queryGo() {
    YUB_X result;
    EXPECT_EQ(call(player, "queryGo", &result), 1);
    return intOf(result);
  }

  CJudge* judge = new CJudge();
  CComputerPlayer* player = new CComputerPlayer();
  Master master;
  YUB_X masterValue;
};

// In each case, the own type and the stones on the board decide the expected answer. With four of
// its own and four of the other side, the player completes its own five at 107. Against a lone
// four it blocks at 107, and against an open three it takes 109. It answers a centre stone at 96,
// the up-left diagonal neighbour, and with type 0 it blocks the four of stone 1. It makes its own
// open four at 64 before blocking the other's open three.
TEST_F(PlayerTest, MoveChoice) {
  struct Stones {
    int32_t stone;
    std::vector<int32_t> places;
  };
  struct Case {
    const char* what;
    std::vector<Stones> stones;
    int32_t own;
    int32_t answer;
  } cases[] = {
      {"empty board: the centre", {}, 1, 112},
      {"open three of the other side", {{2, {106, 107, 108}}}, 1, 109},
      {"own five first", {{1, {108, 109, 110, 111}}, {2, {138, 139, 140, 141}}}, 1, 107},
      {"block the other five", {{2, {108, 109, 110, 111}}, {1, {127, 128}}}, 1, 107},
      {"answer a centre stone 1", {{1, {112}}}, 2, 96},
      {"answer a centre stone 2", {{2, {112}}}, 1, 96},
      {"before newGame: type 0 blocks stone 1", {{1, {108, 109, 110, 111}}}, 0, 107},
      {"own open four before the other's", {{1, {61, 62, 63}}, {2, {106, 107, 108}}}, 1, 64},
  };
  platform::DebugCapture debug;  // "newGame" writes to the debugger output
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The judge's "newGame" clears the board for each case; the player is started again after the
    // stones are in.
    ASSERT_EQ(call(judge, "newGame", nullptr), 1);
    for (const Stones& s : c.stones)
      for (int32_t place : s.places) ASSERT_EQ(input(s.stone, place), 1);
    ASSERT_EQ(startGame(c.own), 1);
    EXPECT_EQ(queryGo(), c.answer);
  }
}

// A master that is an int or text is refused by "newGame", as is a missing master. Nothing is
// written to the debugger and the type stays 2.
TEST_F(PlayerTest, NewGameTakesTypeAndMaster) {
  platform::DebugCapture debug;
  EXPECT_EQ(startGame(2), 1);
  EXPECT_EQ(debug.text(), "CComputerPlayer::newGame()");
  EXPECT_EQ(player->playerType(), 2);
  EXPECT_EQ(player->master().getObject(), &master);

  debug.clear();
  YUB_X type(1), number(3), text("master");
  EXPECT_EQ(call(player, "newGame", nullptr, {&type, &number}), 0);
  EXPECT_EQ(call(player, "newGame", nullptr, {&type, &text}), 0);
  EXPECT_EQ(call(player, "newGame", nullptr, {&type}), 0);
  EXPECT_EQ(debug.text(), "");
  EXPECT_EQ(player->playerType(), 2);  // unchanged

  // notifyInput needs two arguments, and queryGo takes none.
  EXPECT_EQ(call(player, "notifyInput", nullptr, {&type, &number}), 1);
  EXPECT_EQ(call(player, "notifyInput", nullptr, {&type}), 0);
  EXPECT_EQ(call(player, "queryGo", nullptr, {&type}), 0);
  // setMaster accepts any value. Given a reference, it stores a copy of the value referenced (1),
  // not the reference.
  EXPECT_EQ(call(player, "setMaster", nullptr, {&number}), 1);
  EXPECT_EQ(intOf(player->master()), 3);
  YUB_X reference;
  reference.setRef(&type);
  EXPECT_EQ(call(player, "setMaster", nullptr, {&reference}), 1);
  EXPECT_EQ(intOf(player->master()), 1);  // the value it named, copied
}

// In every case the master hands back no judge: it does not answer, or it gives an int, a
// container or itself. queryGo then gives -1 and writes the board error.
TEST_F(PlayerTest, MastersThatNameNoJudge) {
  YUB_X container;
  objmodel::sendUtil_newObject(&container);
  YUB_X number(7);
  struct Case {
    const char* what;
    const YUB_X* answer;  // what "getJudge" gives; null: the master does not answer
  } cases[] = {
      {"no getJudge", nullptr},
      {"an int", &number},
      {"a container", &container},
      {"the master itself", &masterValue},
  };
  platform::DebugCapture started;
  ASSERT_EQ(startGame(1), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    master.answers = c.answer != nullptr;
    if (c.answer) master.judge.assign(c.answer);
    platform::DebugCapture debug;
    EXPECT_EQ(queryGo(), -1);
    EXPECT_EQ(debug.text(), kBoardError);
  }
  // The master's value lets the container go before it is released.
  master.judge.clear();

  // No master at all.
  CComputerPlayer fresh;
  platform::DebugCapture debug;
  YUB_X result;
  EXPECT_EQ(call(&fresh, "queryGo", &result), 1);
  EXPECT_EQ(intOf(result), -1);
  EXPECT_EQ(debug.text(), kBoardError);
  release(container);
}

// Places 0..5 are taken, so any move must be 6 or higher and still empty. Seeding the C runtime's
// generator makes the random choices repeatable.
TEST_F(PlayerTest, WonBoardFallsToARandomEmptyPlace) {
  ASSERT_EQ(call(judge, "newGame", nullptr), 1);
  // Five stones 1 in the top row closed by a stone 2: no pattern matches, no child exists.
  for (int32_t place : {0, 1, 2, 3, 4}) ASSERT_EQ(input(1, place), 1);
  ASSERT_EQ(input(2, 5), 1);
  platform::DebugCapture debug;
  ASSERT_EQ(startGame(1), 1);
  platform::crtSrand(7);
  for (int i = 0; i < 5; ++i) {
    const int32_t place = queryGo();
    ASSERT_GE(place, 6);
    EXPECT_FALSE(judge->isForbidden(place));
  }
}

TEST_F(PlayerTest, FullBoardGivesMinusOne) {
  // The draw pattern is played through "input" with values 1 and 2 until no place is empty, so
  // there is no move left and queryGo gives -1.
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 15; ++x) ASSERT_EQ(input(five_test::drawPattern(x, y), x + 15 * y), 1);
  platform::DebugCapture debug;
  ASSERT_EQ(startGame(1), 1);
  EXPECT_EQ(queryGo(), -1);
}

// Uses no runtime fixture, so no search tree can be built. The answer is only checked to be a
// place on the board.
TEST(PlayerWithoutRuntime, FallsBackToRandom) {
  CJudge judge;
  Master master;
  master.judge.setObject(&judge);
  CComputerPlayer player;
  YUB_X type(1), masterValue;
  masterValue.setObject(&master);
  platform::DebugCapture debug;
  ASSERT_EQ(call(&player, "newGame", nullptr, {&type, &masterValue}), 1);
  YUB_X result;
  ASSERT_EQ(call(&player, "queryGo", &result), 1);
  EXPECT_GE(intOf(result), 0);  // no tree without a runtime: any empty place
  EXPECT_LT(intOf(result), 225);
}

}  // namespace
