// Board geometry shared by the game-over test and the computer player: place lists, the
// five- and six-cell windows and the five test. The computer player's move choice depends
// on the exact orders given here.
#pragma once
#include <cstdint>
#include <vector>

#include "grid.h"

namespace five {

// Ascending places whose cell is 0 / not 0 / equal to stone. Empty for an unusable grid.
Places listEmptyPlaces(const Grid& grid);
Places listStonePlaces(const Grid& grid);
Places listPlacesOf(const Grid& grid, uint8_t stone);

// The empty places among the eight neighbours of place, in the order up-left, up,
// up-right, left, right, down-left, down, down-right; empty for a place off the board.
Places listEmptyNeighbours(const Grid& grid, int32_t place);

// Every 5 x 5 square that fits (top row R outer, left column C inner) gives its five rows,
// its five columns, its diagonal and its anti-diagonal, in that order: row and column
// windows repeat once per square holding them (1452 windows on 15 x 15). Every 6 x 6
// square gives fourteen windows the same way (1400 on 15 x 15). Empty when no square fits.
std::vector<FiveWindow> listFiveWindows(int32_t width, int32_t height);
std::vector<SixWindow> listSixWindows(int32_t width, int32_t height);

// The same lists, built once per board size and kept for the life of the library (the
// evaluation reads them for every position it scores).
const std::vector<FiveWindow>& fiveWindows(int32_t width, int32_t height);
const std::vector<SixWindow>& sixWindows(int32_t width, int32_t height);

struct FiveResult {
  bool over = false;
  int32_t winner = 0;  // 1 or 2; 0 for a full board
  FiveWindow places{};
};

// Game over when the grid has no empty place (winner 0, places all 0: this test comes
// first, so the stone filling the last place wins nothing) or when a five-window holds
// five stones 1 or five stones 2 (the first in window order). An unusable grid is not over.
FiveResult findFive(const Grid& grid);

}  // namespace five
