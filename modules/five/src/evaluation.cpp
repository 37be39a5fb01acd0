// Window scores, sums and position scores.
#include "evaluation.h"

#include "board_key.h"
#include "geometry.h"

namespace five {
namespace {

// Score of a window holding k stones of one side and nothing of the other, k = 0..5.
constexpr double kWindowScores[6] = {0.0, 0.1, 0.4, 2.0, 6.0, 100.0};

// The score band table: d is the mover's sum minus the other side's, a the mover's sum.
// The bands are written for the letter 'O'; for any other letter they read from the other
// end, except the middle band, which is the same for both.
double scoreBands(double d, double a, bool letterO) {
  if (d < -4) return letterO ? 20.0 : 80.0;
  if (d < -2) return letterO ? 40.0 : 60.0;
  if (d < 2) return a > 6 ? 60.0 : 49.9;
  if (d <= 4) return letterO ? 60.0 : 40.0;
  return letterO ? 80.0 : 20.0;
}

}  // namespace

double scoreWindow(std::string_view text, int32_t side) {
  const char letter = sideLetter(side);
  int32_t stones = 0;
  for (char c : text) {
    if (c == letter) ++stones;
    else if (c != '.') return 0.0;
  }
  return stones <= 5 ? kWindowScores[stones] : 0.0;
}

std::vector<std::string> listWindowTexts(std::string_view key) {
  std::vector<std::string> texts;
  Grid grid;
  int32_t side = 0;
  if (!keyToBoard(key, grid, side)) return texts;
  const std::vector<FiveWindow>& windows = fiveWindows(grid.width, grid.height);
  texts.reserve(windows.size());
  for (const FiveWindow& window : windows) {
    std::string text(5, '.');
    for (std::size_t i = 0; i < 5; ++i) text[i] = cellLetter(grid.cells[static_cast<std::size_t>(window[i])]);
    texts.push_back(std::move(text));
  }
  return texts;
}

// Counting letters straight from the cells gives the same window scores as the texts:
// 'O' is a cell of 1, 'X' any other non-empty cell.
Sums evalGrid(const Grid& grid) {
  Sums sums;
  if (!grid.usable()) return sums;
  const uint8_t* cells = grid.cells.data();
  for (const FiveWindow& window : fiveWindows(grid.width, grid.height)) {
    int32_t ones = 0, others = 0;
    for (int32_t place : window) {
      const uint8_t cell = cells[place];
      ones += cell == 1;
      others += cell != kEmpty && cell != 1;
    }
    if (others == 0) sums.stone1 += kWindowScores[ones];
    if (ones == 0) sums.stone2 += kWindowScores[others];
  }
  return sums;
}

Sums evalBoard(std::string_view key) {
  Grid grid;
  int32_t side = 0;
  return keyToBoard(key, grid, side) ? evalGrid(grid) : Sums{};
}

bool terminalScoreOf(const Grid& grid, double& score) {
  const FiveResult end = findFive(grid);
  if (!end.over) return false;
  score = end.winner == 1 ? 100.0 : end.winner == 2 ? 0.0 : 50.0;
  return true;
}

bool terminalScore(std::string_view key, double& score) {
  Grid grid;
  int32_t side = 0;
  return keyToBoard(key, grid, side) && terminalScoreOf(grid, score);
}

double scorePositionOf(const Grid& grid, char letter) {
  double score = 0.0;
  if (terminalScoreOf(grid, score)) return score;
  const Sums sums = evalGrid(grid);
  const bool letterO = letter == 'O';
  const double d = letterO ? sums.stone1 - sums.stone2 : sums.stone2 - sums.stone1;
  const double a = letterO ? sums.stone1 : sums.stone2;
  return scoreBands(d, a, letterO);
}

double scorePosition(std::string_view key) {
  Grid grid;
  int32_t side = 0;
  if (!keyToBoard(key, grid, side)) return scoreBands(0.0, 0.0, !key.empty() && key[0] == 'O');
  return scorePositionOf(grid, key[0]);
}

}  // namespace five
