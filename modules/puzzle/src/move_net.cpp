// Breadth-first construction of the move net. The queue is native; the net, its nodes and
// their successor lists are the script's containers. The nodes and lists are made here, so
// they receive their members through the container's direct operations. A net held as a
// plain container (one this call makes for a value holding no object, or an empty object a
// script made) holds each position by name only, and a node (with its successor list) is
// made and registered when a call first reads it, so that building the whole net makes no
// object but the net itself. Any other object receives its nodes by name ("set").
#include "move_net.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <typeinfo>

#include "board.h"
#include "board_set.h"
#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "out_values.h"
#include "platform/debug.h"
#include "platform/long_work.h"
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
    // The list moves into its member: its one count goes with it, none is taken and given
    // back.
    YUB_X* member = fields->memberNamed("nexts");
    if (member == nullptr) return false;
    *member = std::move(nexts);
    out = std::move(node);
    return true;
  }
};

// What makes the nodes of a net held as a plain container (one this call made for a value
// holding no object, or an empty object a script made, or a net such a call filled before):
// every position is a member named by its board string, and its node is made when a call
// first reads it. Until then the member holds a marker that no call ever answers with: before
// every call of the container's own names that can read or hand out members, the nodes it
// may reach are made ("get" and "getPtr" the one their key names, any other the rest), then
// the call runs as on any container. A node made late is the node the whole net would have
// held: the same members in the same order, the same successors. Names the container does
// not know (for an extension) make nothing; a call the extension sends back to the net comes
// through here again. Once no marker is left the container lets go of this and is an
// ordinary container again.
class NodesOnDemand final : public objmodel::MembersOnDemand {
public:
  // The maker set on the container, made and set when it has none; null when another kind
  // of maker is set, or for want of memory.
  static NodesOnDemand* on(YUB_Container& net) noexcept {
    objmodel::MembersOnDemand* set = net.membersOnDemand();
    if (set != nullptr) return dynamic_cast<NodesOnDemand*>(set);
    auto* made = new (std::nothrow) NodesOnDemand();
    if (made != nullptr) net.setMembersOnDemand(made);
    return made;
  }

  // Appends the position (one the net does not hold), its node not made yet; false when the
  // net refuses it (memory, the element limit). The board's text ends with a NUL right after
  // the view.
  bool add(YUB_Container& net, std::string_view board) noexcept {
    YUB_X marker;
    marker.setData(const_cast<char*>(&kUnmade));
    if (net.appendNewName(board.data(), &marker) != 1) return false;
    ++unmade_;
    return true;
  }

  bool beforeCall(YUB_Container& net, const YUB_CallRecord& record) noexcept override {
    if (objmodel::recordIsSound(&record)) makeReachable(net, record);
    return unmade_ > 0;
  }

  void release() noexcept override { delete this; }

private:
  static bool unmade(const ContainerUnit* unit) noexcept {
    return unit != nullptr && unit->value.getData() == &kUnmade;
  }

  // The node of an unmade member; a node that cannot be made for want of memory leaves the
  // member none.
  void make(ContainerUnit* unit) noexcept {
    if (!unmade(unit)) return;
    --unmade_;
    YUB_X node;
    try {
      if (maker_.make(unit->name.view(), node)) {
        unit->value = std::move(node);
        return;
      }
    } catch (...) {
    }
    unit->value.clear();
  }

  void makeAll(YUB_Container& net) noexcept {
    // Units never move, and making a node touches no other member. A marker a script
    // removed or overwrote is not counted again: every member is looked at.
    for (int32_t i = 0; i < net.unitCount(); ++i) make(net.unitAt(i));
    unmade_ = 0;
  }

  void makeReachable(YUB_Container& net, const YUB_CallRecord& record) noexcept {
    const char* name = record.name;
    if (YUB_Container::fixedMethod(name) == nullptr) return;  // for the extension, if any
    // Names that read neither members' values nor hand them out, and the two that end or
    // empty the net, which would only make nodes to release them.
    static constexpr const char* kReadNoValue[] = {
        "getSize", "isObject", "isEmpty", "have", "getPropName", "enumAPIs",
        "getByteBufferSize", "getByteBufferPtr", "delete", "clear"};
    for (const char* quiet : kReadNoValue)
      if (std::strcmp(name, quiet) == 0) return;
    const bool one = std::strcmp(name, "get") == 0 || std::strcmp(name, "getPtr") == 0;
    if (one && record.argc >= 1 && record.argv[0] != nullptr) {
      const YUB_IX* key = record.argv[0]->deref();
      int32_t index = 0;
      if (key->isInt() && key->getInt(index) == 1) {
        make(net.unitAt(index));
        return;
      }
      if (key->isString()) {
        if (const char* text = key->getCStr()) make(net.findUnit(text));
        return;
      }
    }
    makeAll(net);
  }

  static constexpr char kUnmade = 0;  // its address marks a member whose node is not made
  NodeMaker maker_;
  int64_t unmade_ = 0;  // markers added and not made since (a removed one stays counted)
};

// The container behind an object when the net can hold its positions as members made on
// demand: a plain container (or one whose nodes are being made on demand already). Null for
// any other object, which receives each node by name.
YUB_Container* heldPlainly(YUB_IEntry* object) noexcept {
  if (object == nullptr || typeid(*object) != typeid(YUB_Container)) return nullptr;
  auto* container = static_cast<YUB_Container*>(object);
  if (container->ended() || container->isByteBuffer()) return nullptr;
  return container;
}

