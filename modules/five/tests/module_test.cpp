// The module object with the real runtime: its frame names, factories, "Five::getXY",
// "Five::isStone" and "Five::isGameOver"; and the module library mounted by the runtime.
#include <gtest/gtest.h>

#include <string>

#include "../src/five_module.h"
#include "../src/judge.h"
#include "../src/live_objects.h"
#include "five_test_support.h"
#include "objmodel/container.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"

namespace {

using five_test::call;
using five_test::intOf;

// Runs against the loaded runtime. send talks to the module object held in the fixture, not to the
// kernel.
class ModuleTest : public five_test::RealRuntime {
protected:
  uint8_t send(const char* name, YUB_X* result, std::vector<YUB_X*> args = {}) {
    return call(&module, name, result, std::move(args));
  }

  // A new judge through "Five::newJudge", held (and counted) by the value.
  five::CJudge* newJudge(YUB_X& held) {
    // live::judge gives the judge for an object pointer only while that judge still lives; after
    // its end it gives null.
    EXPECT_EQ(send("Five::newJudge", &held), 1);
    return five::live::judge(held.getObject());
  }

  // "Util::toString" of a value: how scripts print it.
  static std::string text(YUB_X& value) {
    std::string out;
    objmodel::sendUtil_toString(&value, out);
    return out;
  }

  YUB_Module_Five module;
};

// queryLogicModules replaces whatever the list held (here "old") with the single name Five. An
// extra argument is refused. A null result is accepted.
TEST_F(ModuleTest, AnswersTheNamespaceFive) {
  YUB_X list, old("old");
  objmodel::sendUtil_newObject(&list);
  Wrapper_YUB_IContainer(list).add(&old);
  EXPECT_EQ(send("PhyModule::queryLogicModules", &list), 1);
  EXPECT_EQ(text(list), "[Five]");
  EXPECT_EQ(send("PhyModule::queryLogicModules", &list, {&old}), 0);
  EXPECT_EQ(send("PhyModule::queryLogicModules", nullptr), 1);
  release(list);
}

// For each of the module's own names, getDirectCallInfo reports found = 1, the module as the
// entry, and the method its table holds for that name.
TEST_F(ModuleTest, DirectCallInfo) {
  const char* own[] = {"Five::newJudge", "Five::newComputerPlayer", "Five::getXY",
                       "Five::isStone", "Five::isGameOver"};
  for (const char* name : own) {
    SCOPED_TRACE(name);
    YUB_X asked(name), entry, handler, found;
    ASSERT_EQ(send("Runtime::getDirectCallInfo", &found, {&asked, &entry, &handler}), 1);
    EXPECT_EQ(intOf(found), 1);
    EXPECT_EQ(entry.getObject(), &module);
    EXPECT_EQ(handler.getMethod(), module.table()->findMethod(name));
  }
  // An unknown name returns 0, overwrites found (7) with 0, and leaves entry and handler empty.
  YUB_X unknown("Five::nothing"), entry, handler, found(7);
  EXPECT_EQ(send("Runtime::getDirectCallInfo", &found, {&unknown, &entry, &handler}), 0);
  EXPECT_EQ(intOf(found), 0);
  EXPECT_TRUE(entry.isNone() && handler.isNone());
}

// With no result to hold it, "Five::newJudge" succeeds but makes nothing. With an argument it is
// refused and the result keeps its text.
TEST_F(ModuleTest, NewJudgeIsCountedByTheRuntime) {
  EXPECT_EQ(send("Five::newJudge", nullptr), 1);  // nothing made
  YUB_X extra(1), result("untouched");
  EXPECT_EQ(send("Five::newJudge", &result, {&extra}), 0);
  EXPECT_EQ(std::string(result.getCStr()), "untouched");

  YUB_X held;
  five::CJudge* judge = newJudge(held);
  ASSERT_NE(judge, nullptr);
  // Two values share the judge. Releasing the first leaves it alive, and releasing the second
  // drops the count to zero and deletes it.
  YUB_X second;
  second.assign(&held);
  release(held);
  EXPECT_EQ(five::live::judge(judge), judge);  // one reference left
  release(second);
  EXPECT_EQ(five::live::judge(judge), nullptr);  // deleted at zero
}

TEST_F(ModuleTest, DeleteOfACountedJudgeEndsItForTheValuesStillHoldingIt) {
  YUB_X held;
  five::CJudge* judge = newJudge(held);
  YUB_X second;
  second.assign(&held);
  // "delete" ends the judge at once, although values still hold it. Afterwards it refuses every
  // call, a second "delete" included, and the last release frees its memory.
  ASSERT_EQ(call(judge, "delete", nullptr), 1);
  EXPECT_EQ(five::live::judge(judge), nullptr);
  // Ended, it answers nothing more; its memory goes, once, with the last value.
  YUB_X type(7);
  EXPECT_EQ(call(judge, "getCurPlayerType", &type), 0);
  EXPECT_EQ(call(judge, "delete", nullptr), 0);
  release(held);
  release(second);
}

// getXY writes x = place % width and y = place / width with C++ truncation: 37/15 gives 7, 2, and
// -16/15 gives -1, -1. A width of 0 or below returns 0 and leaves x and y at 99.
TEST_F(ModuleTest, GetXYAndIsStone) {
  struct Case {
    int32_t place, width, result, x, y;
  } cases[] = {
      {37, 15, 1, 7, 2}, {0, 15, 1, 0, 0}, {-16, 15, 1, -1, -1},
      {37, 0, 0, 99, 99}, {37, -3, 0, 99, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.place << "/" << c.width);
    YUB_X place(c.place), width(c.width), x(99), y(99), result;
    ASSERT_EQ(send("Five::getXY", &result, {&place, &width, &x, &y}), 1);
    EXPECT_EQ(intOf(result), c.result);
    EXPECT_EQ(intOf(x), c.x);
    EXPECT_EQ(intOf(y), c.y);
  }
  // Three arguments, or a null fourth one, are refused.
  YUB_X place(1), x, result("untouched");
  EXPECT_EQ(send("Five::getXY", &result, {&place, &place, &x}), 0);
  EXPECT_EQ(send("Five::getXY", &result, {&place, &place, &x, nullptr}), 0);

  // isStone compares the whole int, not its low byte: 258 is not a stone although its low byte is
  // 2.
  struct Stone {
    int32_t value, stone;
  } stones[] = {{0, 0}, {3, 0}, {-1, 0}, {1, 1}, {2, 1}, {258, 0}};
  for (const Stone& s : stones) {
    SCOPED_TRACE(s.value);
    YUB_X value(s.value), answer;
    ASSERT_EQ(send("Five::isStone", &answer, {&value}), 1);
    EXPECT_EQ(intOf(answer), s.stone);
  }
}

// Only a live board is accepted: an int, a container, the judge itself and an empty value are all
// refused. The result and the out value stay untouched. A missing out argument is refused too.
TEST_F(ModuleTest, IsGameOverRefusesAnythingButALiveBoard) {
  YUB_X judgeValue, container, number(3), none, out, result("untouched");
  newJudge(judgeValue);
  objmodel::sendUtil_newObject(&container);
  for (YUB_X* board : {&number, &container, &judgeValue, &none}) {
    EXPECT_EQ(send("Five::isGameOver", &result, {board, &out}), 0);
    EXPECT_EQ(std::string(result.getCStr()), "untouched");
    EXPECT_TRUE(out.isNone());
  }
  EXPECT_EQ(send("Five::isGameOver", &result, {&number}), 0);
  release(judgeValue);
  release(container);
}

TEST_F(ModuleTest, IsGameOverReportsTheWinner) {
  YUB_X held;
  five::CJudge* judge = newJudge(held);
  ASSERT_NE(judge, nullptr);
  YUB_X board;
  ASSERT_EQ(call(judge, "getBoard", &board), 1);

  YUB_X out, result;
  // A game not over gives 0 and a report holding only winnerType 0.
  ASSERT_EQ(send("Five::isGameOver", &result, {&board, &out}), 1);
  EXPECT_EQ(intOf(result), 0);
  EXPECT_EQ(text(out), "[winnerType: 0]");

  // Stones are placed straight through placeStone, without the script "input".
  for (int32_t place : {138, 139, 140, 141, 142}) judge->placeStone(2, place);
  ASSERT_EQ(send("Five::isGameOver", &result, {&board, &out}), 1);
  EXPECT_EQ(intOf(result), 1);
  EXPECT_EQ(text(out), "[winnerType: 2, places: [138, 139, 140, 141, 142]]");

  // Writing the cells directly replaces the five with a full draw board. That reports over with
  // winner 0 and all-zero places.
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 15; ++x)
      judge->board().grid().cells[static_cast<std::size_t>(x + 15 * y)] =
          five_test::drawPattern(x, y);
  ASSERT_EQ(send("Five::isGameOver", &result, {&board, &out}), 1);
  EXPECT_EQ(intOf(result), 1);
  EXPECT_EQ(text(out), "[winnerType: 0, places: [0, 0, 0, 0, 0]]");

