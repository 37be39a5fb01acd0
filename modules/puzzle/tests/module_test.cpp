// The module's calls through the real runtime: argument checks, the board conversions and
// their out values, block sizes and places, the goal test, the start positions and the
// successor lists.
#include "objmodel/container.h"
#include "puzzle_host.h"
#include "puzzle_module.h"

namespace puzzle_test {
namespace {

// Fixture for these tests; PuzzleHost's SetUp mounts the module library afresh for each test and
// its TearDown unmounts it.
class PuzzleCalls : public PuzzleHost {};

const char* const kStart = "SCSSSXXXX.X.";
// kStart laid out as five rows of four ASCII codes: each letter fills its block from the first
// free cell in reading order, so S takes cell 0, C the 2x2 at cells 1, 2, 5 and 6, and the next
// three S take cells 3, 4 and 7. The six X letters each cover two cells across, and the two '.'
// letters fill cells 16 and 19.
const char* const kStartCells = "83,67,67,83 / 83,67,67,83 / 88,88,88,88 / 88,88,88,88 / 46,88,88,46";

// The table lists exactly 12 units, in this order: two generic entries first, then the ten
// HuaRongDao calls that the other tests exercise.
TEST(PuzzleModule, CallTableInItsFixedOrder) {
  const YUB_Module_HuaRongDao module;
  const char* const names[] = {
      "PhyModule::queryLogicModules",     "Runtime::getDirectCallInfo",
      "HuaRongDao::convertBoardToString", "HuaRongDao::convertStringToBoard",
      "HuaRongDao::getXY",                "HuaRongDao::getBlockSize",
      "HuaRongDao::isEndingNode",         "HuaRongDao::getBeginNodes",
      "HuaRongDao::createNet",            "HuaRongDao::convertImgToBoard",
      "HuaRongDao::convertBoardToImg",    "HuaRongDao::getCntNodes"};
  ASSERT_NE(module.table(), nullptr);
  ASSERT_EQ(module.table()->unitCount(), 12);
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(module.table()->unitAt(i)->name, names[i]);
}

// Every HuaRongDao call gets a handler. A wrong argument count or a wrong kind is refused, rather
// than coerced.
TEST_F(PuzzleCalls, EveryNameIsAnsweredAndBadArgumentsAreRefused) {
  const char* names[] = {"HuaRongDao::convertBoardToString", "HuaRongDao::convertStringToBoard",
                         "HuaRongDao::getXY",                "HuaRongDao::getBlockSize",
                         "HuaRongDao::isEndingNode",         "HuaRongDao::getBeginNodes",
                         "HuaRongDao::createNet",            "HuaRongDao::convertImgToBoard",
                         "HuaRongDao::convertBoardToImg",    "HuaRongDao::getCntNodes"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_NE(handlerOf(name), nullptr);
  }
  // A board object holding one int: it stands where a string is expected, and the calls that take
  // a string refuse it.
  const YUB_X board = objectOf({I(83)});
  runTable({
      {"HuaRongDao::convertBoardToString", {S(kStart), N()}, "refused"},
      {"HuaRongDao::convertBoardToString", {board}, "refused"},
      {"HuaRongDao::convertStringToBoard", {I(5), N()}, "refused"},
      {"HuaRongDao::convertStringToBoard", {S(kStart), N(), N()}, "refused"},
      {"HuaRongDao::getXY", {S(kStart), R(1.0), N(), N()}, "refused"},
      {"HuaRongDao::getXY", {S(kStart), S("1"), N(), N()}, "refused"},
      {"HuaRongDao::getXY", {I(1), I(1), N(), N()}, "refused"},
      {"HuaRongDao::getXY", {S(kStart), I(1), N()}, "refused"},
      {"HuaRongDao::getBlockSize", {S(""), N()}, "refused"},
      {"HuaRongDao::getBlockSize", {I(88), N()}, "refused"},
      {"HuaRongDao::getBlockSize", {S("X")}, "refused"},
      {"HuaRongDao::isEndingNode", {}, "refused"},
      {"HuaRongDao::isEndingNode", {board}, "refused"},
      {"HuaRongDao::getBeginNodes", {}, "refused"},
      {"HuaRongDao::createNet", {}, "refused"},
      {"HuaRongDao::createNet", {N(), N()}, "refused"},
      {"HuaRongDao::convertImgToBoard", {S("59"), I(1), N()}, "refused"},
      {"HuaRongDao::convertImgToBoard", {S("59"), S("SC")}, "refused"},
      {"HuaRongDao::convertBoardToImg", {board, S(kStart), N()}, "refused"},
      {"HuaRongDao::convertBoardToImg", {S(kStart), board, N()}, "refused"},
      {"HuaRongDao::getCntNodes", {I(1), N()}, "refused"},
      {"HuaRongDao::getCntNodes", {S(kStart)}, "refused"},
  });
  // A missing argument is refused and nothing is written.
  YUB_X text(kStart), out("untouched"), result("untouched");
  // A null argument pointer makes send return 0, whether it sits in the in place or the out place.
  EXPECT_EQ(send("HuaRongDao::getCntNodes", &result, {&text, nullptr}), 0);
  EXPECT_EQ(send("HuaRongDao::convertStringToBoard", &result, {nullptr, &out}), 0);
  // Neither out value was written: a refused call leaves result and out as they were.
  EXPECT_EQ(show(result) + show(out), "'untouched''untouched'");
}

// convertStringToBoard answers 1 for a string that lays out and 0 otherwise; only a successful
// call writes the out board.
TEST_F(PuzzleCalls, BoardStringsAndBoardObjects) {
  struct Case {
    const char* board;
    int32_t result;
    const char* cells;  // "" when the out value stays untouched
  } cases[] = {
      {"SCSSSXXXX.X.S", 0, ""},
      {"SQ", 0, ""},
      {"", 1, "0,0,0,0 / 0,0,0,0 / 0,0,0,0 / 0,0,0,0 / 0,0,0,0"},
      {kStart, 1, kStartCells},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    // kUntouched marks the out value, so a call that fails shows '<untouched>' instead of cells.
    YUB_X text(c.board), out(kUntouched), result;
    ASSERT_EQ(send("HuaRongDao::convertStringToBoard", &result, {&text, &out}), 1);
    EXPECT_EQ(intOf(result), c.result);
    // An empty string still lays out, giving 20 zero cells. A 13th letter finds no free cell and
    // gives 0, and Q is not a block letter.
    EXPECT_EQ(*c.cells ? cells(out) : show(out), *c.cells ? c.cells : "'<untouched>'");
  }

  // Back to a string; an old board object is emptied first, a reference is followed.
  YUB_X board = objectOf({I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8), I(9), I(10), I(11),
                          I(12), I(13), I(14), I(15), I(16), I(17), I(18), I(19), I(20), I(21)});
  // The out value is a reference to board, so the cells must land in the object it points to.
  YUB_X ref, text(kStart), result, back;
  ref.setRef(&board);
  ASSERT_EQ(send("HuaRongDao::convertStringToBoard", &result, {&text, &ref}), 1);
  // The 21 old members are gone: board holds exactly the 20 cells of kStart.
  EXPECT_EQ(cells(board), kStartCells);
  // Converting the filled board back gives kStart again, a round trip through the object form.
  EXPECT_EQ(outcome("HuaRongDao::convertBoardToString", {&board, &back}), "1");
  EXPECT_EQ(show(back), "'SCSSSXXXX.X.'");
}

TEST_F(PuzzleCalls, ReadingBoardObjects) {
  std::vector<YUB_X> start;
  // The 20 cells of kStart, one int per char, so that reading them should give kStart back.
  for (char c : std::string("SCCSSCCSXXXXXXXX.XX.")) start.push_back(I(c));
  std::vector<YUB_X> longer = start;
  for (int i = 0; i < 5; ++i) longer.push_back(S("Q"));
  struct Case {
    const char* what;
    YUB_X board;
    std::string text;
    int32_t result;
  } cases[] = {
      // int low byte 339 -> 83 "S"; real 66.6 -> 67 "C"; "  -173" -> 83 "S"; an object
      // and the missing members read ".".
      {"short, mixed kinds",
       objectOf({I(339), R(66.6), S("67"), S("  -173"), objectOf({})}),
       "SCS" + std::string(14, '.'), 1},
      {"extra members ignored", objectOf(longer), "SCSSSXXXX.X.", 1},
      {"empty", objectOf({}), "....................", 1},
      {"unknown letter", objectOf({I('S'), I('Q'), I('S')}), "S", 0},
      {"X in column 3", objectOf({I('.'), I('.'), I('.'), I('X')}), "...", 0},
  };
  // Each case runs through the same check: the call itself answers 1, the read status is in
  // result, and out holds the text read so far. An unknown letter, or an X with no room to its
  // right in column 3, stops the text there with result 0.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_X out, result;
    ASSERT_EQ(send("HuaRongDao::convertBoardToString", &result, {&c.board, &out}), 1);
    EXPECT_EQ(show(out), "'" + c.text + "'");
    EXPECT_EQ(intOf(result), c.result);
  }
}

