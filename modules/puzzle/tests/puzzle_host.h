// The puzzle tests' host: the real yubRuntime.so with the puzzle module library mounted by
// path, as a program mounts it; values read back through the runtime tests' helpers.
#pragma once
#include <string>
#include <vector>

#include "yubtest/util_calls.h"

namespace puzzle_test {

using namespace runtime_test;

class PuzzleHost : public RuntimeHost {
protected:
  void SetUp() override {
    RuntimeHost::SetUp();
    if (HasFatalFailure()) return;
    moduleId = mount(YUB_HUA_RONG_DAO_LIBRARY);
    ASSERT_GT(moduleId, 0) << "the runtime refused " << YUB_HUA_RONG_DAO_LIBRARY;
  }
  void TearDown() override {
    if (moduleId > 0) {
      EXPECT_TRUE(unmount(moduleId));
    }
    RuntimeHost::TearDown();
  }

  // A registered container holding the values, in order (any number of them).
  YUB_X objectOf(std::vector<YUB_X> elements) {
    YUB_X object = newObject();
    for (YUB_X& element : elements)
      EXPECT_EQ(objmodel::sendCall(object.getObject(), "add", nullptr, {&element}), 1);
    return object;
  }

  // The 20 cells of a board object as five rows of four ints.
  std::string cells(const YUB_X& board) {
    std::string out;
    const std::vector<std::string> shown = elementsOf(board);
    for (std::size_t i = 0; i < shown.size(); ++i)
      out += (i == 0 ? "" : i % 4 == 0 ? " / " : ",") + shown[i];
    return out;
  }

  int32_t moduleId = -1;
};

}  // namespace puzzle_test
