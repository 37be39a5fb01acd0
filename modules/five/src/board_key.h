// Board keys: a position as text, the side letter, width and height as three digits each
// ("%03d") and one letter per cell ('.' empty, 'O' stone 1, 'X' any other value). The
// board's "toString" writes them and the computer player names its search-tree nodes with
// them; 232 characters on 15 x 15.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "grid.h"

namespace five {

// Characters before the first cell letter.
inline constexpr std::size_t kKeyHead = 7;
// Largest board a key is made for: keys name tree nodes, and larger boards are never played.
inline constexpr int32_t kMaxKeyCells = 1000;

inline char sideLetter(int32_t side) noexcept { return side == 1 ? 'O' : 'X'; }
inline char cellLetter(uint8_t cell) noexcept {
  return cell == kEmpty ? '.' : cell == 1 ? 'O' : 'X';
}

// The key of the grid with side's letter ('O' for 1, 'X' for anything else). False for an
// unusable grid, more than kMaxKeyCells cells or a side that needs more than three digits.
bool boardToKey(const Grid& grid, int32_t side, std::string& key);

// The grid and side (1 for 'O', else 2) a key describes. Width and height are read as
// signed decimal numbers from characters 1-3 and 4-6; cells '.' 0, 'O' 1, any other 2.
// False for a key of six characters or fewer, a side below 1, or fewer than width * height
// cell letters.
bool keyToBoard(std::string_view key, Grid& grid, int32_t& side);

}  // namespace five