// getXY gives the column and row of the block at a letter index. For kStart, index 1 is the C at
// column 1, row 0, and index 10 is the X at column 1, row 4. Out-of-range indices give 0 and leave
// x and y as "x" and "y".
TEST_F(PuzzleCalls, PlacesSizesGoalsAndStartPositions) {
  struct Place {
    const char* board;
    int32_t index;
    const char* expect;  // result, x, y
  } places[] = {
      {kStart, 1, "1 1 0"},
      {kStart, 10, "1 1 4"},
      {kStart, 12, "0 'x' 'y'"},
      {kStart, -1, "0 'x' 'y'"},
      {"SCSSSXXXX.X.S", 12, "0 'x' 'y'"},  // the letters before it fill the tray
  };
  for (const Place& p : places) {
    SCOPED_TRACE(std::string(p.board) + " at " + std::to_string(p.index));
    YUB_X text(p.board), index(p.index), x("x"), y("y"), result;
    ASSERT_EQ(send("HuaRongDao::getXY", &result, {&text, &index, &x, &y}), 1);
    EXPECT_EQ(show(result) + " " + show(x) + " " + show(y), p.expect);
  }

  struct Size {
    const char* letter;
    const char* expect;  // result, then the out object's members
  } sizes[] = {{"X", "1 cx=2 cy=1"}, {"Y", "1 cx=1 cy=2"}, {"Cat", "1 cx=2 cy=2"},
               {"S", "1 cx=1 cy=1"}, {".", "1 cx=1 cy=1"}, {"Q", "0 'old'"}};
  // Only the first letter of the text counts, so "Cat" reads as C. On success, the out object's
  // old member is replaced by cx and cy. For Q the call answers 0 and 'old' stays.
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.letter);
    YUB_X letter(s.letter), out = objectOf({S("old")}), result;
    ASSERT_EQ(send("HuaRongDao::getBlockSize", &result, {&letter, &out}), 1);
    std::string shown = show(result);
    for (const std::string& member : elementsOf(out)) shown += " " + member;
    EXPECT_EQ(shown, s.expect);
  }

  // The first board ends with C anchored at column 1, row 3: X X, X X, X S S, S C S, then '.' at
  // cells 16 and 19. The six start positions all answer 0.
  runTable({
      {"HuaRongDao::isEndingNode", {S("XXXXXSSSCS..")}, "1"},
      {"HuaRongDao::isEndingNode", {S("SCSSSXXXX.X.")}, "0"},
      {"HuaRongDao::isEndingNode", {S("SCYSXXXXS..S")}, "0"},
      {"HuaRongDao::isEndingNode", {S("YCYYXYSSS..S")}, "0"},
      {"HuaRongDao::isEndingNode", {S("YCYXXSXSS..S")}, "0"},
      {"HuaRongDao::isEndingNode", {S("SYYYSXSSXC..")}, "0"},
      {"HuaRongDao::isEndingNode", {S("YCYYYSYSS..S")}, "0"},
  });

  // The old members are dropped, the six start positions fill the object in this order, and their
  // count is the result.
  YUB_X nodes = objectOf({S("old"), I(7)}), result;
  ASSERT_EQ(send("HuaRongDao::getBeginNodes", &result, {&nodes}), 1);
  EXPECT_EQ(show(result), "6");
  EXPECT_EQ(elementsOf(nodes),
            (std::vector<std::string>{"'SCSSSXXXX.X.'", "'SCYSXXXXS..S'", "'YCYYXYSSS..S'",
                                      "'YCYXXSXSS..S'", "'SYYYSXSSXC..'", "'YCYYYSYSS..S'"}));
}

