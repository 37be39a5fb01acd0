// Plain geometry and colour values of the drawing layer: integer points and rectangles in
// GDI's sense (right and bottom excluded), real points and rectangles for the ARGB operations,
// and the two colour layouts (COLORREF 0x00BBGGRR, ARGB 0xAARRGGBB).
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace gui {

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0, cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Left and top included, right and bottom excluded.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  // Differences saturate at the int range, so scripts' extreme coordinates cannot overflow.
  int width() const { return saturate(int64_t(right) - left); }
  int height() const { return saturate(int64_t(bottom) - top); }
  bool isEmpty() const { return right <= left || bottom <= top; }
  // The same rectangle with left <= right and top <= bottom.
  Rect normalized() const {
    return {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
            top < bottom ? bottom : top};
  }
  friend bool operator==(const Rect&, const Rect&) = default;

private:
  static int saturate(int64_t v) {
    return int(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
};

struct PointF {
  double x = 0, y = 0;
};

// Origin and size, as GDI+ takes rectangles.
struct RectF {
  double x = 0, y = 0, width = 0, height = 0;
};

// Windows colour value: red in the low byte, then green, then blue; the high byte 0.
using ColorRef = uint32_t;
// GDI+ colour value: alpha in the high byte, then red, green, blue.
using Argb = uint32_t;

constexpr ColorRef rgb(int r, int g, int b) {
  return ColorRef(r & 0xFF) | ColorRef(g & 0xFF) << 8 | ColorRef(b & 0xFF) << 16;
}
constexpr int redOf(ColorRef c) { return c & 0xFF; }
constexpr int greenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(ColorRef c) { return (c >> 16) & 0xFF; }

// The ARGB value of a COLORREF with an alpha (the high byte of the COLORREF is ignored).
constexpr Argb argbOf(ColorRef c, int alpha) {
  return Argb(alpha & 0xFF) << 24 | Argb(redOf(c)) << 16 | Argb(greenOf(c)) << 8 | Argb(blueOf(c));
}
// The COLORREF of an ARGB value, alpha dropped.
constexpr ColorRef colorRefOf(Argb a) { return rgb((a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF); }

}  // namespace gui
