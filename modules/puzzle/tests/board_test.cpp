// The board logic directly: laying and writing board and image strings, anchors, the letter
// at an anchor and the goal test.
#include <gtest/gtest.h>

#include <string>

#include "board.h"

namespace puzzle {
namespace {

// A grid as five rows of four characters, free cells as "_".
std::string rows(const Grid& grid, uint8_t free) {
  std::string out;
  for (int cell = 0; cell < kCells; ++cell) {
    if (cell > 0 && cell % kColumns == 0) out += '/';
    out += grid[cell] == free ? '_' : static_cast<char>(grid[cell]);
  }
  return out;
}

Grid gridOf(const std::string& shown, uint8_t free) {
  Grid grid{};
  int cell = 0;
  for (char c : shown)
    if (c != '/') grid[cell++] = c == '_' ? free : static_cast<uint8_t>(c);
  return grid;
}

TEST(Board, BlockSizes) {
  struct Case {
    char letter;
    bool known;
    int width, height;
  } cases[] = {{'Q', false, 0, 0}, {'\0', false, 0, 0}, {'c', false, 0, 0}, {'C', true, 2, 2},
               {'X', true, 2, 1},  {'Y', true, 1, 2},   {'S', true, 1, 1},  {'.', true, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter));
    BlockSize size{-1, -1};
    ASSERT_EQ(blockSize(c.letter, size), c.known);
    if (c.known) {
      EXPECT_EQ(size.width * 10 + size.height, c.width * 10 + c.height);
    }
  }
}

TEST(Board, LayingBoardStrings) {
  struct Case {
    const char* board;
    bool laid;
    const char* grid;  // as far as it was laid
  } cases[] = {
      {"SCSSSXXXX.X.S", false, "SCCS/SCCS/XXXX/XXXX/.XX."},  // one letter too many: tray full
      {"SQ", false, "S___/____/____/____/____"},               // unknown letter
      {"SSSC", false, "SSS_/____/____/____/____"},             // "C" from column 3
      {"SSSX", false, "SSS_/____/____/____/____"},             // "X" from column 3
      {"XXXXXXXXY", false, "XXXX/XXXX/XXXX/XXXX/____"},        // "Y" from row 4
      {"XXXXXXXXC", false, "XXXX/XXXX/XXXX/XXXX/____"},        // "C" from row 4
      {"XXXXXXXC", true, "XXXX/XXXX/XXXX/XXCC/__CC"},          // "C" from (2, 3) fits
      {"", true, "____/____/____/____/____"},
      {"SCSSSXXXX.X.", true, "SCCS/SCCS/XXXX/XXXX/.XX."},
      {"YCYYXYSSS..S", true, "YCCY/YCCY/YXXY/YSSY/S..S"},
      // Covered cells are not tested: the "X" lands on the lower half of the "Y".
      {"SYSSX", true, "SYSS/XX__/____/____/____"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    Grid grid;
    EXPECT_EQ(layBoard(c.board, grid), c.laid);
    EXPECT_EQ(rows(grid, kBoardFree), c.grid);
  }
}

TEST(Board, WritingGridsAsBoardStrings) {
  struct Case {
    const char* grid;
    bool written;
    const char* board;
  } cases[] = {
      {"SCCQ/____/____/____/____", false, "SC"},    // unknown value ends the scan
      {"___X/____/____/____/____", false, ""},      // "X" in column 3
      {"____/____/____/____/Y___", false, ""},      // "Y" in row 4
      {"____/____/____/____/_C__", false, ""},      // "C" in row 4
      {"SCCS/SCCS/XXXX/XXXX/.XX.", true, "SCSSSXXXX.X."},
      {"____/____/____/____/____", true, ""},
      {"S_S_/____/____/____/____", true, "SS"},
      // Cleared cells are not tested for holding the same letter.
      {"CS__/SS__/____/____/____", true, "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    std::string out = "old";
    EXPECT_EQ(writeBoard(gridOf(c.grid, kBoardFree), out), c.written);
    EXPECT_EQ(out, c.board);
  }
}

TEST(Board, LayingAndWritingImageStrings) {
  struct Case {
    const char* image;
    const char* board;
    bool laid;
    const char* grid;
  } cases[] = {
      {"5A", "SC", false, "5___/____/____/____/____"},
      {"59", "SS", true, "599_/_99_/____/____/____"},
      {"596780123.4.", "SCSSSXXXX.X.", true, "5996/7998/0011/2233/.44."},
      // A board string shorter than the image: the missing letters are not "X".
      // A board string shorter than the image: the missing letters are not "X", so the
      // last 2-cell block stands upright in row 4 and does not fit.
      {"596780123.4.", "SCSSS", false, "5996/7998/0123/0123/.___"},
      {"596780", "", true, "5996/7998/0___/0___/____"},
      {"5555555555555555555555", "", false, "5555/5555/5555/5555/5555"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.image) + " with " + c.board);
    Grid grid;
    EXPECT_EQ(layImage(c.image, c.board, grid), c.laid);
    EXPECT_EQ(rows(grid, kImageFree), c.grid);
  }

  Grid letters;
  ASSERT_TRUE(layBoard("SCSSSXXXX.X.", letters));
  struct Back {
    const char* grid;
    bool written;
    const char* image;
  } backs[] = {
      {"5996/7998/0011/2233/.44.", true, "596780123.4."},
      {"5996/7998/0011/2233/.4__", false, "596780123.4"},  // eleven characters
      {"599A/7998/0011/2233/.44.", false, "59"},           // unknown value
      {"5996/7998/00_4/2233/.44.", false, "596780"},       // "4" horizontal from column 3
      {"5996/7998/0011/2233/.4_4", false, "596780123.4"},  // "4" upright from row 4
  };
  for (const Back& b : backs) {
    SCOPED_TRACE(b.grid);
    std::string out = "old";
    EXPECT_EQ(writeImage(gridOf(b.grid, kImageFree), letters, out), b.written);
    EXPECT_EQ(out, b.image);
  }
}

TEST(Board, AnchorsAndTheIndexAtAnAnchor) {
  struct Case {
    const char* board;
    int index;
    bool found;
    int x, y;
  } cases[] = {
      {"SCSSSXXXX.X.", -1, false, 0, 0},
      {"SCSSSXXXX.X.", 12, false, 0, 0},
      {"SCSSSXXXX.X.S", 12, false, 0, 0},  // the letters before it fill the tray
      {"SQSS", 2, false, 0, 0},            // the laying before it fails
      {"SCSSSXXXX.X.", 0, true, 0, 0},
      {"SCSSSXXXX.X.", 1, true, 1, 0},
      {"SCSSSXXXX.X.", 3, true, 0, 1},
      {"SCSSSXXXX.X.", 4, true, 3, 1},
      {"SCSSSXXXX.X.", 10, true, 1, 4},
      {"SCSSSXXXX.X.", 11, true, 3, 4},
      {"SQ", 1, true, 1, 0},  // the letter at the index itself is not tested
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.board) + " at " + std::to_string(c.index));
    int x = -7, y = -7;
    ASSERT_EQ(anchorOf(c.board, c.index, x, y), c.found);
    if (c.found) {
      EXPECT_EQ(x * 10 + y, c.x * 10 + c.y);
      EXPECT_EQ(indexAt(c.board, c.x, c.y), c.index);
    }
  }
  struct Missing {
    const char* board;
    int x, y;
  } missing[] = {{"SCSSSXXXX.X.", 2, 0},   // inside the "C", not its anchor
                 {"SCSSSXXXX.X.", 4, 0},   // outside the tray
                 {"SCSSSXXXX.X.", -1, 1},
                 {"SQSS", 3, 0},           // after a failed laying
                 {"", 0, 0}};
  for (const Missing& m : missing) {
    SCOPED_TRACE(std::string(m.board) + " (" + std::to_string(m.x) + "," + std::to_string(m.y) + ")");
    EXPECT_EQ(indexAt(m.board, m.x, m.y), -1);
  }
}

TEST(Board, GoalTest) {
  struct Case {
    const char* board;
    bool ending;
  } cases[] = {
      {"", false},
      {"XXXXXSSSCS.Q", true},   // stops at the "C": later letters are not examined
      {"XXXXXQSSCS..", false},  // the laying fails first
      {"XXXXXSSSCS..", true},
      {"XXXXXSSSSC..", false},  // "C" at column 2
      {"SCSSSXXXX.X.", false},
      {"SCYSXXXXS..S", false},
      {"YCYYXYSSS..S", false},
      {"YCYXXSXSS..S", false},
      {"SYYYSXSSXC..", false},
      {"YCYYYSYSS..S", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    EXPECT_EQ(isEnding(c.board), c.ending);
  }
}

}  // namespace
}  // namespace puzzle
