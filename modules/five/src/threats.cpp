// Threat lists over the five- and six-windows.
#include "threats.h"

#include <algorithm>
#include <string>

#include "board_key.h"
#include "geometry.h"

namespace five {
namespace {

struct Pattern {
  const char* text;  // with 'L' for the side's letter
  // The window position whose place is reported when the pattern matches.
  std::size_t index;
};

constexpr Pattern kFivePatterns[] = {
    {".LLLL", 0}, {"L.LLL", 1}, {"LL.LL", 2}, {"LLL.L", 3}, {"LLLL.", 4},
};
constexpr Pattern kOpenFourPatterns[] = {
    {".LLL..", 4}, {"..LLL.", 1}, {".L.LL.", 2}, {".LL.L.", 3},
};

// The window's text matches the pattern with L standing for letter.
template <std::size_t n>
bool matches(const Grid& grid, const std::array<int32_t, n>& window, const char* pattern, char letter) {
  for (std::size_t i = 0; i < n; ++i) {
    // '.' in a pattern requires an empty cell, not just any cell other than the side's letter.
    const char want = pattern[i] == 'L' ? letter : '.';
    if (cellLetter(grid.cells[static_cast<std::size_t>(window[i])]) != want) return false;
  }
  return true;
}

template <std::size_t n, std::size_t m>
Places findPlaces(const Grid& grid, int32_t side, const std::vector<std::array<int32_t, n>>& windows,
                  const Pattern (&patterns)[m]) {
  Places places;
  // An invalid side or unusable grid gives an empty list.
  if ((side != 1 && side != 2) || !grid.usable()) return places;
  const char letter = sideLetter(side);
  for (const auto& window : windows) {
    for (const Pattern& pattern : patterns) {
      if (!matches(grid, window, pattern.text, letter)) continue;
      const int32_t place = window[pattern.index];
      // The linear search keeps first-found order without repeats.
      if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
      // Only the first matching pattern of a window is taken.
      break;  // the patterns exclude each other
    }
  }
  return places;
}

}  // namespace

Places findFivePlaces(const Grid& grid, int32_t side) {
  return findPlaces(grid, side, fiveWindows(grid.width, grid.height), kFivePatterns);
}

Places findOpenFourPlaces(const Grid& grid, int32_t side) {
  return findPlaces(grid, side, sixWindows(grid.width, grid.height), kOpenFourPatterns);
}

}  // namespace five
