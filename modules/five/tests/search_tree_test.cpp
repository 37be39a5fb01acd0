// The search tree made of runtime containers: node layout, expansion and the back-up of
// scores.
#include <gtest/gtest.h>

#include <string>

#include "../src/board_key.h"
#include "../src/search_tree.h"
#include "five_test_support.h"
#include "objmodel/stubs.h"

namespace {

using namespace five;
using five_test::gridWith;
using five_test::keyOf;


// The tree value is released before the base unloads the runtime. noCache is an empty value passed
// where a cache goes.
class SearchTreeTest : public five_test::RealRuntime {
protected:
  void TearDown() override {
    release(tree);
    RealRuntime::TearDown();
  }
  YUB_X tree;
  const YUB_X noCache;
};

// The only child of the empty board is the centre stone. Its key has side 2 (X) to move and an O
// at place 112, between two runs of 112 empty cells.
TEST_F(SearchTreeTest, ExpandingTheEmptyBoard) {
  const std::string root = keyOf(gridWith({}), 1);
  const std::string leaf = "X015015" + std::string(112, '.') + "O" + std::string(112, '.');
  EXPECT_EQ(expandTree(noCache, root, 1, tree), 1);
  const Wrapper_YUB_ISGT nodes(tree);
  ASSERT_TRUE(nodes.hasNode(root));
  ASSERT_TRUE(nodes.hasNode(leaf));
  EXPECT_EQ(Wrapper_YUB_IContainer(tree).getSize(), 2);

  Keys list;
  ASSERT_TRUE(nodes.getNexts(root, list));
  EXPECT_EQ(list, (Keys{leaf}));
  // The root keeps score -1 until the back-up. The leaf is scored 80 and marked finished.
  EXPECT_EQ(nodes.getCurPlayer(root), 1);
  EXPECT_EQ(nodes.getScore(root), -1.0);
  ASSERT_TRUE(nodes.getPrevs(leaf, list));
  EXPECT_EQ(list, (Keys{root}));
  EXPECT_EQ(nodes.getCurPlayer(leaf), 2);
  EXPECT_EQ(nodes.getScore(leaf), 80.0);
  EXPECT_EQ(nodes.getFinishedNodes(), (Keys{leaf}));

  // The back-up carries the child's 80 up to the root.
  EXPECT_EQ(backUpScores(tree), 1);
  EXPECT_EQ(nodes.getScore(root), 80.0);
}

// A won position is not expanded: its node lacks both the "nexts" and the "score" entries, and the
// back-up leaves it at -1.
TEST_F(SearchTreeTest, AFinishedPositionHasNoChildrenAndNoScore) {
  const std::string won = keyOf(gridWith({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}), 2);
  expandTree(noCache, won, 1, tree);
  const Wrapper_YUB_ISGT nodes(tree);
  YUB_X node, nexts("nexts"), score("score");
  ASSERT_TRUE(nodes.getNode(won, node));
  EXPECT_FALSE(Wrapper_YUB_IContainer(node).have(&nexts));
  EXPECT_FALSE(Wrapper_YUB_IContainer(node).have(&score));
  backUpScores(tree);
  EXPECT_EQ(nodes.getScore(won), -1.0);
  release(node);
}

// A missing node gives score -1 and player 0. getNexts gives false and empties the list it was
// handed.
TEST_F(SearchTreeTest, MissingNodesAndSharedChildren) {
  objmodel::sendUtil_assureObject(&tree);
  const Wrapper_YUB_ISGT nodes(tree);
  EXPECT_EQ(nodes.getScore("Onothing"), -1.0);
  EXPECT_EQ(nodes.getCurPlayer("Onothing"), 0);
  Keys list{"stale"};
  EXPECT_FALSE(nodes.getNexts("Onothing", list));
  EXPECT_TRUE(list.empty());

  // A child with two parents keeps both in the order they were added. A node that never got a next
  // list gives true and an empty list.
  ASSERT_TRUE(nodes.addNext("Oa", "Xc"));
  ASSERT_TRUE(nodes.addNext("Ob", "Xc"));
  ASSERT_TRUE(nodes.addPrev("Xc", "Oa"));
  ASSERT_TRUE(nodes.addPrev("Xc", "Ob"));
  nodes.getNexts("Oa", list);
  EXPECT_EQ(list, (Keys{"Xc"}));
  nodes.getNexts("Ob", list);
  EXPECT_EQ(list, (Keys{"Xc"}));
  nodes.getPrevs("Xc", list);
  EXPECT_EQ(list, (Keys{"Oa", "Ob"}));
  EXPECT_TRUE(nodes.getNexts("Xc", list));  // a node without the list gives an empty one
  EXPECT_TRUE(list.empty());
}

// A node with player 2 to move takes the lowest child score and one with player 1 the highest. An
// unscored child, seen as -1, keeps the parent at -1 until it is scored: after Xd gets 60, Os
// takes max(45, 60) = 60.
TEST_F(SearchTreeTest, BackUpTakesMaxForOneAndMinForTwo) {
  objmodel::sendUtil_assureObject(&tree);
  const Wrapper_YUB_ISGT nodes(tree);
  // "Xr" (stone 2 to move) over "Oa" 30 and "Ob" 70; "Os" (stone 1) over "Xc" 45 and "Xd"
  // without a score yet.
  for (const char* child : {"Oa", "Ob"}) {
    nodes.addNext("Xr", child);
    nodes.addPrev(child, "Xr");
  }
  for (const char* child : {"Xc", "Xd"}) {
    nodes.addNext("Os", child);
    nodes.addPrev(child, "Os");
  }
  nodes.setCurPlayer("Xr", 2);
  nodes.setCurPlayer("Os", 1);
  struct Leaf {
    const char* key;
    double score;
  } leaves[] = {{"Oa", 30.0}, {"Ob", 70.0}, {"Xc", 45.0}};
  for (const Leaf& leaf : leaves) {
    nodes.setScore(leaf.key, leaf.score);
    nodes.setFinish(leaf.key);
  }
  EXPECT_EQ(nodes.getChildScores("Os"), (std::vector<double>{45.0, -1.0}));
  backUpScores(tree);
  EXPECT_EQ(nodes.getScore("Xr"), 30.0);
  EXPECT_EQ(nodes.getScore("Os"), -1.0);  // one child unscored

  nodes.setScore("Xd", 60.0);
  nodes.setFinish("Xd");
  backUpScores(tree);
  EXPECT_EQ(nodes.getScore("Os"), 60.0);
}

// Without a runtime, expandTree still returns 1 but the tree stays an empty value. Adding a node
// fails and no finished nodes are listed.
TEST(SearchTreeWithoutRuntime, TheTreeStaysEmpty) {
  YUB_X tree;
  const YUB_X noCache;
  EXPECT_EQ(expandTree(noCache, "O015015" + std::string(225, '.'), 1, tree), 1);
  EXPECT_TRUE(tree.isNone());
  const Wrapper_YUB_ISGT nodes(tree);
  EXPECT_FALSE(nodes.addNode("Oa"));
  EXPECT_TRUE(nodes.getFinishedNodes().empty());
}

}  // namespace
