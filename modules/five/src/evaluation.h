// Static evaluation of positions for the computer player: window scores, the sums over all
// five-windows, finished positions and the 0-100 position score, always from stone 1's
// point of view (100 stone 1 won, 0 stone 2 won, 50 full board). The search picks moves by
// comparing these reals, so the sums are IEEE doubles added in window-list order, each
// repeated row or column window once per time the list holds it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grid.h"

namespace five {

// Score of one window text ('.', 'O', 'X') for side (letter 'O' for 1, 'X' otherwise):
// 0.1, 0.4, 2.0, 6.0, 100.0 for 1 to 5 of the side's letters among only '.' and that
// letter; 0 with no stone or any other letter.
double scoreWindow(std::string_view text, int32_t side);

// The texts of every window of listFiveWindows of the key's board, in list order (empty
// for a key that does not parse).
std::vector<std::string> listWindowTexts(std::string_view key);

struct Sums {
  double stone1 = 0.0;
  double stone2 = 0.0;
};

// The window scores of side 1 and side 2 summed over listWindowTexts (zeros when the key
// does not parse). evalGrid is the same on a parsed board.
Sums evalBoard(std::string_view key);
Sums evalGrid(const Grid& grid);

// 50 for a full board, 100 when stone 1 has five, 0 when stone 2 has; false when the key
// does not parse or the game is not over.
bool terminalScore(std::string_view key, double& score);
bool terminalScoreOf(const Grid& grid, double& score);

// terminalScore when the position is finished, else the band of d (the side to move's sum
// minus the other's) and a (the side to move's sum): see scoreBands in evaluation.cpp.
// A key that does not parse scores as an empty evaluation.
double scorePosition(std::string_view key);
double scorePositionOf(const Grid& grid, char sideLetter);

}  // namespace five
