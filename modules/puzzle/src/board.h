// The sliding-block puzzle's tray and its three written forms: board strings (one letter per
// block or empty cell, in the reading order of their anchors), image strings (one identity
// character per block) and the 20-byte grid every conversion works on.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace puzzle {

// 4 columns by 5 rows; cell index = y * 4 + x.
inline constexpr int kColumns = 4;
inline constexpr int kRows = 5;
inline constexpr int kCells = kColumns * kRows;

// One byte per cell. Free cells hold 0 after laying a board string, 255 after laying an
// image string.
using Grid = std::array<uint8_t, kCells>;

inline constexpr uint8_t kBoardFree = 0;
inline constexpr uint8_t kImageFree = 255;

// A full position has this many blocks and empty cells.
inline constexpr std::size_t kPositionLength = 12;

// The six built-in start positions, in their fixed order.
inline constexpr std::array<const char*, 6> kBeginNodes = {
    "SCSSSXXXX.X.", "SCYSXXXXS..S", "YCYYXYSSS..S",
    "YCYXXSXSS..S", "SYYYSXSSXC..", "YCYYYSYSS..S"};

struct BlockSize {
  int width;
  int height;
};

// The size of the block a letter names: "C" 2x2, "X" 2x1, "Y" 1x2, "S" and "." 1x1.
// False for any other character. Inline: the successor search asks for every block.
inline bool blockSize(char letter, BlockSize& size) {
  switch (letter) {
    case 'C': size = {2, 2}; return true;
    case 'X': size = {2, 1}; return true;
    case 'Y': size = {1, 2}; return true;
    case 'S':
    case '.': size = {1, 1}; return true;
    default: return false;
  }
}

// Lays a board string on a grid that starts all free (0). Each letter takes the first
// uncovered cell at or after the cursor, covers its cells (not tested for being free, so a
// later block may overwrite an earlier tall one) and moves the cursor on by its width.
// False when a letter is unknown, does not fit the tray from its cell, or finds the tray
// full; the grid then holds what was laid so far. An empty string succeeds.
bool layBoard(std::string_view board, Grid& grid);

// A board string written from a grid, kept without the heap: a grid has room for at most
// one letter per cell. The letters end with a NUL.
struct WrittenBoard {
  WrittenBoard() { letters[0] = '\0'; }

  // The text, at most kCells letters.
  void assign(std::string_view text) {
    std::copy(text.begin(), text.end(), letters.begin());
    length = static_cast<uint8_t>(text.size());
    letters[length] = '\0';
  }
  std::string_view view() const { return {letters.data(), length}; }
  const char* c_str() const { return letters.data(); }

  std::array<char, kCells + 1> letters;
  uint8_t length = 0;
};

// Writes a grid as a board string: the scan in reading order skips free (0) cells, appends
// each block's letter at its anchor and clears the block's other cells. False, with the
// letters appended so far in out, on an unknown value or a block that does not fit.
bool writeBoard(Grid grid, std::string& out);
bool writeBoard(Grid grid, WrittenBoard& out);

// Lays an image string on a grid that starts all free (255); each cell receives its block's
// identity character. A 2-cell block ("0" to "4") lies horizontally when the board string
// holds "X" at the same index, else vertically; a board string shorter than the image
// counts as "not X" there. False as for layBoard.
bool layImage(std::string_view image, std::string_view board, Grid& grid);

// Writes an image grid as an image string, taking the orientation of 2-cell blocks from the
// letter grid at the same cell. The text is always left in out (partial on failure); true
// only when the scan succeeded and gave exactly 12 characters.
bool writeImage(Grid image, const Grid& letters, std::string& out);

// A board string laid once: the grid and the anchor cell of each index. The anchor of
// index i is where the cursor rests, past covered cells, once the letters before i are laid;
// an index has none when a laying before it failed or the tray was already full, so no
// index from 20 on has one.
struct Layout {
  Grid grid;                                // as far as the letters could be laid
  bool laid = false;                        // every letter placed
  std::array<int8_t, kCells> anchors;       // anchor cell of index i, -1 for none
  std::size_t length = 0;                   // of the string

  // The anchor cell of an index; -1 outside the string or without one.
  int anchorAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= length || index >= kCells) return -1;
    return anchors[index];
  }
  // The first index anchored at the cell; -1 when none.
  int indexAt(int cell) const;
};

Layout layOut(std::string_view board);

// The anchor of the block or empty cell at index of a board string: the letters before it
// are laid, then the cursor skips covered cells. False for an index outside the string, a
// failed laying, or a tray already full (the cursor reaching cell 20).
bool anchorOf(std::string_view board, int index, int& x, int& y);

// The first index of the board string whose anchor (as anchorOf) is (x, y); -1 when none.
int indexAt(std::string_view board, int x, int y);

// The goal test: true as soon as the laying reaches a "C" anchored at column 1, row 3;
// false when the laying fails, the tray fills, or no such "C" comes.
bool isEnding(std::string_view board);

}  // namespace puzzle
