// The moves of a position: every position one block's continuous slide leads to.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "board.h"

namespace puzzle {

// The successor positions of a board string, in the order the search finds them: for each
// index of the string (empty cells included) a depth-first search of that block's slides,
// with its own visited list, trying up, down, left and right. A position the block has
// already reached is not listed again; positions found for different blocks are not
// compared. A string that cannot be laid gives none.
std::vector<std::string> successors(const std::string& board);

// The same search for callers that run it hundreds of thousands of times: its lists keep
// their room from one board to the next, so a search touches the heap only while they grow.
class SuccessorSearch {
public:
  // The successors of the board, valid until the next call.
  const std::vector<WrittenBoard>& of(std::string_view board);
  // The same list through the search over board strings, which `of` takes only for boards
  // that do not cover the tray block by block (tests compare the two).
  const std::vector<WrittenBoard>& byStrings(std::string_view board);

private:
  std::vector<WrittenBoard> visited_;  // the positions the current block has reached
  std::vector<WrittenBoard> found_;
};

}  // namespace puzzle
