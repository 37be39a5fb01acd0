// Per-pixel colour operations of the pixel image. Each works in place and, unless it says
// otherwise, leaves 0 pixels ("no pixel") and alpha alone. Operations whose channel result
// depends only on the channel's old value compute a 256-entry table once per call.
#include <array>
#include <cmath>

#include "direct_img_handlers.h"
#include "platform/crtrand.h"
#include "platform/long_work.h"

namespace graphics::img {
namespace {

using ChannelTable = std::array<uint8_t, 256>;

// Applies the table to R, G and B of every non-zero pixel.
void mapChannels(OQ_DirectImg& image, const ChannelTable& table) noexcept {
  image.forEachPixel([&](int32_t, int32_t, uint32_t& p) {
    if (p != 0) p = argb(alphaOf(p), table[redOf(p)], table[greenOf(p)], table[blueOf(p)]);
    return true;
  });
}

// The grey value of a pixel: (G * 59 + R * 30 + B * 11) / 100. The sum is at most 25,500,
// and below 25,600 (s * 5243) >> 19 equals s / 100 exactly (5243 / 2^19 exceeds 1/100 by
// less than 0.006 / 256), in 32-bit arithmetic the compiler runs several pixels at a time.
inline uint32_t greyOf(uint32_t p) noexcept {
  return ((greenOf(p) * 59 + redOf(p) * 30 + blueOf(p) * 11) * 5243u) >> 19;
}

// A grey pixel of value v with p's alpha; 0 stays 0. Without a branch, so the loop vectorises.
inline uint32_t greyPixel(uint32_t p, uint32_t v) noexcept {
  const uint32_t keep = p != 0 ? 0xFFFFFFFFu : 0u;
  return ((p & 0xFF000000u) | (v * 0x010101u)) & keep;
}

}  // namespace

// Every pixel of the block made grey with 256 levels (each grey value its own output). Built
// for AVX2 and for any x86-64 processor, the loader picking what the machine runs: eight
// pixels a step where a plain build does four.
__attribute__((target_clones("avx2", "default"))) void greyBlock(uint32_t* block,
                                                                 int64_t count) noexcept {
  for (int64_t i = 0; i < count; ++i) block[i] = greyPixel(block[i], greyOf(block[i]));
}

namespace {

void toGreyLevels(OQ_DirectImg& image, int32_t levels) noexcept {
  if (levels == 256) {
    greyBlock(image.data(), image.pixelCount());
    return;
  }
  ChannelTable table;  // grey value -> output value
  for (int grey = 0; grey < 256; ++grey) {
    const double q = std::trunc(static_cast<double>(grey) * levels / 256 + 0.5);
    const double v = std::trunc(256 * q / levels + 0.5);
    // With 128 levels or fewer the brightest band computes 256: it stays white (255)
    // instead of wrapping to black.
    table[grey] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
  image.mapPixels([&](uint32_t p) { return greyPixel(p, table[greyOf(p)]); });
}

}  // namespace

// (brightness[, contrast percent = 100]).
uint8_t light(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t brightness = 0, contrast = 100;
  if (!argsWithin(r, 1, 2) || !intArg(r, 0, brightness) ||
      (r->argc == 2 && !intArg(r, 1, contrast)))
    return 0;
  const float k = static_cast<float>(contrast / 100.0);
  const float b = static_cast<float>(brightness);
  ChannelTable table;
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<uint8_t>(
        clampChannel(static_cast<double>(static_cast<float>(c - 128) * k + 128 + b)));
  mapChannels(self_(self), table);
  return 1;
}

// ([levels = 256]), limited to 2..256.
uint8_t grayScale(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t levels = 256;
  if (!argsWithin(r, 0, 1) || (r->argc == 1 && !intArg(r, 0, levels))) return 0;
  toGreyLevels(self_(self), levels < 2 ? 2 : levels > 256 ? 256 : levels);
  return 1;
}

// (limit): grey, then white above the limit's low 8 bits and black at or below it.
uint8_t threshold(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t limit = 0;
  if (!argsAre(r, 1) || !intArg(r, 0, limit)) return 0;
  const uint32_t t = static_cast<uint32_t>(limit) & 0xFF;
  OQ_DirectImg& image = self_(self);
  toGreyLevels(image, 256);
  image.forEachPixel([&](int32_t, int32_t, uint32_t& p) {
    if (p != 0) p = (p & 0xFF000000u) | (redOf(p) > t ? 0x00FFFFFFu : 0u);
    return true;
  });
  return 1;
}

uint8_t shiftRGB(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t dr = 0, dg = 0, db = 0;
  if (!argsAre(r, 3) || !intArg(r, 0, dr) || !intArg(r, 1, dg) || !intArg(r, 2, db)) return 0;
  self_(self).forEachPixel([&](int32_t, int32_t, uint32_t& p) {
    if (p != 0)
      p = argb(alphaOf(p), clampChannel(int64_t{redOf(p)} + dr),
               clampChannel(int64_t{greenOf(p)} + dg), clampChannel(int64_t{blueOf(p)} + db));
    return true;
  });
  return 1;
}

// Every pixel, 0 included (which becomes 0x00FFFFFF).
uint8_t negative(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  OQ_DirectImg& image = self_(self);
  uint32_t* p = image.data();
  for (int64_t i = 0, n = image.pixelCount(); i < n; ++i) p[i] ^= 0x00FFFFFFu;
  return 1;
}

// (g): channel^(1/g) scaled so that 255 stays 255; g of 0 changes nothing.
uint8_t gamma(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  double g = 0;
  if (!argsAre(r, 1) || !realArg(r, 0, g)) return 0;
  // A non-finite exponent would turn every channel to 0 or 255: such a g changes nothing,
  // as 0 does.
  const float gs =
      std::isfinite(g) ? static_cast<float>(std::fmax(std::fmin(g, 3.4e38), -3.4e38)) : 0;
  if (gs == 0) return 1;
  const double e = 1 / static_cast<double>(gs);
  const double k = std::pow(255.0, e) / 255;
  ChannelTable table;
  for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(clampChannel(std::pow(c, e) / k));
  mapChannels(self_(self), table);
  return 1;
}

// (amount): three draws of the thread's C-library generator per non-zero pixel (red, green,
// blue), each moving its channel by up to half the amount. The generator is not seeded here.
uint8_t noise(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t amount = 0;
  if (!argsAre(r, 1) || !intArg(r, 0, amount)) return 0;
  auto moved = [amount](uint32_t channel) {
    const double shift = std::trunc((platform::crtRand() / 32767.0 - 0.5) * amount);
    return clampChannel(static_cast<double>(channel) + shift);
  };
  // Three draws a pixel make this the slowest of the colour operations (seconds for the
  // largest image): it works on a copy, a stop checked between rows, and a stop answers 0
  // with the image as it was.
  OQ_DirectImg& image = self_(self);
  OQ_DirectImg out;
  if (image.isEmpty() || !out.copyFrom(image)) return 1;
  // Three draws cost what a filter's reads of a hundred pixels do: checks that often.
  platform::LongWork work(platform::LongWork::Lock::Keep, platform::kPixelsPerCheck / 64);
  const int32_t w = out.getWidth(), h = out.getHeight();
  for (int32_t y = 0; y < h; ++y) {
    if (work.step(static_cast<uint64_t>(w))) return 0;
    uint32_t* line = out.row(y);
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t p = line[x];
      if (p == 0) continue;
      const uint32_t red = moved(redOf(p));
      const uint32_t green = moved(greenOf(p));
      const uint32_t blue = moved(blueOf(p));
      line[x] = argb(alphaOf(p), red, green, blue);
    }
  }
  image.swap(out);
  return 1;
}

namespace {

// The HSL channel value of hue h for the false colours (single precision).
float hueValue(float h, float m1, float m2) noexcept {
  if (h > 360)
    h -= 360;
  else if (h < 0)
    h += 360;
  if (h < 60) return m1 + (m2 - m1) * h / 60;
  if (h < 180) return m2;
  if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
  return m1;
}

}  // namespace

// Every non-zero pixel recoloured from its red channel as a hue (saturation 240/255,
// lightness 120/255); alpha kept.
uint8_t pseudocolors(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  const float s = static_cast<float>(240.0 / 255), l = static_cast<float>(120.0 / 255);
  const float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
  const float m1 = 2 * l - m2;
  std::array<uint32_t, 256> colours;  // red -> RGB
  for (int red = 0; red < 256; ++red) {
    const float h = static_cast<float>(red * 360.0 / 255);
    auto channel = [&](float hue) {
      return static_cast<uint32_t>(static_cast<int32_t>(hueValue(hue, m1, m2) * 255)) & 0xFF;
    };
    colours[red] = argb(0, channel(h + 120), channel(h), channel(h - 120));
  }
  self_(self).forEachPixel([&](int32_t, int32_t, uint32_t& p) {
    if (p != 0) p = (p & 0xFF000000u) | colours[redOf(p)];
    return true;
  });
  return 1;
}

// (alpha): every pixel, 0 included, takes the low 8 bits as its alpha.
uint8_t setAlpha(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t alpha = 0;
  if (!argsAre(r, 1) || !intArg(r, 0, alpha)) return 0;
  const uint32_t a = (static_cast<uint32_t>(alpha) & 0xFF) << 24;
  OQ_DirectImg& image = self_(self);
  uint32_t* p = image.data();
  for (int64_t i = 0, n = image.pixelCount(); i < n; ++i) p[i] = (p[i] & 0x00FFFFFFu) | a;
  return 1;
}

}  // namespace graphics::img
