// Reading and writing board objects through the container's method names, so a board
// object may come from any library.
#include "board_object.h"

#include <algorithm>

#include "objmodel/proxies.h"
#include "out_values.h"
#include "platform/numtext.h"

namespace puzzle {
namespace {

// The cell a member value stands for; false leaves the cell as it is.
bool cellOf(const YUB_X& value, uint8_t& cell) {
  int32_t number = 0;
  if (value.isString()) {
    const char* text = value.getCStr();
    number = platform::parseInt(text != nullptr ? text : "");
  } else if (!(value.isInt() || value.isReal()) || !value.getInt(number)) {
    return false;
  }
  cell = static_cast<uint8_t>(number & 0xFF);
  return true;
}

}  // namespace

void readBoardObject(YUB_IEntry* object, Grid& grid) noexcept {
  grid.fill('.');
  const Wrapper_YUB_IContainer board(object);
  const int32_t count = std::min<int32_t>(board.getSize(), kCells);
  for (int32_t i = 0; i < count; ++i) {
    YUB_X index(i), member;
    if (board.get(&index, &member) == 1) cellOf(member, grid[i]);
  }
}

bool writeBoardObject(YUB_IX* out, const Grid& grid) noexcept {
  YUB_IEntry* object = assureObject(out);
  if (object == nullptr) return false;
  const Wrapper_YUB_IContainer board(object);
  board.clear();
  for (int32_t i = 0; i < kCells; ++i) {
    YUB_X index(i), cell(static_cast<int32_t>(grid[i]));
    board.set(&index, &cell);
  }
  return true;
}

}  // namespace puzzle
