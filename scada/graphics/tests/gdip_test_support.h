// What the GDI+ object tests share: objects made through the mounted "GDI" factories, script
// objects (containers) with members, an impostor answering every kind question with 1, and
// the pixels of a memory graphics.
#pragma once
#include <QImage>
#include <initializer_list>
#include <string>
#include <utility>

#include "graphics_test_support.h"
#include "objmodel/proxies.h"

namespace gfx_test {

// A script class that answers "isColor", "isBrush", "isFont" and "isType" with 1 and "get"
// with 1 for any name: the kind questions alone must not let it in.
class Impostor final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (r == nullptr || r->name == nullptr) return 0;
    if (r->result != nullptr) r->result->setInt(1);
    return 1;
  }
};

class GdipTest : public RealRuntime {
protected:
  // Sends the factory's handler in this program's copy of the library, so that the object's
  // insides can be read here.
  static YUB_IEntry* direct(YUB_Handler handler, YUB_X& held, std::vector<YUB_X> args) {
    std::vector<YUB_X*> pointers;
    for (YUB_X& a : args) pointers.push_back(&a);
    YUB_CallRecord record{};
    record.name = "GDI::any";
    record.result = &held;
    record.argc = static_cast<uint16_t>(pointers.size());
    for (std::size_t i = 0; i < pointers.size(); ++i) record.argv[i] = pointers[i];
    EXPECT_EQ(handler(nullptr, &record), 1);
    return held.getObject();
  }
  // A new object of the factory with the arguments; the test fails when it is refused.
  YUB_IEntry* make(YUB_X& held, const char* factory, std::vector<YUB_X> args = {}) {
    std::vector<YUB_X*> pointers;
    for (YUB_X& a : args) pointers.push_back(&a);
    EXPECT_EQ(gdi(factory, &held, pointers), 1) << factory;
    EXPECT_TRUE(held.isObject()) << factory;
    return held.getObject();
  }
  YUB_IEntry* memGraphics(YUB_X& held, int32_t w, int32_t h) {
    return make(held, "GDI::newMemGraphics", {YUB_X(w), YUB_X(h)});
  }
  YUB_IEntry* colour(YUB_X& held, uint32_t argb) {
    return make(held, "GDI::newColor",
                {YUB_X(int32_t(argb >> 24)), YUB_X(int32_t((argb >> 16) & 0xFF)),
                 YUB_X(int32_t((argb >> 8) & 0xFF)), YUB_X(int32_t(argb & 0xFF))});
  }
  YUB_IEntry* solidBrush(YUB_X& held, uint32_t argb) {
    YUB_X c;
    colour(c, argb);
    return make(held, "GDI::newSolidBrush", {c});
  }
  YUB_IEntry* pen(YUB_X& held, uint32_t argb, double width = 1.0) {
    YUB_X c;
    colour(c, argb);
    return make(held, "GDI::newPen", {c, YUB_X(width)});
  }
  // A script object holding the members.
  static void scriptObject(YUB_X& held, std::initializer_list<std::pair<const char*, YUB_X>> m) {
    objmodel::sendUtil_newObject(&held);
    Wrapper_YUB_IContainer object(held);
    for (const auto& [name, value] : m) {
      YUB_X key(name), copy(value);
      object.set(&key, &copy);
    }
  }
  // Sends name with the values as arguments; the call's byte.
  static uint8_t send(YUB_IEntry* target, const char* name, std::vector<YUB_X> args = {},
                      YUB_X* result = nullptr) {
    std::vector<YUB_X*> pointers;
    for (YUB_X& a : args) pointers.push_back(&a);
    return call(target, name, result, pointers);
  }
  // The pixels of a memory graphics, read as a script does: "toDirectImage", then each pixel.
  // (The objects live in the mounted module's copy of the library, so this program cannot
  // look inside them.)
  static QImage bitmapOf(YUB_IEntry* graphics) {
    YUB_X image;
    EXPECT_EQ(call(graphics, "toDirectImage", &image), 1);
    const Rows rows = image.isObject() ? rowsOf(image.getObject()) : Rows{};
    QImage out(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, rows[y][x]);
    return out;
  }
  static uint32_t at(YUB_IEntry* graphics, int x, int y) {
    YUB_X image;
    EXPECT_EQ(call(graphics, "toDirectImage", &image), 1);
    return image.isObject() ? pixel(image.getObject(), x, y) : 0xDEADBEEFu;
  }
  // Pixels that are not 0.
  static int inkCount(YUB_IEntry* graphics) {
    const QImage& b = bitmapOf(graphics);
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) n += b.pixel(x, y) != 0;
    return n;
  }
};

}  // namespace gfx_test
