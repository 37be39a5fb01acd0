// Successor lists: one block's continuous slides, each block searched on its own, in the
// order the depth-first search finds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "successors.h"

namespace puzzle {
namespace {

using List = std::vector<std::string>;

TEST(Successors, OrderOfTheSearch) {
  struct Case {
    const char* board;
    List expected;
  } cases[] = {
      {"SQ", {}},                    // cannot be laid
      {"", {}},
      {"SSSSSSSSSSSSSSSSSSSS", {}},  // no empty cell
      {"SCSSSXXXX.X.", {"SCSSSXXXXX..", "SCSSSXXXX..X"}},
      {"SCYSXXXXS..S", {"SCYSXXXX.S.S", "SCYSXXXX..SS", "SCYSXXXXS.S.", "SCYSXXXXSS.."}},
      // Rows CCXX / CCXX / XXXX / XXS. / XXS.: the upper small block slides right, then
      // turns down; the lower one slides right, then turns up.
      {"CXXXXXS.XS.", {"CXXXXX.SXS.", "CXXXXX..XSS", "CXXXXXS.X.S", "CXXXXXSSX.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    EXPECT_EQ(successors(c.board), c.expected);
  }
}

}  // namespace
}  // namespace puzzle
