// What a paint can show: bricks whose content can be endless (a table of two billion rows, a
// text of many megabytes) draw and lay out only what lands there.
#pragma once
#include <cstdint>
#include <optional>

#include "gui/dc.h"

namespace scada {

// The part of the logical plane a drawing on `dc` can reach: the clip's bounds and, for a DC
// that paints, its picture, both moved by the window origin. None when nothing bounds it (a
// recording DC without a clip).
std::optional<gui::Rect> visibleArea(const gui::Dc& dc);

// The wide (64-bit) half-open span [from, to) of a coordinate axis.
struct Span {
  int64_t from = 0, to = 0;
};

// The indexes k in [first, last] whose position base + k * step lies in the span, as
// [kFrom, kTo] (empty when kFrom > kTo). A step of 0 puts every index at base.
void indexesInSpan(int64_t base, int64_t step, int64_t first, int64_t last, Span span,
                   int64_t& kFrom, int64_t& kTo);

}  // namespace scada
