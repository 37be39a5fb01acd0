// Laying and writing board and image strings on the 20-byte grid.
#include "board.h"

#include <algorithm>

namespace puzzle {
namespace {

// A block fits when its cells stay inside the tray from its anchor.
bool fits(int cell, BlockSize size) {
  return cell % kColumns + size.width <= kColumns && cell / kColumns + size.height <= kRows;
}

void fill(Grid& grid, int anchor, BlockSize size, uint8_t value) {
  for (int dy = 0; dy < size.height; ++dy)
    for (int dx = 0; dx < size.width; ++dx) grid[anchor + dy * kColumns + dx] = value;
}

// The cursor that lays one string's blocks in order. Cells that do not hold `free` are
// covered.
class Layer {
public:
  Layer(Grid& grid, uint8_t free) : grid_(grid), free_(free) { grid_.fill(free); }

  // Moves the cursor past covered cells; false when it reaches the end of the tray.
  bool seekFree() {
    while (cursor_ < kCells && grid_[cursor_] != free_) ++cursor_;
    return cursor_ < kCells;
  }

  // Covers the block at the free cell the cursor has reached and advances by its width.
  bool place(BlockSize size, uint8_t value) {
    if (!fits(cursor_, size)) return false;
    fill(grid_, cursor_, size, value);
    cursor_ += size.width;
    return true;
  }

  // seekFree, then place.
  bool lay(BlockSize size, uint8_t value) { return seekFree() && place(size, value); }

  int cursor() const { return cursor_; }

private:
  Grid& grid_;
  uint8_t free_;
  int cursor_ = 0;
};

bool layLetter(Layer& layer, char letter) {
  BlockSize size;
  return blockSize(letter, size) && layer.lay(size, static_cast<uint8_t>(letter));
}

// The shape of an image character; the board letter decides a 2-cell block's orientation.
bool imageSize(char identity, char boardLetter, BlockSize& size) {
  if (identity == '.' || (identity >= '5' && identity <= '8')) size = {1, 1};
  else if (identity >= '0' && identity <= '4') size = boardLetter == 'X' ? BlockSize{2, 1} : BlockSize{1, 2};
  else if (identity == '9') size = {2, 2};
  else return false;
  return true;
}

// The scan both writers share: each non-free cell in reading order is a block's anchor;
// its size comes from sizeAt, its other cells become free and its character is appended.
template <class Out, class SizeAt>
bool scan(Grid& grid, uint8_t free, Out& out, SizeAt sizeAt) {
  for (int cell = 0; cell < kCells; ++cell) {
    const uint8_t value = grid[cell];
    if (value == free) continue;
    BlockSize size;
    if (!sizeAt(cell, value, size) || !fits(cell, size)) return false;
    fill(grid, cell, size, free);
    out.push_back(static_cast<char>(value));
  }
  return true;
}

}  // namespace

bool layBoard(std::string_view board, Grid& grid) {
  Layer layer(grid, kBoardFree);
  for (char letter : board)
    if (!layLetter(layer, letter)) return false;
  return true;
}

bool writeBoard(Grid grid, std::string& out) {
  WrittenBoard written;
  const bool whole = writeBoard(grid, written);
  out.assign(written.view());
  return whole;
}

// The scan of the shared writer, for the five letters: each block's other cells are
// cleared (its anchor cell is not read again). Each letter stands on its own anchor cell,
// so at most kCells of them are written. Called for every step of the successor search.
bool writeBoard(Grid grid, WrittenBoard& out) {
  uint8_t length = 0;
  bool whole = true;
  for (int cell = 0; cell < kCells && whole; ++cell) {
    const uint8_t value = grid[cell];
    if (value == kBoardFree) continue;
    const bool lastColumn = cell % kColumns == kColumns - 1, lastRow = cell >= kCells - kColumns;
    switch (value) {
      case 'S':
      case '.':
        break;
      case 'X':
        whole = !lastColumn;
        if (whole) grid[cell + 1] = kBoardFree;
        break;
      case 'Y':
        whole = !lastRow;
        if (whole) grid[cell + kColumns] = kBoardFree;
        break;
      case 'C':
        whole = !lastColumn && !lastRow;
        if (whole) grid[cell + 1] = grid[cell + kColumns] = grid[cell + kColumns + 1] = kBoardFree;
        break;
      default:
        whole = false;
    }
    if (whole) out.letters[length++] = static_cast<char>(value);
  }
  out.length = length;
  out.letters[length] = '\0';
  return whole;
}

bool layImage(std::string_view image, std::string_view board, Grid& grid) {
  Layer layer(grid, kImageFree);
  for (std::size_t i = 0; i < image.size(); ++i) {
    const char letter = i < board.size() ? board[i] : '\0';
    BlockSize size;
    if (!imageSize(image[i], letter, size) || !layer.lay(size, static_cast<uint8_t>(image[i])))
      return false;
  }
  return true;
}

bool writeImage(Grid image, const Grid& letters, std::string& out) {
  out.clear();
  const bool scanned = scan(image, kImageFree, out, [&](int cell, uint8_t value, BlockSize& size) {
    return imageSize(static_cast<char>(value), static_cast<char>(letters[cell]), size);
  });
  return scanned && out.size() == kPositionLength;
}

Layout layOut(std::string_view board) {
  Layout out;
  out.anchors.fill(-1);
  out.length = board.size();
  Layer layer(out.grid, kBoardFree);
  for (std::size_t i = 0; i < board.size(); ++i) {
    if (!layer.seekFree()) return out;
    out.anchors[i] = static_cast<int8_t>(layer.cursor());  // i < 20: each letter covers a cell
    BlockSize size;
    if (!blockSize(board[i], size) || !layer.place(size, static_cast<uint8_t>(board[i]))) return out;
  }
  out.laid = true;
  return out;
}

int Layout::indexAt(int cell) const {
  for (int i = 0; i < kCells; ++i)
    if (anchors[i] == cell) return i;
  return -1;
}

bool anchorOf(std::string_view board, int index, int& x, int& y) {
  if (index < 0 || static_cast<std::size_t>(index) >= board.size()) return false;
  const int cell = layOut(board.substr(0, std::min<std::size_t>(index + 1, kCells))).anchorAt(index);
  if (cell < 0) return false;
  x = cell % kColumns;
  y = cell / kColumns;
  return true;
}

int indexAt(std::string_view board, int x, int y) {
  if (x < 0 || x >= kColumns || y < 0 || y >= kRows) return -1;
  return layOut(board).indexAt(y * kColumns + x);
}

bool isEnding(std::string_view board) {
  constexpr int kGoalAnchor = 3 * kColumns + 1;
  Grid grid;
  Layer layer(grid, kBoardFree);
  for (char letter : board) {
    if (!layer.seekFree()) return false;
    if (letter == 'C' && layer.cursor() == kGoalAnchor) return true;
    BlockSize size;
    if (!blockSize(letter, size) || !layer.place(size, static_cast<uint8_t>(letter)))
      return false;
  }
  return false;
}

}  // namespace puzzle
