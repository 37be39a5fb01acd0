// Breadth-first construction of the move net. The queue is native; the net, its nodes and
// their successor lists are the script's containers. The nodes and lists are made here, so
// they receive their members through the container's direct operations; so does a net this
// call makes. A net the caller's value already held receives its nodes by name ("set").
#include "move_net.h"

#include <string>
#include <deque>

#include "board.h"
#include "board_set.h"
#include "objmodel/container.h"
#include "objmodel/proxies.h"
#include "out_values.h"
#include "platform/debug.h"
#include "successors.h"

namespace puzzle {
namespace {

// One line when the search is over: how many queue elements it took and what the net holds.
// (A line per element taken, hundreds of thousands for the whole net, buried every other
// message under megabytes.)
void traceSummary(std::size_t taken, int32_t before, int32_t after) {
  platform::debugOutput("HuaRongDao::createNet: " + std::to_string(taken) +
                        " queue elements taken, " + std::to_string(after) +
                        " positions in the net (" + std::to_string(after - before) +
                        " added)\n");
}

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

// The net being built: a container made here, reached directly, or the object the caller's
// value held, reached by name.
class Net {
public:
  // Makes the value hold a net as "Util::assureObject" would: a value holding no object
  // receives a new container; false when no object can be had.
  bool open(YUB_IX* value) {
    YUB_X* held = target(value);
    if (!held->isObject()) {
      own_ = newContainer(*held);
      return own_ != nullptr;
    }
    YUB_IEntry* object = assureObject(value);
    if (object == nullptr) return false;
    named_ = Wrapper_YUB_IContainer(object);
    return true;
  }

  // The names a net made here starts with: none.
  HeldNames names() const { return own_ != nullptr ? HeldNames() : namesHeld(named_); }
  int32_t size() const { return own_ != nullptr ? own_->unitCount() : named_.getSize(); }

  // Stores the node under the board string; false when the net refuses it.
  // The board's text ends with a NUL right after the view.
  bool set(std::string_view board, YUB_X& node) {
    if (own_ != nullptr) return own_->setByName(board.data(), &node) == 1;
    YUB_X name(board.data());
    return named_.set(&name, &node) == 1;
  }

private:
  YUB_Container* own_ = nullptr;  // counted by the caller's value
  Wrapper_YUB_IContainer named_{nullptr};
};

// What the nodes share: the successor search's lists and a value for the list elements.
struct NodeMaker {
  SuccessorSearch search;
  const std::vector<WrittenBoard>* found = nullptr;  // the last node's successors

  // A new node {"key", "finish", "nexts"} for the board string, in out; its successors
  // stay in found until the next node. False when memory runs out.
  // Texts are written straight into the members and elements (each takes its one copy of
  // the text there) instead of being made in a value first and copied in.
  bool make(std::string_view board, YUB_X& out) {
    YUB_X node, nexts;
    YUB_Container* fields = newContainer(node);
    if (fields == nullptr) return false;
    const YUB_X none, finish(static_cast<int32_t>(isEnding(board) ? 1 : 0));
    found = &search.of(board);
    YUB_Container* list = newContainer(nexts);
    if (list == nullptr) return false;
    YUB_X* key = fields->memberNamed("key");  // a new member, none so far
    if (key == nullptr || key->setJoinedText(board, {}) != 1 ||
        fields->setByName("finish", &finish) != 1)
      return false;
    for (const WrittenBoard& next : *found) {
      if (list->appendUnit(&none) != 1) return false;
      YUB_X* element = list->elementAt(list->unitCount() - 1);
      if (element == nullptr || element->setString(next.c_str()) != 1) return false;
    }
    if (fields->setByName("nexts", &nexts) != 1) return false;
    out = std::move(node);
    return true;
  }
};

}  // namespace

bool writeBoardList(YUB_IX* out, const std::vector<std::string>& boards) noexcept {
  YUB_IEntry* list = assureObject(out);
  if (list == nullptr) return false;
  return Wrapper_YUB_IContainer(list).setStrings(boards);
}

void buildNet(YUB_IX* net) noexcept { buildNetFrom(net, kBeginNodes); }

void buildNetFrom(YUB_IX* netValue, std::span<const char* const> starts) noexcept {
  try {
    // The start positions come first, then every successor queued, each kept without the
    // heap.
    std::deque<WrittenBoard> queue;
    std::size_t start = 0;
    Net net;
    if (!net.open(netValue)) return;
    HeldNames held = net.names();
    // Counted here rather than asked for each line: a new name appends one member.
    int32_t size = net.size();
    const int32_t before = size;
    std::size_t taken = 0;
    NodeMaker maker;
    WrittenBoard current;
    std::string startText;
    while (start < starts.size() || !queue.empty()) {
      ++taken;
      std::string_view board;
      if (start < starts.size()) {
        startText = starts[start++];
        board = startText;
      } else {
        current = queue.front();
        queue.pop_front();
        board = current.view();
      }
      if (held.contains(board)) continue;
      YUB_X node;
      if (!maker.make(board, node)) return;  // memory ran out: the net keeps what it has
      // When the net takes the node, the successors it lacks are queued (an object that
      // refuses "set" would otherwise be offered the same positions for ever).
      if (!net.set(board, node)) continue;
      ++size;
      held.insert(board);
      for (const WrittenBoard& next : *maker.found)
        if (!held.contains(next.view())) queue.push_back(next);
    }
    traceSummary(taken, before, size);
  } catch (...) {
    // Memory ran out: the net keeps the nodes made so far.
  }
}

}  // namespace puzzle
