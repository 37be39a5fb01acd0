// Board keys and the static evaluation: exact window scores, sums in window order and the
// score bands the move choice compares.
#include <gtest/gtest.h>

#include <string>

#include "../src/board_key.h"
#include "../src/evaluation.h"
#include "five_test_support.h"

namespace {

using namespace five;
using five_test::gridWith;
using five_test::keyOf;


const std::string kEmptyCells(225, '.');

TEST(KeyTest, WritingAndReading) {
  EXPECT_EQ(keyOf(gridWith({}), 1), "O015015" + kEmptyCells);
  EXPECT_EQ(keyOf(gridWith({{0, 2}, {1, 9}, {224, 1}}), 0), "X015015XX" + std::string(222, '.') + "O");

  struct Bad {
    const char* what;
    std::string key;
  } bad[] = {
      {"empty", ""},
      {"six characters", "O01501"},
      {"one cell short", "O015015" + std::string(224, '.')},
      {"no width", "O000015" + kEmptyCells},
      {"negative sides", "O-05-05" + kEmptyCells},
      {"too many cells", "O040040" + std::string(1600, '.')},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    Grid grid;
    int32_t side = 0;
    EXPECT_FALSE(keyToBoard(b.key, grid, side));
  }

  Grid grid;
  int32_t side = 0;
  ASSERT_TRUE(keyToBoard("X003002O.X?..+", grid, side));  // longer keys read what they need
  EXPECT_EQ(side, 2);
  EXPECT_EQ(grid.width, 3);
  EXPECT_EQ(grid.height, 2);
  EXPECT_EQ(grid.cells, (std::vector<uint8_t>{1, 0, 2, 2, 0, 0}));
  std::string key;
  EXPECT_FALSE(boardToKey(Grid{}, 1, key));
  EXPECT_FALSE(boardToKey(Grid::blank(40, 40), 1, key));
}

TEST(EvaluationTest, WindowScores) {
  struct Case {
    const char* text;
    double side1, side2;
  } cases[] = {
      {".....", 0, 0},     {"O.O.O", 2.0, 0},   {".XX.X", 0, 2.0},   {"O...X", 0, 0},
      {"O....", 0.1, 0},   {"OO...", 0.4, 0},   {"OOOO.", 6.0, 0},   {"OOOOO", 100.0, 0},
      {"XXXXX", 0, 100.0}, {"X?...", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(scoreWindow(c.text, 1), c.side1);
    EXPECT_EQ(scoreWindow(c.text, 2), c.side2);
    EXPECT_EQ(scoreWindow(c.text, 5), c.side2);  // any side but 1 reads 'X'
  }
}

TEST(EvaluationTest, SumsFollowTheWindowList) {
  const std::string centre1 = keyOf(gridWith({{112, 1}}), 2);
  const std::vector<std::string> texts = listWindowTexts(centre1);
  ASSERT_EQ(texts.size(), 1452u);
  EXPECT_EQ(texts[0], ".....");
  EXPECT_TRUE(listWindowTexts("O01").empty());

  // The lone centre stone lies in 60 windows; 0.1 added 60 times in order is not 6.0.
  EXPECT_EQ(evalBoard(centre1).stone1, 5.999999999999995);
  EXPECT_EQ(evalBoard(centre1).stone2, 0.0);
  const std::string centre2 = keyOf(gridWith({{112, 2}}), 1);
  EXPECT_EQ(evalBoard(centre2).stone2, 5.999999999999995);
  EXPECT_EQ(evalGrid(gridWith({{112, 2}})).stone2, 5.999999999999995);

  // The same sums from the window texts.
  double s1 = 0.0, s2 = 0.0;
  for (const std::string& text : listWindowTexts(centre2)) {
    s1 += scoreWindow(text, 1);
    s2 += scoreWindow(text, 2);
  }
  EXPECT_EQ(s1, 0.0);
  EXPECT_EQ(s2, 5.999999999999995);
}

TEST(EvaluationTest, PositionScores) {
  Grid full = Grid::blank(15, 15);
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 15; ++x)
      full.cells[static_cast<std::size_t>(x + 15 * y)] = five_test::drawPattern(x, y);
  const Grid five1 = gridWith({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {20, 2}});
  const Grid five2 = gridWith({{0, 2}, {16, 2}, {32, 2}, {48, 2}, {64, 2}});
  struct Case {
    const char* what;
    std::string key;
    double score;
  } cases[] = {
      {"stone 1 five, letter O", keyOf(five1, 1), 100.0},
      {"stone 1 five, letter X", keyOf(five1, 2), 100.0},
      {"stone 2 five", keyOf(five2, 1), 0.0},
      {"full board", keyOf(full, 2), 50.0},
      {"empty board", keyOf(gridWith({}), 1), 49.9},
      {"lone stone 1 seen by X", keyOf(gridWith({{112, 1}}), 2), 80.0},
      {"lone stone 1 seen by O", keyOf(gridWith({{112, 1}}), 1), 80.0},
      {"lone stone 2 seen by O", keyOf(gridWith({{112, 2}}), 1), 20.0},
      {"corner stone 1 seen by O", keyOf(gridWith({{0, 1}}), 1), 49.9},  // 0.3: d < 2
      {"unreadable key", "O01", 49.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(scorePosition(c.key), c.score);
  }
  double score = -1;
  EXPECT_FALSE(terminalScore(keyOf(gridWith({{112, 1}}), 1), score));
  EXPECT_FALSE(terminalScore("O01", score));
  EXPECT_EQ(score, -1);
  ASSERT_TRUE(terminalScore(keyOf(full, 1), score));
  EXPECT_EQ(score, 50.0);
}

// The bands of the score table, driven through boards whose sums are known.
TEST(EvaluationTest, BandsByDifference) {
  // Three stones 1 in a row at the centre: S1 well above 4; two at the corner: below 2.
  const Grid three = gridWith({{111, 1}, {112, 1}, {113, 1}});
  const Sums sums = evalGrid(three);
  ASSERT_GT(sums.stone1, 6.0);
  EXPECT_EQ(scorePositionOf(three, 'O'), 80.0);
  EXPECT_EQ(scorePositionOf(three, 'X'), 80.0);
  // Both sides equal and above 6: the middle band with a > 6.
  const Grid even = gridWith({{111, 1}, {112, 1}, {113, 1}, {66, 2}, {67, 2}, {68, 2}});
  const Sums evenSums = evalGrid(even);
  ASSERT_LT(std::abs(evenSums.stone1 - evenSums.stone2), 2.0);
  EXPECT_EQ(scorePositionOf(even, 'O'), 60.0);
  EXPECT_EQ(scorePositionOf(even, 'X'), 60.0);
}

}  // namespace
