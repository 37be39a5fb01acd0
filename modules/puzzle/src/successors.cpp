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
  int enterX, enterY, leaveX, leaveY, dx, dy, count, newX, newY;
};

// Calls tryStep(step) for each direction a w x h block at (x, y) has room to slide in, up, down,
// left and right, in the order the search tries them.
template <class Try>
void forEachStep(int x, int y, int w, int h, Try&& tryStep) {
  if (y > 0) tryStep(Step{x, y - 1, x, y + h - 1, 1, 0, w, x, y - 1});
  if (y + h <= kRows - 1) tryStep(Step{x, y + h, x, y, 1, 0, w, x, y + 1});
  if (x > 0) tryStep(Step{x - 1, y, x + w - 1, y, 0, 1, h, x - 1, y});
  if (x + w <= kColumns - 1) tryStep(Step{x + w, y, x, y, 0, 1, h, x + 1, y});
}

// The grid with the block slid one cell.
Grid slid(const Grid& grid, char letter, const Step& s) {
  Grid moved = grid;
  setCells(moved, s.enterX, s.enterY, s.dx, s.dy, s.count, static_cast<uint8_t>(letter));
  setCells(moved, s.leaveX, s.leaveY, s.dx, s.dy, s.count, '.');
  return moved;
}

bool reached(const std::vector<WrittenBoard>& visited, std::string_view board) {
  return std::any_of(visited.begin(), visited.end(),
                     [&](const WrittenBoard& seen) { return seen.view() == board; });
}

// The search as stated, over board strings: any string that can be laid.
struct StringSearch {
  std::vector<WrittenBoard>& visited;
  std::vector<WrittenBoard>& found;

  // The search of the block at index of a laid-out board (every letter placed, so the
  // board has at most one letter per cell).
  void genMoves(std::string_view board, const Layout& layout, int index) {
    if (reached(visited, board)) return;
    visited.emplace_back().assign(board);
    if (index < 0 || static_cast<std::size_t>(index) >= board.size() || board[index] == '.') return;
    const char letter = board[index];
    BlockSize size;
    const int anchor = layout.anchorAt(index);
    if (!blockSize(letter, size) || anchor < 0 || !layout.laid) return;
    forEachStep(anchor % kColumns, anchor / kColumns, size.width, size.height,
                [&](const Step& step) { tryStep(layout.grid, letter, step); });
  }

  // Slides the block one cell when the cells it enters are empty; a position not reached
  // before is listed and searched on from the block's new anchor.
  void tryStep(const Grid& grid, char letter, const Step& s) {
    if (!cellsEmpty(grid, s.enterX, s.enterY, s.dx, s.dy, s.count)) return;
    WrittenBoard next;
    // A grid from a malformed string may write only in part.
    writeBoard(slid(grid, letter, s), next);
    if (reached(visited, next.view())) return;
    found.push_back(next);
    const Layout nextLayout = layOut(next.view());
    genMoves(next.view(), nextLayout, nextLayout.indexAt(s.newY * kColumns + s.newX));
  }
};

// Whether the laid board covers every cell with exactly one block (its blocks' areas add
// up to the tray's). Every position of the puzzle does. Then each block's anchor is the
// first of its cells in reading order, so writing the grid gives the board string back and
// laying that string gives the grid back: two grids write the same string only when they
// are equal. A slide into empty cells keeps this true.
bool tilesTheTray(std::string_view board, const Layout& layout) {
  if (!layout.laid) return false;
  int area = 0;
  for (char letter : board) {
    BlockSize size;
    if (!blockSize(letter, size)) return false;  // not when laid: every letter is known
    area += size.width * size.height;
  }
  return area == kCells && std::none_of(layout.grid.begin(), layout.grid.end(),
                                        [](uint8_t cell) { return cell == kBoardFree; });
}

