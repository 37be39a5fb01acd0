// Immediate threats on a board: places that complete five, and places that turn three
// into an open four. Window texts read '.', 'O' for stone 1 and 'X' for any other value;
// a side other than 1 or 2 finds nothing. Each list holds a place once, in the order
// first found while the windows are read in list order.
#pragma once
#include <cstdint>

#include "grid.h"

namespace five {

// Five-windows reading four of the side's letters and one '.': the empty place.
Places findFivePlaces(const Grid& grid, int32_t side);

// Six-windows reading ".LLL.." (index 4), "..LLL." (1), ".L.LL." (2) or ".LL.L." (3)
// for the side's letter L: the place at that index.
Places findOpenFourPlaces(const Grid& grid, int32_t side);

}  // namespace five