TEST_F(PuzzleCalls, ImageStrings) {
  const char* const roundTrip =
      "53,57,57,54 / 55,57,57,56 / 48,48,49,49 / 50,50,51,51 / 46,52,52,46";
  struct Case {
    const char* image;
    const char* board;
    int32_t result;
    const char* cells;  // "" when the out value stays untouched
  } cases[] = {
      {"5A", "SC", 0, ""},
      // A board string shorter than the image: the missing letters are not "X".
      {"596780123.4.", "SCSSS", 0, ""},
      {"596780123", "SCSSS",
       1, "53,57,57,54 / 55,57,57,56 / 48,49,50,51 / 48,49,50,51 / 255,255,255,255"},
      {"596780123.4.", kStart, 1, roundTrip},
  };
  // As with the board strings, the out value changes only when the result is 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.image) + " with " + c.board);
    YUB_X image(c.image), board(c.board), out(kUntouched), result;
    ASSERT_EQ(send("HuaRongDao::convertImgToBoard", &result, {&image, &board, &out}), 1);
    EXPECT_EQ(intOf(result), c.result);
    EXPECT_EQ(*c.cells ? cells(out) : show(out), *c.cells ? c.cells : "'<untouched>'");
  }

  // Back to image strings: the out string always receives the text.
  YUB_X text(kStart), letters, result;
  // letters is kStart's board object. It supplies the block shapes when an image board is turned
  // back into text.
  ASSERT_EQ(send("HuaRongDao::convertStringToBoard", &result, {&text, &letters}), 1);
  struct Back {
    const char* image;
    const char* expect;  // result, then the text
  } backs[] = {
      {"596780123.4.", "1 '596780123.4.'"},
      {"59678", "0 '59678'"},  // fewer than 12 blocks and empty cells
  };
  for (const Back& b : backs) {
    SCOPED_TRACE(b.image);
    YUB_X image(b.image), imageBoard, out;
    // Each image is laid against kStart and then read back through letters. The text comes back as
    // it went in, and the result says whether all 12 blocks and the empty cells were found.
    ASSERT_EQ(send("HuaRongDao::convertImgToBoard", &result, {&image, &text, &imageBoard}), 1);
    ASSERT_EQ(send("HuaRongDao::convertBoardToImg", &result, {&imageBoard, &letters, &out}), 1);
    EXPECT_EQ(show(result) + " " + show(out), b.expect);
  }
  // The two 9s lie in the C block's cells and give one character. The A ends the text at '59' with
  // result 0.
  YUB_X broken = objectOf({I('5'), I('9'), I('9'), I('A')}), out;
  ASSERT_EQ(send("HuaRongDao::convertBoardToImg", &result, {&broken, &letters, &out}), 1);
  EXPECT_EQ(show(result) + " " + show(out), "0 '59'");
}

// getCntNodes lists the boards one move away, in search order. For kStart, the bottom X slides
// left and then right.
TEST_F(PuzzleCalls, SuccessorLists) {
  struct Case {
    const char* board;
    const char* expect;  // result, then the list
  } cases[] = {
      {"SSSSSSSSSSSSSSSSSSSS", "0"},
      {"SQ", "0"},
      {kStart, "1 'SCSSSXXXXX..' 'SCSSSXXXX..X'"},
      {"SCYSXXXXS..S", "1 'SCYSXXXX.S.S' 'SCYSXXXX..SS' 'SCYSXXXXS.S.' 'SCYSXXXXSS..'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    // The list starts with "old" so the check can show that it is emptied on every call. Even a
    // result of 0 leaves no members.
    YUB_X board(c.board), list = objectOf({S("old")}), result;
    ASSERT_EQ(send("HuaRongDao::getCntNodes", &result, {&board, &list}), 1);
    std::string shown = show(result);
    for (const std::string& each : elementsOf(list)) shown += " " + each;
    EXPECT_EQ(shown, c.expect);
  }
}

}  // namespace
}  // namespace puzzle_test
