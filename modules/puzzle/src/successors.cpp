// Depth-first search of each block's slides.
#include "successors.h"

#include <algorithm>

namespace puzzle {

namespace {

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

bool reached(const std::vector<WrittenBoard>& visited, std::string_view board) {
  return std::any_of(visited.begin(), visited.end(),
                     [&](const WrittenBoard& seen) { return seen.view() == board; });
}

WrittenBoard copyOf(std::string_view board) {
  WrittenBoard copy;
  for (char letter : board) copy.push_back(letter);
  return copy;
}

// The search of one block over the search's lists.
struct SearchSteps {
  std::vector<WrittenBoard>& visited;
  std::vector<WrittenBoard>& found;

  // The search of the block at index of a laid-out board (every letter placed, so the
  // board has at most one letter per cell).
  void genMoves(std::string_view board, const Layout& layout, int index) {
    if (reached(visited, board)) return;
    visited.push_back(copyOf(board));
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
    for (const Step& step : steps) tryStep(layout.grid, letter, step);
  }

  // Slides the block one cell when the cells it enters are empty; a position not reached
  // before is listed and searched on from the block's new anchor.
  void tryStep(const Grid& grid, char letter, const Step& s) {
    if (!s.allowed || !cellsEmpty(grid, s.enterX, s.enterY, s.dx, s.dy, s.count)) return;
    Grid moved = grid;
    setCells(moved, s.enterX, s.enterY, s.dx, s.dy, s.count, static_cast<uint8_t>(letter));
    setCells(moved, s.leaveX, s.leaveY, s.dx, s.dy, s.count, '.');
    WrittenBoard next;
    writeBoard(moved, next);  // a grid from a malformed string may write only in part
    if (reached(visited, next.view())) return;
    found.push_back(next);
    const Layout nextLayout = layOut(next.view());
    genMoves(next.view(), nextLayout, nextLayout.indexAt(s.newY * kColumns + s.newX));
  }
};

}  // namespace

const std::vector<WrittenBoard>& SuccessorSearch::of(std::string_view board) {
  found_.clear();
  const Layout layout = layOut(board);
  // A board that cannot be laid gives none: every block's search stops before its first
  // step. A laid one holds at most one letter per cell, as every board the search writes.
  if (!layout.laid) return found_;
  SearchSteps steps{visited_, found_};
  for (std::size_t i = 0; i < board.size(); ++i) {
    visited_.clear();
    steps.genMoves(board, layout, static_cast<int>(i));
  }
  return found_;
}

std::vector<std::string> successors(const std::string& board) {
  SuccessorSearch search;
  std::vector<std::string> out;
  for (const WrittenBoard& next : search.of(board)) out.emplace_back(next.view());
  return out;
}

}  // namespace puzzle
