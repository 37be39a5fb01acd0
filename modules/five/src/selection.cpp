// Child positions, symmetric duplicates and the pick of the best three.
#include "selection.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "board_key.h"
#include "evaluation.h"
#include "geometry.h"
#include "search_tree.h"

namespace five {
namespace {

// The seven flag sets in the order their images are listed.
constexpr bool kSymmetries[7][3] = {
    {true, false, false}, {false, true, false}, {false, false, true}, {true, true, false},
    {true, false, true},  {false, true, true},  {true, true, true},
};

// Any side but 1 maps to 1.
int32_t otherSide(int32_t side) noexcept { return side == 1 ? 2 : 1; }

// Empty neighbours of every stone, merged into one ascending list without repeats.
Places candidatePlaces(const Grid& grid) {
  const Places stones = listStonePlaces(grid);
  // With no stones the one candidate is width * height / 2, which is 112, the centre, on 15 x 15.
  if (stones.empty()) return {grid.width * grid.height / 2};
  // Flags merge neighbours shared by several stones; the ascending scan then gives ascending
  // order.
  std::vector<bool> taken(grid.cells.size(), false);
  for (int32_t stone : stones)
    for (int32_t place : listEmptyNeighbours(grid, stone)) taken[static_cast<std::size_t>(place)] = true;
  Places places;
  for (int32_t place = 0; place < grid.size(); ++place)
    if (taken[static_cast<std::size_t>(place)]) places.push_back(place);
  return places;
}

}  // namespace

void transformPlace(const SymmetryFlags& flags, int32_t& x, int32_t& y) noexcept {
  // Example on width 15: x 2 with flipX becomes 12; the transpose runs after both flips.
  if (flags.flipX) x = flags.width - 1 - x;
  if (flags.flipY) y = flags.height - 1 - y;
  if (flags.transpose) std::swap(x, y);
}

Grid transformBoard(const Grid& grid, const SymmetryFlags& flags) {
  // The image is always 15 x 15; an unusable grid gives the empty board.
  Grid image = Grid::blank(kBoardSide, kBoardSide);
  if (!grid.usable()) return image;
  for (int32_t place : listStonePlaces(grid)) {
    int32_t x = place % grid.width, y = place / grid.width;
    transformPlace(flags, x, y);
    if (x < 0 || x >= kBoardSide || y < 0 || y >= kBoardSide) continue;
    // The target index uses kBoardSide as the row width.
    image.cells[static_cast<std::size_t>(x + y * kBoardSide)] = grid.cells[static_cast<std::size_t>(place)];
  }
  return image;
}

Keys listChildKeys(std::string_view key) {
  Keys children;
  Grid grid;
  int32_t mover = 0;
  double finished = 0.0;
  // An unreadable key or a terminal position has no children.
  if (!keyToBoard(key, grid, mover) || terminalScoreOf(grid, finished)) return children;
  const int32_t next = otherSide(mover);
  for (int32_t place : candidatePlaces(grid)) {
    // The cell is set and then restored below, so one grid serves every candidate.
    uint8_t& cell = grid.cells[static_cast<std::size_t>(place)];
    cell = static_cast<uint8_t>(mover);
    std::string child;
    if (boardToKey(grid, next, child)) children.push_back(std::move(child));
    cell = kEmpty;
  }
  return children;
}

Keys listSymmetricKeys(std::string_view key) {
  Keys images;
  Grid grid;
  int32_t side = 0;
  if (!keyToBoard(key, grid, side)) return images;
  for (const auto& set : kSymmetries) {
    SymmetryFlags flags{set[0], set[1], set[2], grid.width, grid.height};
    std::string image;
    if (!boardToKey(transformBoard(grid, flags), 1, image)) continue;
    // Every image is keyed with side 1, then given the key's own letter so it compares with keys
    // of the same side.
    image[0] = key[0];
    if (image == key || std::find(images.begin(), images.end(), image) != images.end()) continue;
    images.push_back(std::move(image));
  }
  return images;
}

Keys selectChildren(std::string_view key, const YUB_IX& treeCache) {
  Keys children = listChildKeys(key);
  if (children.empty()) return children;

  // Later children equal to an image of a kept child are dropped; children are distinct,
  // so one index per key finds them.
  std::unordered_map<std::string_view, std::size_t> indexOf;
  // The string_view keys point into children's strings. They stay valid until the strings are
  // moved into kept, after which the map is not used.
  for (std::size_t i = 0; i < children.size(); ++i) indexOf.emplace(children[i], i);
  std::vector<bool> dropped(children.size(), false);
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (dropped[i]) continue;
    for (const std::string& image : listSymmetricKeys(children[i])) {
      auto found = indexOf.find(image);
      // Only later indices are dropped, so the first child of each symmetric group is kept. A
      // dropped child's own images are never looked up.
      if (found != indexOf.end() && found->second > i) dropped[found->second] = true;
    }
  }

  const Wrapper_YUB_ISGT cache(treeCache);
  Keys kept;
  std::vector<double> scores;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (dropped[i]) continue;
    double score = cache.getScore(children[i]);
    if (score < 0) score = scorePosition(children[i]);
    kept.push_back(std::move(children[i]));
    scores.push_back(score);
  }

  // 'O' maximises, matching backUpScores, which maximises for curPlayer 1.
  const bool highest = !key.empty() && key[0] == 'O';
  Keys picked;
  for (int round = 0; round < 3 && !kept.empty(); ++round) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < kept.size(); ++i)
      if (highest ? scores[i] > scores[best] : scores[i] < scores[best]) best = i;
    picked.push_back(std::move(kept[best]));
    // The erase keeps order, so ties still go to the earliest child in later rounds.
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(best));
    scores.erase(scores.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return picked;
}

int32_t placeOfMove(std::string_view parent, std::string_view child) noexcept {
  for (std::size_t i = kKeyHead; i < parent.size(); ++i)
    if (i >= child.size() || parent[i] != child[i]) return static_cast<int32_t>(i - kKeyHead);
  return -1;
}

}  // namespace five
