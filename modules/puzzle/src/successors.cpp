// Depth-first search of each block's slides.
#include "successors.h"

#include <algorithm>

#include "board.h"

namespace puzzle {
namespace {

struct Search {
  std::vector<std::string> visited;  // the positions this block has reached, the start first
  std::vector<std::string>& found;
};

bool cellsEmpty(const Grid& grid, int x0, int y0, int dx, int dy, int count) {
  for (int k = 0; k < count; ++k)
    if (grid[(y0 + k * dy) * kColumns + x0 + k * dx] != '.') return false;
  return true;
}

void setCells(Grid& grid, int x0, int y0, int dx, int dy, int count, uint8_t value) {
  for (int k = 0; k < count; ++k) grid[(y0 + k * dy) * kColumns + x0 + k * dx] = value;
}

// One direction a block may slide: the line of cells it moves into, the line it leaves,
// both running along (dx, dy) for `count` cells, and the anchor after the step.
struct Step {
  bool allowed;
  int enterX, enterY, leaveX, leaveY, dx, dy, count, newX, newY;
};

void genMoves(Search& search, const std::string& board, const Layout& layout, int index);

// Slides the block one cell when the cells it enters are empty; a position not reached
// before is listed and searched on from the block's new anchor.
void tryStep(Search& search, const Grid& grid, char letter, const Step& s) {
  if (!s.allowed || !cellsEmpty(grid, s.enterX, s.enterY, s.dx, s.dy, s.count)) return;
  Grid moved = grid;
  setCells(moved, s.enterX, s.enterY, s.dx, s.dy, s.count, static_cast<uint8_t>(letter));
  setCells(moved, s.leaveX, s.leaveY, s.dx, s.dy, s.count, '.');
  std::string next;
  writeBoard(moved, next);  // a grid from a malformed string may write only in part
  if (std::find(search.visited.begin(), search.visited.end(), next) != search.visited.end())
    return;
  search.found.push_back(next);
  const Layout nextLayout = layOut(next);
  genMoves(search, next, nextLayout, nextLayout.indexAt(s.newY * kColumns + s.newX));
}

// The search of the block at index of a laid-out board.
void genMoves(Search& search, const std::string& board, const Layout& layout, int index) {
  if (std::find(search.visited.begin(), search.visited.end(), board) != search.visited.end())
    return;
  search.visited.push_back(board);
  if (index < 0 || static_cast<std::size_t>(index) >= board.size() || board[index] == '.') return;
  const char letter = board[index];
  BlockSize size;
  const int anchor = layout.anchorAt(index);
  if (!blockSize(letter, size) || anchor < 0 || !layout.laid) return;
  const int x = anchor % kColumns, y = anchor / kColumns;
  const int w = size.width, h = size.height;
  const Step steps[] = {
      {y > 0, x, y - 1, x, y + h - 1, 1, 0, w, x, y - 1},              // up
      {y + h <= kRows - 1, x, y + h, x, y, 1, 0, w, x, y + 1},         // down
      {x > 0, x - 1, y, x + w - 1, y, 0, 1, h, x - 1, y},              // left
      {x + w <= kColumns - 1, x + w, y, x, y, 0, 1, h, x + 1, y},      // right
  };
  for (const Step& step : steps) tryStep(search, layout.grid, letter, step);
}

}  // namespace

std::vector<std::string> successors(const std::string& board) {
  std::vector<std::string> found;
  const Layout layout = layOut(board);
  for (std::size_t i = 0; i < board.size(); ++i) {
    Search search{{}, found};
    genMoves(search, board, layout, static_cast<int>(i));
  }
  return found;
}

}  // namespace puzzle
