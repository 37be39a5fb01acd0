// The resampling steps behind the pixel image's geometry methods.
#pragma once
#include <cstdint>

#include "scada/graphics/direct_img.h"
#include "transform2.h"

namespace graphics::img {

// Both resamplings write a new image row by row, a stop checked every
// platform::kPixelsPerCheck pixels written (the script lock kept: the source belongs to a
// script); a stop leaves destination empty. An output may have the pixel limit's 64 Mi
// pixels, seconds of work.

// Nearest-neighbour resampling of source into destination (emptied first) at width x height;
// false, destination empty, when the size is not positive, the source is empty, the resize
// fails or the thread was stopped.
bool scaleInto(const OQ_DirectImg& source, OQ_DirectImg& destination, int64_t width,
               int64_t height) noexcept;

// Fills destination with source mapped through forward (to its bounding box of rounded
// corners) and sampled back through inverse. Mode 0 takes the nearest pixel, mode 1 blends
// the four neighbours; any other mode leaves the new pixels 0. An empty source, or a box
// past the pixel limit, leaves destination empty. False only when the thread was stopped
// (destination empty).
bool transformInto(const OQ_DirectImg& source, OQ_DirectImg& destination,
                   const tagTRANSFORM2& forward, const tagTRANSFORM2& inverse,
                   int32_t mode) noexcept;

}  // namespace graphics::img
