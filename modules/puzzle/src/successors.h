// The moves of a position: every position one block's continuous slide leads to.
#pragma once
#include <string>
#include <vector>

namespace puzzle {

// The successor positions of a board string, in the order the search finds them: for each
// index of the string (empty cells included) a depth-first search of that block's slides,
// with its own visited list, trying up, down, left and right. A position the block has
// already reached is not listed again; positions found for different blocks are not
// compared. A string that cannot be laid gives none.
std::vector<std::string> successors(const std::string& board);

}  // namespace puzzle
