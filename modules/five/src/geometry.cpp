// Place lists, window enumeration and the five test.
#include "geometry.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace five {

// Provides the shared board geometry for the game-over test and the computer player. placesWhere
// scans the cells in ascending order with a predicate, and the three place lists are built on it.
// windowsOf lists the n-cell lines inside every n x n square. cached builds one window list per
// board size, guarded by a mutex, so the references it returns stay valid. findFive checks for a
// full board first and then tests the cached five-windows in list order.
Grid Grid::blank(int32_t width, int32_t height) {
  Grid grid;
  grid.width = width;
  grid.height = height;
  if (width >= 1 && height >= 1)
    grid.cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kEmpty);
  return grid;
}

namespace {

template <class Keep>
Places placesWhere(const Grid& grid, Keep keep) {
  Places places;
  if (!grid.usable()) return places;
  for (int32_t place = 0; place < grid.size(); ++place)
    if (keep(grid.cells[static_cast<std::size_t>(place)])) places.push_back(place);
  return places;
}

// The windows of every n x n square, in the documented order.
template <std::size_t n>
std::vector<std::array<int32_t, n>> windowsOf(int32_t width, int32_t height) {
  constexpr int32_t side = static_cast<int32_t>(n);
  std::vector<std::array<int32_t, n>> windows;
  // A board narrower or shorter than the square gives no windows, for example 4 x 15.
  if (width < side || height < side) return windows;
  // Each square gives 2n+2 windows: with n = 5 on 15 x 15 that is 11 * 11 * 12 = 1452.
  windows.reserve(static_cast<std::size_t>((width - side + 1) * (height - side + 1)) *
                  (2 * n + 2));
  // Places are row-major: place = column + row * width.
  auto at = [width](int32_t row, int32_t column) { return column + row * width; };
  for (int32_t R = 0; R <= height - side; ++R) {
    for (int32_t C = 0; C <= width - side; ++C) {
      // w is reused, and each loop rewrites all of its side entries before every push.
      std::array<int32_t, n> w{};
      for (int32_t r = R; r < R + side; ++r) {
        for (int32_t i = 0; i < side; ++i) w[static_cast<std::size_t>(i)] = at(r, C + i);
        windows.push_back(w);
      }
      for (int32_t c = C; c < C + side; ++c) {
        for (int32_t i = 0; i < side; ++i) w[static_cast<std::size_t>(i)] = at(R + i, c);
        windows.push_back(w);
      }
      for (int32_t i = 0; i < side; ++i) w[static_cast<std::size_t>(i)] = at(R + i, C + i);
      windows.push_back(w);
      // The anti-diagonal runs from top-right to bottom-left: with R = C = 0, n = 5 and width 15
      // it gives 4, 18, 32, 46, 60.
      for (int32_t i = 0; i < side; ++i) w[static_cast<std::size_t>(i)] = at(R + i, C + side - 1 - i);
      windows.push_back(w);
    }
  }
  return windows;
}

// One list per board size, made on first use; entries never move or die.
template <class List>
const List& cached(int32_t width, int32_t height, List (*make)(int32_t, int32_t)) {
  // Each List type gets its own mutex and map, so five- and six-window lists do not share a lock.
  static std::mutex lock;
  static std::map<std::pair<int32_t, int32_t>, std::unique_ptr<const List>> lists;
  std::lock_guard<std::mutex> hold(lock);
  // operator[] inserts an empty slot on the first lookup. The list is built while the lock is
  // held, and map nodes never move, so the returned reference stays valid.
  std::unique_ptr<const List>& slot = lists[{width, height}];
  if (!slot) slot = std::make_unique<const List>(make(width, height));
  return *slot;
}

}  // namespace

Places listEmptyPlaces(const Grid& grid) {
  return placesWhere(grid, [](uint8_t cell) { return cell == kEmpty; });
}

Places listStonePlaces(const Grid& grid) {
  return placesWhere(grid, [](uint8_t cell) { return cell != kEmpty; });
}

Places listPlacesOf(const Grid& grid, uint8_t stone) {
  return placesWhere(grid, [stone](uint8_t cell) { return cell == stone; });
}

Places listEmptyNeighbours(const Grid& grid, int32_t place) {
  Places places;
  if (!grid.usable() || !grid.holds(place)) return places;
  static constexpr int32_t kSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                           {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
  const int32_t x = place % grid.width, y = place / grid.width;
  for (const auto& step : kSteps) {
    const int32_t nx = x + step[0], ny = y + step[1];
    // Edge places skip the off-board steps: place 0 can only give right, down and down-right.
    if (nx < 0 || nx >= grid.width || ny < 0 || ny >= grid.height) continue;
    const int32_t neighbour = nx + ny * grid.width;
    if (grid.cells[static_cast<std::size_t>(neighbour)] == kEmpty) places.push_back(neighbour);
  }
  return places;
}

std::vector<FiveWindow> listFiveWindows(int32_t width, int32_t height) {
  return windowsOf<5>(width, height);
}

std::vector<SixWindow> listSixWindows(int32_t width, int32_t height) {
  return windowsOf<6>(width, height);
}

const std::vector<FiveWindow>& fiveWindows(int32_t width, int32_t height) {
  return cached(width, height, &listFiveWindows);
}

const std::vector<SixWindow>& sixWindows(int32_t width, int32_t height) {
  return cached(width, height, &listSixWindows);
}

FiveResult findFive(const Grid& grid) {
  FiveResult result;
  if (!grid.usable()) return result;
  bool full = true;
  for (uint8_t cell : grid.cells) full = full && cell != kEmpty;
  // This runs before the five search, so a board filled by a winning stone reports winner 0.
  if (full) {
    result.over = true;
    return result;
  }
  for (const FiveWindow& window : fiveWindows(grid.width, grid.height)) {
    const uint8_t stone = grid.cells[static_cast<std::size_t>(window[0])];
    // A window whose first cell is empty or holds another byte cannot be a five.
    if (stone != 1 && stone != 2) continue;
    bool five = true;
    for (int32_t place : window) five = five && grid.cells[static_cast<std::size_t>(place)] == stone;
    if (five) {
      result.over = true;
      result.winner = stone;
      result.places = window;
      return result;
    }
  }
  return result;
}

}  // namespace five
