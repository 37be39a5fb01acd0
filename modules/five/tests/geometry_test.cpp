// Board geometry: place lists, window enumeration and the five test, whose orders the
// computer player depends on.
#include <gtest/gtest.h>

#include <algorithm>

#include "../src/geometry.h"
#include "five_test_support.h"

namespace {

using namespace five;
using five_test::gridWith;

// 15 x 15 has 11 x 11 five-by-five squares, and each gives 12 windows (5 rows, 5 columns, 2
// diagonals), so 121 x 12 = 1452. The six-windows come from 10 x 10 squares with 14 each, so 1400.
// A side shorter than the window gives no squares and an empty list.
TEST(GeometryTest, WindowCountsAndRepeats) {
  EXPECT_EQ(listFiveWindows(15, 15).size(), 1452u);
  EXPECT_EQ(listSixWindows(15, 15).size(), 1400u);
  EXPECT_TRUE(listFiveWindows(4, 15).empty());
  EXPECT_TRUE(listSixWindows(15, 5).empty());
  // fiveWindows hands back the same stored list on every call, with the same contents a fresh
  // listFiveWindows builds.
  EXPECT_EQ(&fiveWindows(15, 15), &fiveWindows(15, 15));
  EXPECT_EQ(fiveWindows(15, 15), listFiveWindows(15, 15));

  // Windows repeat across squares. Row 7, columns 5..9 lies in the squares whose top row is 3..7
  // and whose left column is 5, so it is counted five times. The corner row lies in the square at
  // (0, 0) only.
  const std::vector<FiveWindow> all = listFiveWindows(15, 15);
  const FiveWindow middleRow{110, 111, 112, 113, 114};  // row 7, columns 5..9
  EXPECT_EQ(std::count(all.begin(), all.end(), middleRow), 5);
  const FiveWindow borderRow{0, 1, 2, 3, 4};
  EXPECT_EQ(std::count(all.begin(), all.end(), borderRow), 1);
}

// Inside a square the order is rows top to bottom, then columns left to right, then the main
// diagonal, then the anti-diagonal. Squares advance column by column.
TEST(GeometryTest, TheTwelveWindowsOfTheFirstSquareInOrder) {
  const std::vector<FiveWindow> all = listFiveWindows(15, 15);
  const FiveWindow expected[12] = {
      {0, 1, 2, 3, 4},      {15, 16, 17, 18, 19},  {30, 31, 32, 33, 34}, {45, 46, 47, 48, 49},
      {60, 61, 62, 63, 64}, {0, 15, 30, 45, 60},   {1, 16, 31, 46, 61},  {2, 17, 32, 47, 62},
      {3, 18, 33, 48, 63},  {4, 19, 34, 49, 64},   {0, 16, 32, 48, 64},  {4, 18, 32, 46, 60},
  };
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[static_cast<std::size_t>(i)], expected[i]);
  }
  // The next square starts one column to the right.
  EXPECT_EQ(all[12], (FiveWindow{1, 2, 3, 4, 5}));
  // The six-window squares keep the same order: six rows (0..5), six columns (6..11), the diagonal
  // (12), then the anti-diagonal from the top-right corner in steps of 14 (13).
  const std::vector<SixWindow> six = listSixWindows(15, 15);
  EXPECT_EQ(six[0], (SixWindow{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(six[6], (SixWindow{0, 15, 30, 45, 60, 75}));
  EXPECT_EQ(six[12], (SixWindow{0, 16, 32, 48, 64, 80}));
  EXPECT_EQ(six[13], (SixWindow{5, 19, 33, 47, 61, 75}));
}

// Any non-zero value counts as a stone for listStonePlaces, so the 7 at place 16 is listed.
// listPlacesOf matches the exact value only. 225 - 3 stones leaves 222 empty places, and a grid
// with no cells has none.
TEST(GeometryTest, PlaceListsAndNeighbours) {
  Grid grid = gridWith({{3, 1}, {10, 2}, {16, 7}});
  EXPECT_EQ(listStonePlaces(grid), (Places{3, 10, 16}));
  EXPECT_EQ(listPlacesOf(grid, 2), (Places{10}));
  EXPECT_EQ(listEmptyPlaces(grid).size(), 222u);
  EXPECT_TRUE(listEmptyPlaces(Grid{}).empty());

  // Off-board places have no neighbours. Only empty neighbours are listed, in increasing place
  // order: a corner has at most three and the centre all eight.
  struct Case {
    int32_t place;
    Places expected;
  } cases[] = {
      {-1, {}},
      {225, {}},
      {0, {1, 15}},  // corner: right, down; the down-right neighbour 16 holds a stone
      {224, {208, 209, 223}},
      {112, {96, 97, 98, 111, 113, 126, 127, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    EXPECT_EQ(listEmptyNeighbours(grid, c.place), c.expected);
  }
}

// The draw pattern fills every cell with 1 or 2 in runs of at most two. Overwriting row 0, columns
// 0..4 with stone 1 puts a five on that full board.
TEST(GeometryTest, FindFive) {
  Grid full = Grid::blank(15, 15);
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 15; ++x)
      full.cells[static_cast<std::size_t>(x + 15 * y)] = five_test::drawPattern(x, y);
  Grid fullWithFive = full;
  for (int32_t x = 0; x < 5; ++x) fullWithFive.cells[static_cast<std::size_t>(x)] = 1;

  // The expected cases: a full board reports over with winner 0 and places all 0, even when it
  // holds a five. A six-long run reports its first five places. Values other than 1 and 2 never
  // win.
  struct Case {
    const char* what;
    Grid grid;
    bool over;
    int32_t winner;
    FiveWindow places;
  } cases[] = {
      {"no cells", Grid{}, false, 0, {}},
      {"empty", gridWith({}), false, 0, {}},
      {"four", gridWith({{108, 1}, {109, 1}, {110, 1}, {111, 1}}), false, 0, {}},
      {"row", gridWith({{108, 1}, {109, 1}, {110, 1}, {111, 1}, {112, 1}}), true, 1,
       {108, 109, 110, 111, 112}},
      {"column", gridWith({{7, 2}, {22, 2}, {37, 2}, {52, 2}, {67, 2}}), true, 2,
       {7, 22, 37, 52, 67}},
      {"diagonal", gridWith({{16, 2}, {32, 2}, {48, 2}, {64, 2}, {80, 2}}), true, 2,
       {16, 32, 48, 64, 80}},
      {"anti-diagonal", gridWith({{14, 1}, {28, 1}, {42, 1}, {56, 1}, {70, 1}}), true, 1,
       {14, 28, 42, 56, 70}},
      {"six long", gridWith({{30, 1}, {31, 1}, {32, 1}, {33, 1}, {34, 1}, {35, 1}}), true, 1,
       {30, 31, 32, 33, 34}},
      {"other values", gridWith({{30, 3}, {31, 3}, {32, 3}, {33, 3}, {34, 3}}), false, 0, {}},
      {"full board", full, true, 0, {0, 0, 0, 0, 0}},
      {"full board holding a five", fullWithFive, true, 0, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FiveResult found = findFive(c.grid);
    EXPECT_EQ(found.over, c.over);
    EXPECT_EQ(found.winner, c.winner);
    // Places are only defined when the game is over, so they are checked only then.
    if (c.over) {
      EXPECT_EQ(found.places, c.places);
    }
  }
}

}  // namespace
