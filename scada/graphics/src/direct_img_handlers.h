// The pixel image's method handlers, one declaration per table row, and what they share.
#pragma once
#include <cstdint>

#include "scada/graphics/args.h"
#include "scada/graphics/direct_img.h"

namespace graphics::img {

using Handler = uint8_t(YUB_IEntry* self, YUB_CallRecord* r) noexcept;

inline OQ_DirectImg& self_(YUB_IEntry* self) noexcept { return *static_cast<OQ_DirectImg*>(self); }

// A new pixel image through "GDI::newDirectImage" into out; the image when out holds one of
// this library, else null (out may still hold whatever the factory gave).
OQ_DirectImg* obtainImage(YUB_X& out) noexcept;

// Channels of a pixel.
inline uint32_t alphaOf(uint32_t p) noexcept { return p >> 24; }
inline uint32_t redOf(uint32_t p) noexcept { return (p >> 16) & 0xFF; }
inline uint32_t greenOf(uint32_t p) noexcept { return (p >> 8) & 0xFF; }
inline uint32_t blueOf(uint32_t p) noexcept { return p & 0xFF; }
inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) noexcept {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
// A channel value limited to 0..255. Computed values pass through here as reals before any
// conversion to an integer, so NaN (0) and huge values (255) stay defined.
inline uint32_t clampChannel(double v) noexcept {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<uint32_t>(v);
}
inline uint32_t clampChannel(int64_t v) noexcept {
  return v < 0 ? 0 : v > 255 ? 255 : static_cast<uint32_t>(v);
}

// Pixel access and the image's own state (direct_img_methods.cpp).
Handler deleteImage, isDirectImg, getSize, newImg, isEmpty, isValid, getPixel, putPixel, getWidth,
    getHeight, isTransparent, clearColors, initImg, getSubImage, getNoneTransparentArea, toBitmap,
    copy;
// Geometry (direct_img_geometry.cpp).
Handler zoom, scaleTo, reserve, rotate, distort;
// Per-pixel colour operations (direct_img_colour.cpp).
Handler light, grayScale, threshold, shiftRGB, negative, gamma, noise, pseudocolors, setAlpha;
// Neighbourhood filters (direct_img_neighbourhood.cpp).
Handler median, erode, dilate, blur, soften, sharpen, edge, emboss;

}  // namespace graphics::img