  // Without a result nothing is written.
  YUB_X untouched(5);
  // With a null result the call still succeeds but leaves the out value as it was.
  EXPECT_EQ(send("Five::isGameOver", nullptr, {&board, &untouched}), 1);
  EXPECT_EQ(intOf(untouched), 5);
  release(out);
  release(board);
  release(held);
}

// The kernel mounts the library at the path YUB_FIVE_LIBRARY and returns an id. The Five names
// called through the kernel then reach the mounted copy.
TEST_F(ModuleTest, TheRuntimeMountsTheLibrary) {
  YUB_X path(YUB_FIVE_LIBRARY), id;
  ASSERT_EQ(call(kernel, "Runtime::amountModule", &id, {&path}), 1);
  YUB_X judge, board, over, report;
  ASSERT_EQ(call(kernel, "Five::newJudge", &judge), 1);
  YUB_X stone(1), place(112);
  ASSERT_EQ(call(judge.getObject(), "input", nullptr, {&stone, &place}), 1);
  ASSERT_EQ(call(judge.getObject(), "getBoard", &board), 1);
  ASSERT_EQ(call(kernel, "Five::isGameOver", &over, {&board, &report}), 1);
  EXPECT_EQ(intOf(over), 0);
  // A board of the mounted library is no board of this program's copy, and the other way.
  EXPECT_EQ(send("Five::isGameOver", &over, {&board, &report}), 0);
  YUB_X player;
  ASSERT_EQ(call(kernel, "Five::newComputerPlayer", &player), 1);
  EXPECT_TRUE(player.isObject());
  // Every value is released while the library is still mounted; only then is it unmounted by its
  // id.
  release(player);
  release(report);
  release(board);
  release(judge);
  EXPECT_EQ(call(kernel, "Runtime::unAmountModule", nullptr, {&id}), 1);
}

}  // namespace
