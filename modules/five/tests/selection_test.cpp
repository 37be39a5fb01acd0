// Child positions, symmetric duplicates and the pick of the best three.
#include <gtest/gtest.h>

#include <string>

#include "../src/board_key.h"
#include "../src/evaluation.h"
#include "../src/selection.h"
#include "five_test_support.h"

namespace {

using namespace five;
using five_test::gridWith;
using five_test::keyOf;


Places placesOf(const std::string& parent, const Keys& children) {
  Places places;
  for (const std::string& child : children) places.push_back(placeOfMove(parent, child));
  return places;
}

TEST(SelectionTest, TransformPlace) {
  struct Case {
    SymmetryFlags flags;
    int32_t x, y, toX, toY;
  } cases[] = {
      {{true, false, false}, 2, 3, 12, 3},
      {{false, true, false}, 2, 3, 2, 11},
      {{false, false, true}, 2, 3, 3, 2},
      {{true, true, true}, 2, 3, 11, 12},
      {{true, false, false, 10, 15}, 2, 3, 7, 3},
  };
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    transformPlace(c.flags, x, y);
    EXPECT_EQ(x, c.toX);
    EXPECT_EQ(y, c.toY);
  }
}

TEST(SelectionTest, ChildKeys) {
  EXPECT_TRUE(listChildKeys("O01").empty());
  const Grid five1 = gridWith({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
  EXPECT_TRUE(listChildKeys(keyOf(five1, 2)).empty());  // finished

  const std::string empty = keyOf(gridWith({}), 1);
  const Keys first = listChildKeys(empty);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], "X015015" + std::string(112, '.') + "O" + std::string(112, '.'));

  // A corner stone of side 1 with side 2 to move: its three neighbours, ascending.
  const std::string corner = keyOf(gridWith({{0, 1}}), 2);
  const Keys children = listChildKeys(corner);
  EXPECT_EQ(placesOf(corner, children), (Places{1, 15, 16}));
  EXPECT_EQ(children[0][0], 'O');
  EXPECT_EQ(children[0][8], 'X');
}

TEST(SelectionTest, SymmetricKeys) {
  const std::string corner = keyOf(gridWith({{0, 1}}), 2);
  const Keys images = listSymmetricKeys(corner);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(placesOf(keyOf(gridWith({}), 2), images), (Places{14, 210, 224}));
  EXPECT_EQ(images[0][0], 'X');
  EXPECT_TRUE(listSymmetricKeys(keyOf(gridWith({{112, 1}}), 1)).empty());  // all the same
  EXPECT_TRUE(listSymmetricKeys("O01").empty());
}

TEST(SelectionTest, SelectChildren) {
  const YUB_X noCache;
  const std::string empty = keyOf(gridWith({}), 1);
  const Keys first = selectChildren(empty, noCache);
  EXPECT_EQ(placesOf(empty, first), (Places{112}));

  // Side 2 answers a centre stone: the eight neighbours are two kinds, a corner and an
  // edge neighbour; the lowest score is picked first for the letter 'X'.
  const std::string centre = keyOf(gridWith({{112, 1}}), 2);
  const Keys picks = selectChildren(centre, noCache);
  EXPECT_EQ(placesOf(centre, picks), (Places{96, 97}));
  EXPECT_LE(scorePosition(picks[0]), scorePosition(picks[1]));

  // Letter 'O' to move against a centre stone 2 picks the highest first.
  const std::string other = keyOf(gridWith({{112, 2}}), 1);
  const Keys answers = selectChildren(other, noCache);
  EXPECT_EQ(placesOf(other, answers), (Places{96, 97}));
  EXPECT_GE(scorePosition(answers[0]), scorePosition(answers[1]));

  // Never more than three.
  const std::string spread = keyOf(gridWith({{20, 1}, {100, 2}, {200, 1}}), 2);
  EXPECT_EQ(selectChildren(spread, noCache).size(), 3u);
}

TEST(SelectionTest, PlaceOfMove) {
  const std::string a = "O003001...";
  EXPECT_EQ(placeOfMove(a, a), -1);
  EXPECT_EQ(placeOfMove(a, "X003001..O"), 2);
  EXPECT_EQ(placeOfMove(a, "O003001."), 1);  // a shorter child differs where it ends
  EXPECT_EQ(placeOfMove("O00", "O00"), -1);
}

}  // namespace
