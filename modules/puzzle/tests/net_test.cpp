// The move net through the real runtime: a part of it checked node by node against a native
// walk, and the whole net once through the module's call.
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "board.h"
#include "move_net.h"
#include "platform/debug.h"
#include "puzzle_host.h"
#include "successors.h"

namespace puzzle_test {
namespace {

// Counts the debugger-output writes while it lives and keeps the first and the last.
class ProgressLines {
public:
  ProgressLines() {
    previous_ = platform::setDebugSink([this](std::string_view line) {
      if (count == 0) first = line;
      last = line;
      ++count;
    });
  }
  ~ProgressLines() { platform::setDebugSink(std::move(previous_)); }

  std::size_t count = 0;
  std::string first, last;

private:
  platform::DebugSink previous_;
};

// The breadth-first walk done natively: how many queue elements it takes and which
// positions it reaches.
struct Walk {
  std::size_t taken = 0;
  std::unordered_set<std::string> reached;
};

Walk walkFrom(std::span<const char* const> starts) {
  Walk walk;
  std::deque<std::string> queue(starts.begin(), starts.end());
  while (!queue.empty()) {
    ++walk.taken;
    std::string board = std::move(queue.front());
    queue.pop_front();
    if (!walk.reached.insert(board).second) continue;
    for (std::string& next : puzzle::successors(board))
      if (walk.reached.count(next) == 0) queue.push_back(std::move(next));
  }
  return walk;
}

// The 2x2 block is anchored at column 1, row 3 (cells 13, 14, 17, 18).
bool largeBlockAtTheExit(const std::string& board) {
  puzzle::Grid grid;
  if (!puzzle::layBoard(board, grid)) return false;
  return grid[13] == 'C' && grid[14] == 'C' && grid[17] == 'C' && grid[18] == 'C';
}

class PuzzleNet : public PuzzleHost {};

// A part of the net, walked from three small positions (one given twice) through the runtime's
// containers: every node checked against the native walk, the summary line read, a
// second walk on the same net adding nothing, a member the net held before kept.
TEST_F(PuzzleNet, NodesAndProgressLinesOfAPartOfTheNet) {
  // Rows XXXX XXXX XXXX SCC. .CC. (a goal position); XXXX XXXX XXXX XXXX S..S.
  const char* const starts[] = {"XXXXXXSC...", "XXXXXXXXS..S", "XXXXXXSC..."};
  const Walk walk = walkFrom(starts);
  YUB_X net = objectOf({}), before(7), other("other");
  ASSERT_EQ(objmodel::sendCall(net.getObject(), "set", nullptr, {&other, &before}), 1);
  {
    ProgressLines lines;
    puzzle::buildNetFrom(&net, starts);
    // One summary line, not one per queue element.
    EXPECT_EQ(lines.count, 1u);
    EXPECT_EQ(lines.first, "HuaRongDao::createNet: " + std::to_string(walk.taken) +
                               " queue elements taken, " + std::to_string(walk.reached.size() + 1) +
                               " positions in the net (" + std::to_string(walk.reached.size()) +
                               " added)\n");
  }
  const int32_t size = sizeOf(net);
  ASSERT_EQ(static_cast<std::size_t>(size), walk.reached.size() + 1);
  EXPECT_EQ(elementsOf(net)[0], "other=7");

  int32_t goals = 0;
  for (int32_t i = 1; i < size; ++i) {
    YUB_X index(i), name, node;
    ASSERT_EQ(objmodel::sendCall(net.getObject(), "get", &node, {&index, &name}), 1);
    const std::string key = textOf(name);
    SCOPED_TRACE(key);
    std::vector<std::string> members;
    for (const std::string& m : elementsOf(node)) members.push_back(m.substr(0, m.find('=')));
    ASSERT_EQ(members, (std::vector<std::string>{"key", "finish", "nexts"}));
    EXPECT_EQ(textOf(member(node, "key")), key);
    EXPECT_EQ(intOf(member(node, "finish")), largeBlockAtTheExit(key) ? 1 : 0);
    std::vector<std::string> expected;
    for (const std::string& next : puzzle::successors(key)) expected.push_back("'" + next + "'");
    EXPECT_EQ(elementsOf(member(node, "nexts")), expected);
    goals += largeBlockAtTheExit(key);
  }
  EXPECT_GT(goals, 0);
  EXPECT_LT(goals, size - 1);

  ProgressLines again;
  puzzle::buildNetFrom(&net, starts);
  EXPECT_EQ(again.count, 1u);
  EXPECT_EQ(again.first, "HuaRongDao::createNet: 3 queue elements taken, " +
                             std::to_string(size) + " positions in the net (0 added)\n");
  EXPECT_EQ(sizeOf(net), size);
}

// The whole net through the module's call, once: its size, the summary line, a sample of
// its nodes, and a second call adding nothing.
TEST_F(PuzzleNet, WholeNetFromTheStartPositions) {
  YUB_X net, result;
  {
    ProgressLines lines;
    ASSERT_EQ(send("HuaRongDao::createNet", &result, {&net}), 1);
    EXPECT_EQ(show(result), "1");
    // Queue elements taken as the native walk counts them, in one summary line.
    EXPECT_EQ(lines.count, 1u);
    EXPECT_EQ(lines.first, "HuaRongDao::createNet: 423737 queue elements taken, 232939 "
                           "positions in the net (232939 added)\n");
  }
  const int32_t size = sizeOf(net);
  ASSERT_EQ(size, 232939);

  int32_t goals = 0;
  for (int32_t i = 0; i < size; i += 101) {
    YUB_X index(i), name, node;
    ASSERT_EQ(objmodel::sendCall(net.getObject(), "get", &node, {&index, &name}), 1);
    const std::string key = textOf(name);
    ASSERT_EQ(textOf(member(node, "key")), key);
    ASSERT_EQ(intOf(member(node, "finish")), largeBlockAtTheExit(key) ? 1 : 0) << key;
    ASSERT_TRUE(member(node, "nexts").isObject()) << key;
    goals += largeBlockAtTheExit(key);
  }
  EXPECT_GT(goals, 0);

  // The first node, its successors as getCntNodes gives them.
  const YUB_X first = at(net, 0);
  EXPECT_EQ(elementsOf(first), (std::vector<std::string>{"key='SCSSSXXXX.X.'", "finish=0",
                                                         "nexts=object"}));
  EXPECT_EQ(elementsOf(member(first, "nexts")),
            (std::vector<std::string>{"'SCSSSXXXXX..'", "'SCSSSXXXX..X'"}));

  // Again on the same net: the six start positions are held, so nothing is added.
  ProgressLines again;
  ASSERT_EQ(send("HuaRongDao::createNet", &result, {&net}), 1);
  EXPECT_EQ(again.count, 1u);
  EXPECT_EQ(again.first, "HuaRongDao::createNet: 6 queue elements taken, " +
                             std::to_string(size) + " positions in the net (0 added)\n");
  EXPECT_EQ(sizeOf(net), size);
}

}  // namespace
}  // namespace puzzle_test
