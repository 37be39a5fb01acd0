// A set of board strings for the move net's bookkeeping (hundreds of thousands of positions,
// each looked up several times). Positions over the five letters, 1 to 24 long, are packed
// into one 64-bit word and kept in an open-addressing table; any other text goes to a plain
// string set.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace puzzle {

class BoardSet {
public:
  bool contains(std::string_view board) const;
  // True when the board was not in the set before.
  bool insert(std::string_view board);
  // Room for count boards in all (no growth on the way there).
  void reserve(std::size_t count);
  // Asks the processor to fetch the board's first slot ahead of a look-up soon after: the
  // table is megabytes, and each look-up otherwise waits for memory.
  void prefetch(std::string_view board) const;

private:
  // The board as bijective base-6 digits (1 to 5 per letter), never 0; false for a text
  // that is empty, longer than 24 or holds another character.
  static bool pack(std::string_view board, uint64_t& key);
  std::size_t slotOf(uint64_t key) const;
  void grow();
  void rehashTo(std::size_t size);

  std::vector<uint64_t> slots_;  // 0 marks a free slot; the size is a power of two
  std::size_t used_ = 0;
  std::unordered_set<std::string> others_;
};

}  // namespace puzzle
