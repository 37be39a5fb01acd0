// Breadth-first construction of the move net. The queue is native; the net, its nodes and
// their successor lists are the script's containers and receive their members by name.
#include "move_net.h"

#include <charconv>
#include <deque>
#include <string_view>

#include "board.h"
#include "board_set.h"
#include "objmodel/proxies.h"
#include "out_values.h"
#include "platform/debug.h"
#include "successors.h"

namespace puzzle {
namespace {

// "FIFO:<queue>, Net:<net>", formatted without touching the heap: the line is written for
// every element taken, hundreds of thousands of times for the full net.
void traceProgress(std::size_t queued, int32_t held) {
  char line[48] = "FIFO:";
  char* at = line + 5;
  char* const end = line + sizeof line;
  at = std::to_chars(at, end, static_cast<int32_t>(queued)).ptr;
  for (char c : std::string_view(", Net:")) *at++ = c;
  at = std::to_chars(at, end, held).ptr;
  platform::debugOutput(std::string_view(line, static_cast<std::size_t>(at - line)));
}

// The member names every node receives, built once per net.
struct NodeNames {
  YUB_X key{"key"};
  YUB_X finish{"finish"};
  YUB_X nexts{"nexts"};
};

// The names the net holds, kept beside it so that membership costs no call into the net's
// name index: read once at the start, then each name this call stores.
using HeldNames = BoardSet;

HeldNames namesHeld(const Wrapper_YUB_IContainer& net) {
  HeldNames held;
  const int32_t count = net.getSize();
  for (int32_t i = 0; i < count; ++i) {
    YUB_X index(i), name, value;
    if (net.getWithName(&index, &name, &value) == 1 && name.isString() && name.getCStr() != nullptr)
      held.insert(name.getCStr());
  }
  return held;
}

// A new node for the board string, with its successors. When the net takes it, the
// successors the net lacks are queued (an object that refuses "set" would otherwise be
// offered the same positions for ever). Answers whether the net took the node.
bool expand(const Wrapper_YUB_IContainer& net, HeldNames& held, const std::string& board,
            NodeNames& names, std::deque<std::string>& queue) {
  YUB_X boardValue(board);
  YUB_X node, finish(static_cast<int32_t>(isEnding(board) ? 1 : 0)), nexts;
  const std::vector<std::string> found = successors(board);
  const Wrapper_YUB_IContainer fields(assureObject(&node));
  fields.set(&names.key, &boardValue);
  fields.set(&names.finish, &finish);
  writeBoardList(&nexts, found);
  fields.set(&names.nexts, &nexts);
  if (net.set(&boardValue, &node) != 1) return false;
  held.insert(board);
  for (const std::string& next : found)
    if (!held.contains(next)) queue.push_back(next);
  return true;
}

}  // namespace

bool writeBoardList(YUB_IX* out, const std::vector<std::string>& boards) noexcept {
  YUB_IEntry* list = assureObject(out);
  if (list == nullptr) return false;
  return Wrapper_YUB_IContainer(list).setStrings(boards);
}

void buildNet(YUB_IX* net) noexcept { buildNetFrom(net, kBeginNodes); }

void buildNetFrom(YUB_IX* netValue, std::span<const char* const> starts) noexcept {
  try {
    std::deque<std::string> queue(starts.begin(), starts.end());
    YUB_IEntry* object = assureObject(netValue);
    if (object == nullptr) return;
    const Wrapper_YUB_IContainer net(object);
    HeldNames held = namesHeld(net);
    // Counted here rather than asked for each line: a new name appends one member.
    int32_t size = net.getSize();
    NodeNames names;
    while (!queue.empty()) {
      traceProgress(queue.size(), size);
      const std::string board = std::move(queue.front());
      queue.pop_front();
      if (held.contains(board)) continue;
      if (expand(net, held, board, names, queue)) ++size;
    }
  } catch (...) {
    // Memory ran out: the net keeps the nodes made so far.
  }
}

}  // namespace puzzle
