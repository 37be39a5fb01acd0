// The move net's set of board strings: packed positions and other texts alike.
#include <gtest/gtest.h>

#include <string>

#include "board_set.h"

namespace puzzle {
namespace {

TEST(BoardSet, HoldsEveryTextOnce) {
  const std::string texts[] = {
      "",                            // not packed: empty
      "SCSSSXXXX.X.Q",               // not packed: another character
      std::string(25, 'S'),          // not packed: too long
      std::string(24, 'C'),          // the longest packed text
      "SCSSSXXXX.X.", "SCSSSXXXX.X", ".", "S", "..", "S.", ".S",
  };
  BoardSet set;
  for (const std::string& text : texts) {
    SCOPED_TRACE("'" + text + "'");
    EXPECT_FALSE(set.contains(text));
    EXPECT_TRUE(set.insert(text));
    EXPECT_TRUE(set.contains(text));
    EXPECT_FALSE(set.insert(text));
  }
  for (const std::string& text : texts) EXPECT_TRUE(set.contains(text)) << text;
  EXPECT_FALSE(set.contains(std::string(23, 'C')));
}

TEST(BoardSet, GrowsWithoutLosingMembers) {
  const char letters[] = ".SXYC";
  BoardSet set;
  std::string board(8, '.');
  for (int n = 0; n < 20000; ++n) {
    for (int i = 0, v = n; i < 8; ++i, v /= 5) board[i] = letters[v % 5];
    ASSERT_TRUE(set.insert(board)) << board;
  }
  for (int n = 0; n < 20000; n += 7) {
    for (int i = 0, v = n; i < 8; ++i, v /= 5) board[i] = letters[v % 5];
    ASSERT_TRUE(set.contains(board)) << board;
  }
  EXPECT_FALSE(set.contains("CCCCCCCCC"));
}

}  // namespace
}  // namespace puzzle
