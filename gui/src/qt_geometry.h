// Integer geometry on its way to Qt (inside yubGui only). Scripts can pass any int; coordinates
// are clamped far outside any screen first, so that no arithmetic on them can overflow.
#pragma once
#include <QRect>
#include <algorithm>
#include <cstdint>

#include "gui/geometry.h"

namespace gui {

// 2^28 pixels: beyond every device, with room to add origins and sizes.
inline constexpr int kCoordLimit = 1 << 28;

inline int clampCoord(int64_t v) { return int(std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit)); }
inline bool inCoordRange(Point p) {
  return p.x >= -kCoordLimit && p.x <= kCoordLimit && p.y >= -kCoordLimit && p.y <= kCoordLimit;
}
inline Point clamped(Point p) { return {clampCoord(p.x), clampCoord(p.y)}; }
// Normalised and clamped.
inline Rect clamped(const Rect& r) {
  Rect n = r.normalized();
  return {clampCoord(n.left), clampCoord(n.top), clampCoord(n.right), clampCoord(n.bottom)};
}
// The pixels of a rectangle (right and bottom excluded) as a QRect; empty stays empty.
inline QRect qrect(const Rect& r) {
  Rect c = clamped(r);
  if (c.isEmpty()) return QRect();
  return QRect(QPoint(c.left, c.top), QPoint(c.right - 1, c.bottom - 1));
}

}  // namespace gui
