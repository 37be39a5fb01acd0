// What the five-in-a-row tests share: sending a record with argument values, building
// boards from stone lists, and a host that loads the real yubRuntime.so by path, as the
// programs do, and points this program's runtime pointer at its kernel.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../src/board_key.h"
#include "../src/grid.h"
#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "yubtest/call.h"
#include "yubtest/loaded_runtime.h"
#include "yubtest/values.h"

namespace five_test {

using yubtest::call;

using yubtest::intOf;

// The key of a grid with the given side to move; a failure to write it fails the test.
inline std::string keyOf(const five::Grid& grid, int32_t side) {
  std::string key;
  EXPECT_TRUE(five::boardToKey(grid, side, key));
  return key;
}

// A 15 x 15 grid with the given stones (place, value).
struct Stone {
  int32_t place;
  uint8_t value;
};
inline five::Grid gridWith(std::initializer_list<Stone> stones) {
  five::Grid grid = five::Grid::blank(five::kBoardSide, five::kBoardSide);
  for (const Stone& s : stones) grid.cells[static_cast<std::size_t>(s.place)] = s.value;
  return grid;
}

// A full 15 x 15 board without five in any direction: runs of at most two in rows,
// columns and both diagonals.
inline uint8_t drawPattern(int32_t x, int32_t y) { return static_cast<uint8_t>((x / 2 + y) % 2 + 1); }

class RealRuntime : public ::testing::Test, protected yubtest::LoadedRuntime {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(loadRuntime(kernel));
  }

  void TearDown() override {
    unloadRuntime(kernel);
  }

  // The value lets its object go while the runtime is still there.
  static void release(YUB_X& value) { value.clear(); }

  YUB_IEntry* kernel = nullptr;
};

}  // namespace five_test
