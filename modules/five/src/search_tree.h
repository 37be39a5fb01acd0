// The computer player's search tree: a script container whose members are positions (named
// by their board keys), each a container with "nexts" and "prevs" (lists of keys),
// "curPlayer", "score" and "finish". Wrapper_YUB_ISGT turns every tree operation into named
// container calls, so the tree is an ordinary script object made through the runtime.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "objmodel/proxies.h"
#include "selection.h"

namespace five {

class Wrapper_YUB_ISGT : public Wrapper_YUB {
public:
  // The tree the value holds (a reference is followed); without one every operation fails
  // or answers as for a missing node.
  using Wrapper_YUB::Wrapper_YUB;

  bool hasNode(const std::string& key) const noexcept;
  bool getNode(const std::string& key, YUB_X& node) const noexcept;
  // The texts of the node's "nexts" / "prevs" in order (other members skipped); false when
  // the node is missing. A node without the list gives an empty one.
  bool getNexts(const std::string& key, Keys& out) const noexcept;
  bool getPrevs(const std::string& key, Keys& out) const noexcept;
  // Names of the members whose node holds "finish" 1, in member order.
  Keys getFinishedNodes() const noexcept;
  // The node's "score" read as a real; -1 when the node or its score is missing.
  double getScore(const std::string& key) const noexcept;
  // The node's "curPlayer"; 0 when missing.
  int32_t getCurPlayer(const std::string& key) const noexcept;
  // One score (or -1) per key of the node's "nexts", in order.
  std::vector<double> getChildScores(const std::string& key) const noexcept;

  // A new empty node ("Util::assureObject") when the tree lacks the key.
  bool addNode(const std::string& key) const noexcept;
  // Both nodes made when missing, then child appended to the node's "nexts" (made when
  // missing); a child added twice is listed twice.
  bool addNext(const std::string& key, const std::string& child) const noexcept;
  bool addPrev(const std::string& key, const std::string& parent) const noexcept;
  bool setScore(const std::string& key, double score) const noexcept;
  bool setFinish(const std::string& key) const noexcept;
  bool setCurPlayer(const std::string& key, int32_t player) const noexcept;

private:
  bool getList(const std::string& key, const char* member, Keys& out) const noexcept;
  bool addToList(const std::string& key, const char* member, const std::string& item) const noexcept;
  bool setMember(const std::string& key, const char* member, YUB_X& value) const noexcept;
};

// 1 for a key starting with 'O', 2 for 'X', -1 for anything else.
int32_t curPlayerOfKey(const std::string& key) noexcept;

// Makes the tree value hold a container, adds the key's node, and below depth 1 or more
// adds the chosen children (childrenOf) and expands each with depth - 1; at depth 0 or
// less the node gets its "score" (scorePosition) and "finish" 1. Answers 1.
int32_t expandTree(const YUB_IX& cache, const std::string& key, int32_t depth, YUB_X& tree);

// The cache's "nexts" of the key when the cache has the node, else selectChildren.
Keys childrenOf(const YUB_IX& cache, const std::string& key);

// Minimax from the finished nodes upwards: a parent gets a score once every child has one,
// the highest (from 0) when its curPlayer is 1, else the lowest (from 100). Answers 1.
int32_t backUpScores(const YUB_IX& tree);

}  // namespace five
