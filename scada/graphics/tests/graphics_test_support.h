// What the graphics tests share: the real runtime with the SCADA module mounted (so objects
// that make objects reach the "GDI" factories through the runtime), sending
// records with argument values, and building pixel images from rows of pixel values.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "objmodel/value.h"
#include "yubtest/call.h"
#include "yubtest/loaded_runtime.h"
#include "yubtest/values.h"

namespace gfx_test {

using yubtest::call;

using yubtest::intOf;
using yubtest::realOf;

using Rows = std::vector<std::vector<uint32_t>>;

class RealRuntime : public ::testing::Test, protected yubtest::LoadedRuntime {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(loadRuntime(kernel));
    YUB_X path(YUB_SCADA_LIBRARY), id;
    ASSERT_EQ(call(kernel, "Runtime::amountModule", &id, {&path}), 1);
  }

  void TearDown() override {
    unloadRuntime(kernel);
  }

  // Sends name through the runtime (a "GDI::" factory of the mounted module).
  uint8_t gdi(const char* name, YUB_X* result, std::vector<YUB_X*> args = {}) {
    return call(kernel, name, result, std::move(args));
  }

  // A new pixel image of the mounted module, held by the value.
  YUB_IEntry* newImage(YUB_X& held) {
    EXPECT_EQ(gdi("GDI::newDirectImage", &held), 1);
    return held.getObject();
  }
  // A new pixel image holding the rows (all of one length).
  YUB_IEntry* imageOf(YUB_X& held, const Rows& rows) {
    YUB_IEntry* image = newImage(held);
    YUB_X w(static_cast<int32_t>(rows.empty() ? 0 : rows[0].size()));
    YUB_X h(static_cast<int32_t>(rows.size())), ok;
    EXPECT_EQ(call(image, "newImg", &ok, {&w, &h}), 1);
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x)
        put(image, int32_t(x), int32_t(y), rows[y][x]);
    return image;
  }
  // A w x h image of one colour.
  YUB_IEntry* uniform(YUB_X& held, int32_t w, int32_t h, uint32_t colour) {
    return imageOf(held, Rows(h, std::vector<uint32_t>(w, colour)));
  }

  static void put(YUB_IEntry* image, int32_t x, int32_t y, uint32_t colour) {
    YUB_X vx(x), vy(y), vc(static_cast<int32_t>(colour));
    EXPECT_EQ(call(image, "putPixel", nullptr, {&vx, &vy, &vc}), 1);
  }
  static uint32_t pixel(YUB_IEntry* image, int32_t x, int32_t y) {
    YUB_X vx(x), vy(y), out;
    EXPECT_EQ(call(image, "getPixel", &out, {&vx, &vy}), 1);
    return static_cast<uint32_t>(intOf(out));
  }
  static int32_t intCall(YUB_IEntry* target, const char* name, std::vector<YUB_X*> args = {}) {
    YUB_X out;
    EXPECT_EQ(call(target, name, &out, std::move(args)), 1) << name;
    return intOf(out);
  }
  // The pixels as rows; empty for an empty image.
  static Rows rowsOf(YUB_IEntry* image) {
    const int32_t w = intCall(image, "getWidth"), h = intCall(image, "getHeight");
    Rows rows(h, std::vector<uint32_t>(w));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) rows[y][x] = pixel(image, x, y);
    return rows;
  }

  YUB_IEntry* kernel = nullptr;
};

}  // namespace gfx_test
