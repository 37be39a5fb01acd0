// The search tree's named container calls, its expansion and the back-up of scores.
#include "search_tree.h"

#include <algorithm>
#include <deque>

#include "evaluation.h"
#include "objmodel/stubs.h"

namespace five {
namespace {

// A container proxy on the object a value holds.
Wrapper_YUB_IContainer containerIn(const YUB_X& value) { return Wrapper_YUB_IContainer(value); }

}  // namespace

bool Wrapper_YUB_ISGT::hasNode(const std::string& key) const noexcept {
  YUB_X name(key);
  return flag("have", {&name});
}

bool Wrapper_YUB_ISGT::getNode(const std::string& key, YUB_X& node) const noexcept {
  YUB_X name(key);
  // A node counts only when "get" answers 1 and the member holds an object; a member holding a
  // plain value reads as missing.
  return answer("get", &node, {&name}) == 1 && node.isObject();
}

bool Wrapper_YUB_ISGT::getList(const std::string& key, const char* member, Keys& out) const noexcept {
  out.clear();
  YUB_X node;
  if (!getNode(key, node)) return false;
  YUB_X name(member), list;
  // A missing or non-object list still answers true with an empty out: the node exists, its list
  // is just empty.
  if (containerIn(node).get(&name, &list) != 1 || !list.isObject()) return true;
  const Wrapper_YUB_IContainer items(list);
  const int32_t size = items.getSize();
  try {
    for (int32_t i = 0; i < size; ++i) {
      YUB_X index(i), item;
      if (items.get(&index, &item) == 1 && item.isString() && item.getCStr() != nullptr)
        out.emplace_back(item.getCStr());
    }
  } catch (...) {
    // Allocation failure answers false; out may then hold part of the list.
    return false;
  }
  return true;
}

bool Wrapper_YUB_ISGT::getNexts(const std::string& key, Keys& out) const noexcept {
  return getList(key, "nexts", out);
}

bool Wrapper_YUB_ISGT::getPrevs(const std::string& key, Keys& out) const noexcept {
  return getList(key, "prevs", out);
}

Keys Wrapper_YUB_ISGT::getFinishedNodes() const noexcept {
  Keys finished;
  YUB_X size;
  int32_t count = 0;
  if (answer("getSize", &size) != 1 || !size.getInt(count)) return finished;
  try {
    for (int32_t i = 0; i < count; ++i) {
      YUB_X index(i), name, node;
      // The name argument receives the member's name. Members that are not object nodes or have no
      // string name are skipped.
      if (answer("get", &node, {&index, &name}) != 1 || !node.isObject() || !name.isString()) continue;
      if (containerIn(node).getInt("finish", 0) == 1 && name.getCStr() != nullptr)
        finished.emplace_back(name.getCStr());
    }
  } catch (...) {
  }
  // An exception keeps the names found so far.
  return finished;
}

double Wrapper_YUB_ISGT::getScore(const std::string& key) const noexcept {
  YUB_X node;
  // -1 doubles as "no score", which backUpScores and selectChildren read as unscored, so stored
  // scores are expected to be 0 or more.
  if (!getNode(key, node)) return -1.0;
  YUB_X name("score"), score;
  double real = -1.0;
  if (containerIn(node).get(&name, &score) != 1 || !score.getReal(real)) return -1.0;
  return real;
}

int32_t Wrapper_YUB_ISGT::getCurPlayer(const std::string& key) const noexcept {
  YUB_X node;
  if (!getNode(key, node)) return 0;
  return containerIn(node).getInt("curPlayer", 0);
}

std::vector<double> Wrapper_YUB_ISGT::getChildScores(const std::string& key) const noexcept {
  std::vector<double> scores;
  Keys nexts;
  if (!getNexts(key, nexts)) return scores;
  try {
    for (const std::string& child : nexts) scores.push_back(getScore(child));
  } catch (...) {
  }
  return scores;
}

bool Wrapper_YUB_ISGT::addNode(const std::string& key) const noexcept {
  if (!hasTarget()) return false;
  // An existing node is left as it is, so its lists, score and curPlayer survive a second addNode.
  if (hasNode(key)) return true;
  YUB_X node, name(key);
  objmodel::sendUtil_assureObject(&node);
  return node.isObject() && answer("set", nullptr, {&name, &node}) == 1;
}

bool Wrapper_YUB_ISGT::addToList(const std::string& key, const char* member,
                                 const std::string& item) const noexcept {
  YUB_X node;
  if (!getNode(key, node)) return false;
  const Wrapper_YUB_IContainer members(node);
  YUB_X name(member), list;
  // The list is made and stored on first use; a member that exists but is not an object fails the
  // append.
  if (!members.have(&name)) {
    objmodel::sendUtil_assureObject(&list);
    if (!list.isObject() || members.set(&name, &list) != 1) return false;
  } else if (members.get(&name, &list) != 1 || !list.isObject()) {
    return false;
  }
  YUB_X text(item);
  // The append checks for no duplicates.
  return containerIn(list).add(&text) == 1;
}

bool Wrapper_YUB_ISGT::addNext(const std::string& key, const std::string& child) const noexcept {
  // The && chain makes both nodes before the append and stops at the first failure.
  return addNode(key) && addNode(child) && addToList(key, "nexts", child);
}

bool Wrapper_YUB_ISGT::addPrev(const std::string& key, const std::string& parent) const noexcept {
  return addNode(key) && addNode(parent) && addToList(key, "prevs", parent);
}

bool Wrapper_YUB_ISGT::setMember(const std::string& key, const char* member, YUB_X& value) const noexcept {
  YUB_X node, name(member);
  return getNode(key, node) && containerIn(node).set(&name, &value) == 1;
}

bool Wrapper_YUB_ISGT::setScore(const std::string& key, double score) const noexcept {
  YUB_X value(score);
  return setMember(key, "score", value);
}

bool Wrapper_YUB_ISGT::setFinish(const std::string& key) const noexcept {
  YUB_X value(1);
  return setMember(key, "finish", value);
}

bool Wrapper_YUB_ISGT::setCurPlayer(const std::string& key, int32_t player) const noexcept {
  YUB_X value(player);
  return setMember(key, "curPlayer", value);
}

int32_t curPlayerOfKey(const std::string& key) noexcept {
  if (key.empty()) return -1;
  // The key's first letter is its side to move: 'O' is player 1, 'X' player 2.
  return key[0] == 'O' ? 1 : key[0] == 'X' ? 2 : -1;
}

Keys childrenOf(const YUB_IX& cache, const std::string& key) {
  const Wrapper_YUB_ISGT cached(cache);
  Keys nexts;
  // A cached node without "nexts" yields an empty list here, not a fresh selection, so it acts as
  // a leaf.
  if (cached.hasNode(key) && cached.getNexts(key, nexts)) return nexts;
  return selectChildren(key, cache);
}

int32_t expandTree(const YUB_IX& cache, const std::string& key, int32_t depth, YUB_X& tree) {
  objmodel::sendUtil_assureObject(&tree);
  const Wrapper_YUB_ISGT nodes(tree);
  // curPlayer is written only for a newly made node.
  if (!nodes.hasNode(key) && nodes.addNode(key)) nodes.setCurPlayer(key, curPlayerOfKey(key));
  if (depth > 0) {
    for (const std::string& child : childrenOf(cache, key)) {
      if (!nodes.hasNode(child) && nodes.addNode(child))
        nodes.setCurPlayer(child, curPlayerOfKey(child));
      // Edges are appended on every expansion, so expanding the same tree twice lists a child
      // twice. A child reached from two parents is expanded once per parent.
      nodes.addNext(key, child);
      nodes.addPrev(child, key);
      expandTree(cache, child, depth - 1, tree);
    }
  } else {
    // Leaves get the static score and "finish" 1, which backUpScores starts from.
    nodes.setScore(key, scorePosition(key));
    nodes.setFinish(key);
  }
  return 1;
}

int32_t backUpScores(const YUB_IX& tree) {
  const Wrapper_YUB_ISGT nodes(tree);
  Keys finished = nodes.getFinishedNodes();
  std::deque<std::string> work(finished.begin(), finished.end());
  Keys parents;
  while (!work.empty()) {
    const std::string key = std::move(work.front());
    work.pop_front();
    nodes.getPrevs(key, parents);
    for (const std::string& parent : parents) {
      // A parent with a score is skipped, so each parent is scored once, and a parent that is also
      // a finished leaf keeps its leaf score.
      if (nodes.getScore(parent) >= 0) continue;
      const std::vector<double> scores = nodes.getChildScores(parent);
      // While any child is still -1 the parent waits; it is tried again when that child gets a
      // score and is queued.
      if (std::any_of(scores.begin(), scores.end(), [](double s) { return s < 0; })) continue;
      const bool maximise = nodes.getCurPlayer(parent) == 1;
      // The starts 0 and 100 bound the score range. Example: children 30 and 70 give 70 for
      // curPlayer 1, and 30 for any other value, including a missing 0.
      double best = maximise ? 0.0 : 100.0;
      for (double s : scores) best = maximise ? std::max(best, s) : std::min(best, s);
      nodes.setScore(parent, best);
      // The scored parent is queued so its own parents can be tried.
      work.push_back(parent);
    }
  }
  return 1;
}

}  // namespace five
