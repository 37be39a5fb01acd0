// The move net through the real runtime: a part of it checked node by node against a native
// walk, and the whole net once through the module's call.
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "board.h"
#include "move_net.h"
#include "objmodel/container.h"
#include "platform/debug.h"
#include "platform/thread_stop.h"
#include "puzzle_host.h"
#include "successors.h"

namespace puzzle_test {
namespace {

// Counts the debugger-output writes while it lives and keeps the first and the last; the
// lines of each place are counted afresh, as in a new program.
class ProgressLines {
public:
  ProgressLines() {
    platform::forgetLinesOutsideRuns();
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

// A net made by the walk itself (the value held no object), or an empty object a script
// made, holds each position by name and makes its node when a call first reads it:
// whichever call reads a member (by name, by index, by reference, through another
// container's copy or a part the net copies itself), it gets the node the walk would have
// stored, the same object every time, and never the placeholder.
TEST_F(PuzzleNet, ANetMadeByTheWalkGivesEveryNodeHoweverItIsRead) {
  const char* const starts[] = {"XXXXXXSC...", "XXXXXXXXS..S"};
  const Walk walk = walkFrom(starts);
  // The node a walk on an existing container stores, shown member by member.
  auto expectedNode = [](const std::string& board) {
    std::vector<std::string> nexts;
    for (const std::string& next : puzzle::successors(board)) nexts.push_back("'" + next + "'");
    return std::make_pair(largeBlockAtTheExit(board) ? 1 : 0, nexts);
  };
  auto checkNode = [&](const YUB_X& node, const std::string& board) {
    SCOPED_TRACE(board);
    ASSERT_TRUE(node.isObject()) << show(node);
    std::vector<std::string> members;
    for (const std::string& m : elementsOf(node)) members.push_back(m.substr(0, m.find('=')));
    EXPECT_EQ(members, (std::vector<std::string>{"key", "finish", "nexts"}));
    EXPECT_EQ(textOf(member(node, "key")), board);
    const auto [finish, nexts] = expectedNode(board);
    EXPECT_EQ(intOf(member(node, "finish")), finish);
    EXPECT_EQ(elementsOf(member(node, "nexts")), nexts);
  };
  auto boardAt = [](const YUB_X& net, int32_t i) {
    YUB_X index(i), name, value;
    objmodel::sendCall(net.getObject(), "get", &value, {&index, &name});
    return textOf(name);
  };

  struct Read {
    const char* how;
    // The node of the board, read from the net as a script would.
    std::function<YUB_X(const YUB_X& net, const std::string& board, int32_t index)> node;
  } reads[] = {
      {"get by name",
       [](const YUB_X& net, const std::string& board, int32_t) { return member(net, board.c_str()); }},
      {"get by index", [](const YUB_X& net, const std::string&, int32_t i) { return at(net, i); }},
      {"get by index with the name",
       [](const YUB_X& net, const std::string&, int32_t i) {
         YUB_X index(i), name, value;
         objmodel::sendCall(net.getObject(), "get", &value, {&index, &name});
         return value;
       }},
      {"getPtr by name",
       [](const YUB_X& net, const std::string& board, int32_t) {
         YUB_X key(board.c_str()), ref;
         objmodel::sendCall(net.getObject(), "getPtr", &ref, {&key});
         YUB_X node;
         if (ref.isRef()) node.assign(ref.deref());
         return node;
       }},
      {"a copy made by another container",
       [this, copy = std::make_shared<YUB_X>()](const YUB_X& net, const std::string&, int32_t i) {
         if (i == 0) {  // the first read, every node at once
           *copy = objectOf({});
           objmodel::sendCall(copy->getObject(), "cloneObject", nullptr,
                              {const_cast<YUB_X*>(&net)});
         }
         return at(*copy, i);
       }},
      {"a part of the net the net copies itself",
       [left = std::make_shared<YUB_X>()](const YUB_X& net, const std::string&, int32_t i) {
         if (i == 0) {  // the first read, every node at once
           YUB_X count(sizeOf(net));
           objmodel::sendCall(net.getObject(), "getLeft", left.get(), {&count});
         }
         return at(*left, i);
       }},
  };
  for (const bool emptyObject : {false, true})
  for (const Read& read : reads) {
    SCOPED_TRACE(read.how);
    SCOPED_TRACE(emptyObject ? "into an empty object" : "into a value holding none");
    YUB_X net;
    if (emptyObject) net = objectOf({});  // as "$net = newObject();" makes it
    {
      ProgressLines lines;
      puzzle::buildNetFrom(&net, starts);
      EXPECT_EQ(lines.first, "HuaRongDao::createNet: " + std::to_string(walk.taken) +
                                 " queue elements taken, " + std::to_string(walk.reached.size()) +
                                 " positions in the net (" + std::to_string(walk.reached.size()) +
                                 " added)\n");
    }
    // No node is made yet: the net's element paths go through its calls, which make them.
    EXPECT_EQ(YUB_Container::plain(net.getObject()), nullptr);
    const int32_t size = sizeOf(net);
    ASSERT_EQ(static_cast<std::size_t>(size), walk.reached.size());
    for (int32_t i = 0; i < size; ++i) {
      const std::string board = boardAt(net, i);
      ASSERT_EQ(walk.reached.count(board), 1u) << board;
      const YUB_X node = read.node(net, board, i);
      checkNode(node, board);
      // Made once: read again by name, it is the same object.
      EXPECT_EQ(member(net, board.c_str()).getObject(), node.getObject());
    }
    // Every node made, the net is an ordinary container again.
    EXPECT_EQ(YUB_Container::plain(net.getObject()), net.getObject());
    // A second walk finds every position held and makes nothing new.
    ProgressLines again;
    puzzle::buildNetFrom(&net, starts);
    EXPECT_EQ(again.first, "HuaRongDao::createNet: 2 queue elements taken, " +
                               std::to_string(size) + " positions in the net (0 added)\n");
  }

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

// A walk whose thread is asked to stop ends at its next check, well short of the whole net
// (a second of work on a slow machine), and leaves the net with the positions made so far;
// the call answers as before.
TEST_F(PuzzleNet, AStoppedWalkEndsShortOfTheWholeNet) {
  auto stop = std::make_shared<platform::ThreadStop>();
  platform::ThreadStopScope scope(stop);
  stop->request();
  YUB_X net, result;
  ProgressLines lines;
  ASSERT_EQ(send("HuaRongDao::createNet", &result, {&net}), 1);
  EXPECT_LT(sizeOf(net), 232939 / 10);
}

}  // namespace
}  // namespace puzzle_test
