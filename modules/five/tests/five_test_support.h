// What the five-in-a-row tests share: sending a record with argument values, building
// boards from stone lists, and a host that loads the real yubRuntime.so by path, as the
// programs do, and points this program's runtime pointer at its kernel.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../src/grid.h"
#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/dylib.h"

namespace five_test {

// Sends name to target with the values as arguments (in place, not copied).
inline uint8_t call(YUB_IEntry* target, const char* name, YUB_X* result,
                    std::vector<YUB_X*> args = {}) {
  YUB_CallRecord record{};
  record.name = name;
  record.result = result;
  record.argc = static_cast<uint16_t>(args.size());
  for (std::size_t i = 0; i < args.size() && i < YUB_MAX_ARGS; ++i) record.argv[i] = args[i];
  return target->entry(&record);
}

// The int an int value holds; -999 for any other kind.
inline int32_t intOf(const YUB_IX& v) {
  int32_t out = -999;
  return v.isInt() && v.getInt(out) ? out : -999;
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

class RealRuntime : public ::testing::Test {
protected:
  void SetUp() override {
    library = platform::openLibrary(YUB_RUNTIME_LIBRARY);
    ASSERT_NE(library, nullptr) << platform::lastLibraryError();
    auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
        platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
    freeRuntime =
        reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library, "YUB_freeRuntime"));
    ASSERT_TRUE(create && freeRuntime);
    kernel = create();
    ASSERT_NE(kernel, nullptr);
    objmodel::setRuntimeEntry(kernel);
  }

  void TearDown() override {
    if (kernel != nullptr) {
      EXPECT_EQ(freeRuntime(), 1);
      objmodel::setRuntimeEntry(nullptr);
    }
    if (library) platform::closeLibrary(library);
  }

  // The value lets its object go while the runtime is still there.
  static void release(YUB_X& value) { value.clear(); }

  void* library = nullptr;
  YUB_FreeRuntimeFn freeRuntime = nullptr;
  YUB_IEntry* kernel = nullptr;
};

}  // namespace five_test
