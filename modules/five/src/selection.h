// Move selection for the computer player: the child positions of a key, their symmetric
// duplicates, and the at most three best children by position score.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grid.h"
#include "objmodel/value.h"

namespace five {

using Keys = std::vector<std::string>;

// One of the seven symmetries of a square board, applied flipX, then flipY, then transpose.
struct SymmetryFlags {
  bool flipX = false;
  bool flipY = false;
  bool transpose = false;
  int32_t width = kBoardSide;
  int32_t height = kBoardSide;
};

// Column and row of a place moved by the flags.
void transformPlace(const SymmetryFlags& flags, int32_t& x, int32_t& y) noexcept;
// Every stone of the grid at its mapped place on an empty 15 x 15 grid (stones that map
// outside it, possible only on larger boards, are left out).
Grid transformBoard(const Grid& grid, const SymmetryFlags& flags);

// The positions after each move of the key's side to move, with the other side's letter:
// on an empty board the single centre place, else every empty neighbour of a stone,
// ascending. None for a key that does not parse or a finished position.
Keys listChildKeys(std::string_view key);

// The key's board under flipX; flipY; transpose; flipY+flipX; transpose+flipX;
// flipY+transpose; all three, each keyed with the key's own side letter; the key itself
// and repeats left out. Only 15 x 15 boards can match their images.
Keys listSymmetricKeys(std::string_view key);

// The children with later symmetric duplicates dropped, each scored (a score of 0 or more
// in the tree cache, else scorePosition), then up to three picks: the highest score when
// the key's letter is 'O', else the lowest, ties to the earlier child. Best first.
Keys selectChildren(std::string_view key, const YUB_IX& treeCache);

// The place (index from character 7) where two keys first differ over the parent's
// length; -1 when they do not.
int32_t placeOfMove(std::string_view parent, std::string_view child) noexcept;

}  // namespace five
