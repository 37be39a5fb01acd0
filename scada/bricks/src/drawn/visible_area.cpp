/*
 * Works out, in logical coordinates, where a paint on a device context can reach, and which evenly
 * spaced items fall inside a span. visibleArea intersects an image context's picture with the
 * clip's bounding box and shifts the result by the window origin. indexesInSpan solves base + k *
 * step inside [from, to) with exact floor and ceiling division.
 */
#include "scada/bricks/visible_area.h"

#include <algorithm>

#include "gui/image_dc.h"

namespace scada {

std::optional<gui::Rect> visibleArea(const gui::Dc& dc) {
  std::optional<gui::Rect> device;
  if (const auto* image = dynamic_cast<const gui::ImageDc*>(&dc))
    device = gui::Rect{0, 0, image->width(), image->height()};
  // With both an image and a clip, the result is their intersection; a clip alone gives its own
  // bounding box.
  if (dc.clip()) {
    const gui::Rect c = dc.clip()->boundingRect();
    device = device ? gui::Rect{std::max(c.left, device->left), std::max(c.top, device->top),
                                std::min(c.right, device->right),
                                std::min(c.bottom, device->bottom)}
                    : c;
  }
  // Neither an image nor a clip bounds the paint, so there is no limit.
  if (!device) return std::nullopt;
  // Clip and picture are in device pixels: a logical point lands at itself minus the origin.
  const gui::Point org = dc.windowOrg();
  // The origin is added in 64 bits and then clamped, so a large origin cannot overflow int.
  auto wide = [](int64_t v) {
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return gui::Rect{wide(int64_t(device->left) + org.x), wide(int64_t(device->top) + org.y),
                   wide(int64_t(device->right) + org.x), wide(int64_t(device->bottom) + org.y)};
}

namespace {

// Division truncates toward zero, so a negative quotient with a remainder is lowered by one: -7 /
// 2 gives -3, corrected to -4.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// For example, ceilDiv(7, 2) = -floorDiv(-7, 2) = 4.
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

}  // namespace

void indexesInSpan(int64_t base, int64_t step, int64_t first, int64_t last, Span span,
                   int64_t& kFrom, int64_t& kTo) {
  kFrom = first;
  kTo = last;
  // An empty span leaves kTo below kFrom, meaning no index.
  if (span.to <= span.from) {
    kTo = kFrom - 1;
  } else if (step == 0) {
    // With a zero step every item sits at base, so either all of them are in the span or none are.
    if (base < span.from || base >= span.to) kTo = kFrom - 1;
  } else if (step > 0) {
    // span.from <= base + k * step <= span.to - 1
    kFrom = std::max(first, ceilDiv(span.from - base, step));
    // For example, base 10, step 20 and span [35, 100) give kFrom 2 and kTo 4, the items at 50, 70
    // and 90.
    kTo = std::min(last, floorDiv(span.to - 1 - base, step));
  } else {
    // Dividing by a negative step flips the inequalities, so the two ends of the span swap roles.
    kFrom = std::max(first, ceilDiv(span.to - 1 - base, step));
    kTo = std::min(last, floorDiv(span.from - base, step));
  }
}

}  // namespace scada
