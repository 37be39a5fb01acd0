// A board's places as plain data: width, height and one byte per cell, row by row. The
// script-visible board, the game-over test and the computer player's evaluation all read
// boards through this one shape.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace five {

// Side of the boards the module makes.
inline constexpr int32_t kBoardSide = 15;

// Cell values: 0 empty, 1 and 2 the players' stones; scripts may store any other byte.
inline constexpr uint8_t kEmpty = 0;

struct Grid {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> cells;  // width * height bytes; empty for a board without cells

  // A zeroed width x height grid (no cells when either side is below 1).
  static Grid blank(int32_t width, int32_t height);

  // Cells present and both sides at least 1: the only grids the geometry works on.
  bool usable() const noexcept {
    return width >= 1 && height >= 1 && !cells.empty() &&
           cells.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  int32_t size() const noexcept { return static_cast<int32_t>(cells.size()); }
  bool holds(int32_t place) const noexcept { return place >= 0 && place < size(); }
};

using Places = std::vector<int32_t>;
using FiveWindow = std::array<int32_t, 5>;
using SixWindow = std::array<int32_t, 6>;

}  // namespace five