// The net being built: a plain container whose nodes are made on demand (one made here for a
// value holding no object, or the one the value held), or another object, reached by name.
class Net {
public:
  // Makes the value hold a net: a value holding no object receives a new container; false
  // when no object can be had.
  bool open(YUB_IX* value) {
    YUB_X* held = target(value);
    YUB_IEntry* object = held->isObject() ? held->getObject() : nullptr;
    if (object == nullptr) {
      if (!held->isObject()) object = newContainer(*held);  // counted by the value
      if (object == nullptr) object = assureObject(value);
      if (object == nullptr) return false;
    }
    plain_ = heldPlainly(object);
    if (plain_ != nullptr && plain_->membersOnDemand() != nullptr &&
        dynamic_cast<NodesOnDemand*>(plain_->membersOnDemand()) == nullptr)
      plain_ = nullptr;  // members another library makes: stored by name
    named_ = Wrapper_YUB_IContainer(object);
    return true;
  }

  bool lazy() const { return plain_ != nullptr; }
  HeldNames names() const { return plain_ != nullptr ? namesOf(*plain_) : namesHeld(named_); }
  int32_t size() const { return plain_ != nullptr ? plain_->unitCount() : named_.getSize(); }

  // A position held plainly, its node made on demand; false when the net refuses it.
  bool add(std::string_view board) {
    if (nodes_ == nullptr && (nodes_ = NodesOnDemand::on(*plain_)) == nullptr) return false;
    return nodes_->add(*plain_, board);
  }
  // Room for this many positions in all in a plain net's name index (a hint: the index
  // otherwise grows, rehashing every name, as it fills).
  void expect(int32_t count) {
    if (plain_ != nullptr) plain_->reserveNames(count);
  }
  // Stores the node under the board string; false when the net refuses it.
  bool set(std::string_view board, YUB_X& node) {
    YUB_X name(board.data());
    return named_.set(&name, &node) == 1;
  }

private:
  // The names a plain net holds, read without making a node.
  static HeldNames namesOf(const YUB_Container& net) {
    HeldNames held;
    for (int32_t i = 0, n = net.unitCount(); i < n; ++i)
      if (const ContainerUnit* unit = net.unitAt(i); unit != nullptr && !unit->name.empty())
        held.insert(unit->name.view());
    return held;
  }

  YUB_Container* plain_ = nullptr;  // counted by the caller's value
  NodesOnDemand* nodes_ = nullptr;  // owned by plain_
  Wrapper_YUB_IContainer named_{nullptr};
};

}  // namespace

bool writeBoardList(YUB_IX* out, const std::vector<std::string>& boards) noexcept {
  YUB_IEntry* list = assureObject(out);
  if (list == nullptr) return false;
  return Wrapper_YUB_IContainer(list).setStrings(boards);
}

namespace {

// The positions reachable from the six start positions (the module's tests count them).
constexpr int32_t kWholeNetSize = 232939;
// Positions the walk takes between two stop checks (about a millisecond).
constexpr uint64_t kPositionsPerCheck = 1024;

void walk(YUB_IX* netValue, std::span<const char* const> starts, int32_t expected) noexcept {
  try {
    // The start positions come first, then every successor queued, each kept without the
    // heap.
    std::deque<WrittenBoard> queue;
    std::size_t start = 0;
    Net net;
    if (!net.open(netValue)) return;
    net.expect(expected);
    HeldNames held = net.names();
    held.reserve(static_cast<std::size_t>(std::max(expected, 0)));
    // Counted here rather than asked for each line: a new name appends one member.
    int32_t size = net.size();
    const int32_t before = size;
    std::size_t taken = 0;
    NodeMaker maker;
    WrittenBoard current;
    std::string startText;
    // The whole net is 232,939 positions, a second of work on a slow machine: checked every
    // so many positions, so that a stop (or the slow-script question) is served within
    // milliseconds. The net is a script value: the lock stays held. A stopped walk leaves
    // the net with the positions made so far, as running out of memory does.
    platform::LongWork work(platform::LongWork::Lock::Keep, kPositionsPerCheck);
    while (start < starts.size() || !queue.empty()) {
      if (work.step()) break;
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
      const std::vector<WrittenBoard>* found = nullptr;
      if (net.lazy()) {
        // The node is made when it is first read; the walk needs only the successors.
        found = &maker.search.of(board);
        for (const WrittenBoard& next : *found) held.prefetch(next.view());
        if (!net.add(board)) return;  // memory ran out: the net keeps what it has
      } else {
        YUB_X node;
        if (!maker.make(board, node)) return;  // memory ran out: the net keeps what it has
        found = maker.found;
        // When the net takes the node, the successors it lacks are queued (an object that
        // refuses "set" would otherwise be offered the same positions for ever).
        if (!net.set(board, node)) continue;
      }
      ++size;
      held.insert(board);
      for (const WrittenBoard& next : *found)
        if (!held.contains(next.view())) queue.push_back(next);
      if (!queue.empty()) held.prefetch(queue.front().view());
    }
    traceSummary(taken, before, size);
  } catch (...) {
    // Memory ran out: the net keeps the nodes made so far.
  }
}

}  // namespace

void buildNet(YUB_IX* net) noexcept { walk(net, kBeginNodes, kWholeNetSize); }

void buildNetFrom(YUB_IX* net, std::span<const char* const> starts) noexcept {
  walk(net, starts, 0);
}

}  // namespace puzzle