// The same search on a board that tiles the tray. While one block slides the others stay,
// so the positions it reaches differ only in its anchor: the visited list is a set of
// anchor cells. The position is kept as bit masks over the cells (one bit per cell, cell
// y * 4 + x): the anchors of its blocks and its empty cells (each an empty block of its
// own), beside the letter standing at each anchor. A position found is written as the
// letters at its anchors in reading order.
struct TilingSearch {
  std::vector<WrittenBoard>& found;
  char letter;
  int width, height;
  uint32_t anchorsReached;  // the sliding block's

  struct Position {
    Grid letters;  // the letter at each anchor; other cells are not read
    uint32_t anchors, empty;
  };

  // The sliding block at `anchor` of the position; tries up, down, left and right.
  void from(const Position& at, int anchor) {
    const int x = anchor % kColumns, y = anchor / kColumns;
    const uint32_t row = (1u << width) - 1;            // the block's width along a row
    const uint32_t column = height == 1 ? 1u : 0x11u;  // its height down a column
    const int up = anchor - kColumns, down = anchor + kColumns;
    const int left = anchor - 1, right = anchor + 1;
    if (y > 0) step(at, anchor, up, row << up, row << (up + height * kColumns));
    if (y + height < kRows)
      step(at, anchor, down, row << (anchor + height * kColumns), row << anchor);
    if (x > 0) step(at, anchor, left, column << left, column << (left + width));
    if (x + width < kColumns) step(at, anchor, right, column << (anchor + width), column << anchor);
  }

  // One slide: the block enters the cells `entered` (empty ones) and leaves `left`, which
  // become empty blocks; its anchor moves to `to`.
  void step(const Position& at, int anchor, int to, uint32_t entered, uint32_t left) {
    const uint32_t toBit = 1u << to;
    if ((anchorsReached & toBit) != 0 || (entered & ~at.empty) != 0) return;
    anchorsReached |= toBit;
    Position next{at.letters, (at.anchors & ~(1u << anchor) & ~entered) | left | toBit,
                  (at.empty & ~entered) | left};
    for (uint32_t rest = left; rest != 0; rest &= rest - 1) next.letters[__builtin_ctz(rest)] = '.';
    next.letters[to] = static_cast<uint8_t>(letter);
    WrittenBoard& written = found.emplace_back();
    uint8_t length = 0;
    for (uint32_t rest = next.anchors; rest != 0; rest &= rest - 1)
      written.letters[length++] = static_cast<char>(next.letters[__builtin_ctz(rest)]);
    written.letters[length] = '\0';
    written.length = length;
    from(next, to);
  }
};

}  // namespace

const std::vector<WrittenBoard>& SuccessorSearch::of(std::string_view board) {
  found_.clear();
  const Layout layout = layOut(board);
  // A board that cannot be laid gives none: every block's search stops before its first
  // step. A laid one holds at most one letter per cell, as every board the search writes.
  if (!layout.laid) return found_;
  if (tilesTheTray(board, layout)) {
    TilingSearch::Position start{layout.grid, 0, 0};
    for (std::size_t i = 0; i < board.size(); ++i) {
      start.anchors |= 1u << layout.anchors[i];
      if (board[i] == '.') start.empty |= 1u << layout.anchors[i];
    }
    for (std::size_t i = 0; i < board.size(); ++i) {
      BlockSize size;
      if (board[i] == '.' || !blockSize(board[i], size)) continue;
      const int anchor = layout.anchors[i];
      TilingSearch search{found_, board[i], size.width, size.height, 1u << anchor};
      search.from(start, anchor);
    }
    return found_;
  }
  return byStrings(board);
}

const std::vector<WrittenBoard>& SuccessorSearch::byStrings(std::string_view board) {
  found_.clear();
  const Layout layout = layOut(board);
  if (!layout.laid) return found_;
  StringSearch search{visited_, found_};
  for (std::size_t i = 0; i < board.size(); ++i) {
    visited_.clear();
    search.genMoves(board, layout, static_cast<int>(i));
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
