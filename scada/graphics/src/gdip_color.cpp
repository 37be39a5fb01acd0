// The colour object and its 14 methods.
#include "scada/graphics/gdip_color.h"

#include <iterator>

#include "scada/graphics/args.h"

namespace {

using namespace graphics;

GDIP_Color& colorOf(YUB_IEntry* self) noexcept { return *static_cast<GDIP_Color*>(self); }

uint8_t getARGB(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  // The unsigned value is returned bit for bit, so an opaque colour comes out negative: 0xFF000000
  // gives -16777216.
  putInt(r, static_cast<int32_t>(colorOf(self).argb));
  return 1;
}

uint8_t setARGB(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t value = 0;
  if (!argsAre(r, 1) || !intArg(r, 0, value)) return 0;
  // The same bit-for-bit cast in reverse, so setARGB followed by getARGB returns the value that
  // was given.
  colorOf(self).argb = static_cast<uint32_t>(value);
  return 1;
}

// The Windows colour value: red in the low byte, alpha dropped.
uint8_t toRGB(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  const uint32_t c = colorOf(self).argb;
  // Example: 0xFF112233 (red 0x11, green 0x22, blue 0x33) becomes 0x332211.
  putInt(r, static_cast<int32_t>((c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF)));
  return 1;
}

// kShift picks the byte: 24 for alpha, 16 for red, 8 for green, 0 for blue. The long and short
// name of each channel share one instantiation.
template <int kShift>
uint8_t channel(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  putInt(r, static_cast<int32_t>((colorOf(self).argb >> kShift) & 0xFF));
  return 1;
}

// After the shared "delete" and "isType": 12 names, 14 in all.
constexpr objmodel::NamedHandler kMethods[] = {
    {"isColor", answerOne},     {"getARGB", getARGB},       {"setARGB", setARGB},
    {"toRGB", toRGB},           {"getA", channel<24>},      {"getAlpha", channel<24>},
    {"getR", channel<16>},      {"getRed", channel<16>},    {"getG", channel<8>},
    {"getGreen", channel<8>},   {"getB", channel<0>},       {"getBlue", channel<0>},
};
static_assert(std::size(kMethods) + 2 == 14);

}  // namespace

const graphics::GdipClass& GDIP_Color::colorClass() noexcept {
  static const graphics::GdipClass cls("color", kMethods);
  return cls;
}

// The four bytes are packed as 0xAARRGGBB, the layout every channel method reads.
GDIP_Color::GDIP_Color(uint8_t a, uint8_t r, uint8_t g, uint8_t b) noexcept
    : GDIP_Object(colorClass()),
      argb(uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b) {}

GDIP_Color* GDIP_Color::fromEntry(YUB_IEntry* object) noexcept {
  return static_cast<GDIP_Color*>(GDIP_Object::fromEntry(object, colorClass()));
}

GDIP_Color* GDIP_Color::fromObject(YUB_IEntry* object) noexcept {
  // Objects that do not answer 1 to "isColor" give nullptr before any cast is tried.
  return graphics::answersOne(object, "isColor") ? fromEntry(object) : nullptr;
}
