// Successor lists: one block's continuous slides, each block searched on its own, in the
// order the depth-first search finds them.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <unordered_set>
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
      // Boards that leave cells uncovered: rows SYS. / XXY. / S..., the rest uncovered;
      // rows CCCC / CCCC / .., the rest uncovered.
      {"SYS.XS", {"SY.SXS"}},
      {"CC..", {"..CC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    EXPECT_EQ(successors(c.board), c.expected);
  }
}

// Every position of the puzzle covers the tray block by block and is searched by its blocks'
// anchors; other boards are searched over strings. Both searches agree on the first 20,000
// positions of the net, breadth first from the start positions.
TEST(Successors, BothSearchesAgreeOnThePositionsOfTheNet) {
  SuccessorSearch search;
  std::deque<std::string> queue(kBeginNodes.begin(), kBeginNodes.end());
  std::unordered_set<std::string> seen(queue.begin(), queue.end());
  std::size_t compared = 0;
  for (; !queue.empty() && compared < 20000; ++compared) {
    const std::string board = queue.front();
    queue.pop_front();
    List byAnchors, byStrings;
    for (const WrittenBoard& next : search.of(board)) byAnchors.emplace_back(next.view());
    for (const WrittenBoard& next : search.byStrings(board)) byStrings.emplace_back(next.view());
    ASSERT_EQ(byAnchors, byStrings) << board;
    for (std::string& next : byAnchors)
      if (seen.insert(next).second) queue.push_back(std::move(next));
  }
  EXPECT_EQ(compared, 20000u);
}

}  // namespace
}  // namespace puzzle
