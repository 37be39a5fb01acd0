// Geometry of the pixel image: nearest-neighbour scaling ("zoom", "scaleTo"), mirroring
// ("reserve"), rotation with optional smoothing ("rotate") and fitting rows into another
// image's shape ("distort"). All but "distort" leave the image alone and give a new one.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "direct_img_handlers.h"
#include "geometry.h"
#include "platform/long_work.h"
#include "platform/thread_stop.h"

namespace graphics::img {
namespace {

// A real rounded to single precision; values beyond float's range become infinities
// instead of an undefined conversion.
float toSingle(double v) noexcept {
  if (v > FLT_MAX) return INFINITY;
  if (v < -FLT_MAX) return -INFINITY;
  return static_cast<float>(v);
}

// A computed size as an integer: trunc(v), 0 for NaN and anything below 1, and a value
// above the pixel limit (which the resize then refuses) for anything larger.
int64_t sizeOf(double v) noexcept {
  if (!(v >= 1)) return 0;
  if (v > static_cast<double>(OQ_DirectImg::kMaxPixels)) return OQ_DirectImg::kMaxPixels + 1;
  return static_cast<int64_t>(v);
}

// trunc(v + 0.5) for coordinates that are finite and bounded by the image sizes.
int64_t roundHalfUp(float v) noexcept { return static_cast<int64_t>(static_cast<double>(v) + 0.5); }

}  // namespace

bool scaleInto(const OQ_DirectImg& source, OQ_DirectImg& destination, int64_t width,
               int64_t height) noexcept {
  destination.release();
  if (width <= 0 || height <= 0 || source.isEmpty()) return false;
  if (!destination.allocate(width, height)) return false;
  const int32_t sw = source.getWidth(), sh = source.getHeight();
  const float rx = static_cast<float>(static_cast<double>(width) / sw);
  const float ry = static_cast<float>(static_cast<double>(height) / sh);
  std::unique_ptr<int32_t[]> columns(new (std::nothrow) int32_t[width]);
  if (!columns) {
    destination.release();
    return false;
  }
  for (int64_t x = 0; x < width; ++x)
    columns[x] = std::min(static_cast<int32_t>(static_cast<float>(x) / rx), sw - 1);
  platform::LongWork work(platform::LongWork::Lock::Keep, platform::kPixelsPerCheck);
  for (int64_t y = 0; y < height; ++y) {
    if (work.step(static_cast<uint64_t>(width))) {
      destination.release();
      return false;
    }
    const int32_t sy = std::min(static_cast<int32_t>(static_cast<float>(y) / ry), sh - 1);
    const uint32_t* from = source.row(sy);
    uint32_t* to = destination.row(static_cast<int32_t>(y));
    for (int64_t x = 0; x < width; ++x) to[x] = from[columns[x]];
  }
  return true;
}

uint8_t scaleTo(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t w = 0, h = 0;
  if (!argsAre(r, 2) || !intArg(r, 0, w) || !intArg(r, 1, h)) return 0;
  if (r->result == nullptr) return 1;
  YUB_X made;
  bool stopped = false;
  if (OQ_DirectImg* scaled = obtainImage(made))
    stopped = !scaleInto(self_(self), *scaled, w, h) && platform::stopRequested();
  giveResult(r, made);
  return stopped ? 0 : 1;
}

uint8_t zoom(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  double fx = 0, fy = 0;
  if (!argsAre(r, 2) || !realArg(r, 0, fx) || !realArg(r, 1, fy)) return 0;
  if (r->result == nullptr) return 1;
  const OQ_DirectImg& source = self_(self);
  const float sx = toSingle(fx), sy = toSingle(fy);
  YUB_X made;
  OQ_DirectImg* scaled = obtainImage(made);
  // Non-finite factors give an empty image, as non-positive sizes do.
  bool stopped = false;
  if (scaled != nullptr && std::isfinite(sx) && std::isfinite(sy)) {
    const float w = static_cast<float>(source.getWidth()) * sx;
    const float h = static_cast<float>(source.getHeight()) * sy;
    stopped = !scaleInto(source, *scaled, sizeOf(w), sizeOf(h)) && platform::stopRequested();
  }
  giveResult(r, made);
  return stopped ? 0 : 1;
}

uint8_t reserve(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t horizontal = 0, vertical = 0;
  if (!argsAre(r, 2) || !intArg(r, 0, horizontal) || !intArg(r, 1, vertical)) return 0;
  if (r->result == nullptr) return 1;
  YUB_X made;
  OQ_DirectImg* mirrored = obtainImage(made);
  if (mirrored != nullptr && mirrored->copyFrom(self_(self)) && !mirrored->isEmpty()) {
    const int32_t w = mirrored->getWidth(), h = mirrored->getHeight();
    if (horizontal != 0)
      for (int32_t y = 0; y < h; ++y) std::reverse(mirrored->row(y), mirrored->row(y) + w);
    if (vertical != 0)
      for (int32_t y = 0; y < h / 2; ++y)
        std::swap_ranges(mirrored->row(y), mirrored->row(y) + w, mirrored->row(h - 1 - y));
  }
  giveResult(r, made);
  return 1;
}

namespace {

uint32_t pixelOrZero(const OQ_DirectImg& image, int64_t x, int64_t y) noexcept {
  return image.isInside(x, y) ? image.row(static_cast<int32_t>(y))[x] : 0;
}

// Each channel on its own: the common value where the four agree, else the bilinear blend
// with single-precision intermediate rows.
uint32_t blend(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, float fx,
               float fy) noexcept {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t c00 = (p00 >> shift) & 0xFF, c10 = (p10 >> shift) & 0xFF;
    const uint32_t c01 = (p01 >> shift) & 0xFF, c11 = (p11 >> shift) & 0xFF;
    uint32_t channel = c00;
    if (c00 != c10 || c00 != c01 || c00 != c11) {
      const float top = static_cast<float>(c00) + (static_cast<float>(c10) - c00) * fx;
      const float bottom = static_cast<float>(c01) + (static_cast<float>(c11) - c01) * fx;
      const float value = top + (bottom - top) * fy;
      channel =
          static_cast<uint32_t>(static_cast<int32_t>(static_cast<double>(value) + 0.5)) & 0xFF;
    }
    out |= channel << shift;
  }
  return out;
}

}  // namespace

bool transformInto(const OQ_DirectImg& source, OQ_DirectImg& destination,
                   const tagTRANSFORM2& forward, const tagTRANSFORM2& inverse,
                   int32_t mode) noexcept {
  destination.release();
  if (source.isEmpty()) return true;
  const float w1 = static_cast<float>(source.getWidth() - 1);
  const float h1 = static_cast<float>(source.getHeight() - 1);
  const float corners[4][2] = {{0, 0}, {w1, 0}, {w1, h1}, {0, h1}};
  int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    float x = 0, y = 0;
    forward.map(corners[i][0], corners[i][1], x, y);
    const int64_t ix = roundHalfUp(x), iy = roundHalfUp(y);
    if (i == 0 || ix < minX) minX = ix;
    if (i == 0 || ix > maxX) maxX = ix;
    if (i == 0 || iy < minY) minY = iy;
    if (i == 0 || iy > maxY) maxY = iy;
  }
  if (!destination.allocate(maxX - minX + 1, maxY - minY + 1)) return true;
  if (mode != 0 && mode != 1) return true;
  const int32_t dw = destination.getWidth(), dh = destination.getHeight();
  platform::LongWork work(platform::LongWork::Lock::Keep, platform::kPixelsPerCheck);
  for (int32_t y = 0; y < dh; ++y) {
    if (work.step(static_cast<uint64_t>(dw))) {
      destination.release();
      return false;
    }
    uint32_t* out = destination.row(y);
    const float py = static_cast<float>(y + minY);
    for (int32_t x = 0; x < dw; ++x) {
      float sx = 0, sy = 0;
      inverse.map(static_cast<float>(x + minX), py, sx, sy);
      const int64_t nx = roundHalfUp(sx), ny = roundHalfUp(sy);
      if (mode == 0) {
        out[x] = pixelOrZero(source, nx, ny);
        continue;
      }
      const int64_t ix = static_cast<int64_t>(sx), iy = static_cast<int64_t>(sy);
      if (sx == static_cast<float>(ix) && sy == static_cast<float>(iy)) {
        out[x] = pixelOrZero(source, ix, iy);
        continue;
      }
      const float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
      if (fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1) {
        // The second neighbour is the rounded position, not ix + 1 and iy + 1.
        out[x] = blend(pixelOrZero(source, ix, iy), pixelOrZero(source, nx, iy),
                       pixelOrZero(source, ix, ny), pixelOrZero(source, nx, ny), fx, fy);
      } else {
        out[x] = pixelOrZero(source, nx, ny);
      }
    }
  }
  return true;
}

uint8_t rotate(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  double angle = 0;
  int32_t mode = 0;
  if (!argsWithin(r, 1, 2) || !realArg(r, 0, angle) || (r->argc == 2 && !intArg(r, 1, mode)))
    return 0;
  if (r->result == nullptr) return 1;
  YUB_X made;
  OQ_DirectImg* rotated = obtainImage(made);
  const float degrees = toSingle(angle);
  // A non-finite angle gives an empty image, as a non-positive size does. A stopped turn
  // gives an empty image too, and answers 0.
  bool stopped = false;
  if (rotated != nullptr && std::isfinite(degrees)) {
    try {
      tagTRANSFORM2 forward;
      forward.rotate(degrees, 0, 0);
      stopped = !transformInto(self_(self), *rotated, forward, forward.inverse(), mode);
    } catch (const std::bad_alloc&) {
      rotated->release();
    }
  }
  giveResult(r, made);
  return stopped ? 0 : 1;
}

// (other image): each row of this image, scaled to the other's height, is fitted into the
// non-zero pixels of the same row of the other image. Only pixel images of this library are
// accepted.
uint8_t distort(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  OQ_DirectImg* other = OQ_DirectImg::fromEntry(objectArg(r, 0));
  if (other == nullptr) return 0;
  const OQ_DirectImg& source = self_(self);
  if (source.isEmpty() || other->isEmpty()) return 1;
  OQ_DirectImg scaled;
  if (!scaleInto(source, scaled, source.getWidth(), other->getHeight())) return 1;
  const int32_t sw = scaled.getWidth(), ow = other->getWidth();
  std::unique_ptr<uint32_t[]> colours(new (std::nothrow) uint32_t[sw]);
  std::unique_ptr<int32_t[]> places(new (std::nothrow) int32_t[ow]);
  if (!colours || !places) return 1;
  for (int32_t y = 0; y < other->getHeight(); ++y) {
    int32_t j = 0, k = 0;
    for (const uint32_t* p = scaled.row(y); p != scaled.row(y) + sw; ++p)
      if (*p != 0) colours[j++] = *p;
    uint32_t* line = other->row(y);
    for (int32_t x = 0; x < ow; ++x)
      if (line[x] != 0) places[k++] = x;
    if (k == 0) continue;
    const float step = static_cast<float>(static_cast<double>(j) / k);
    for (int32_t l = 0; l < k; ++l) {
      // Rounding of the step could reach j on the last place; stay on the last colour.
      const int32_t from =
          j == 0 ? -1 : std::min(static_cast<int32_t>(static_cast<float>(l) * step), j - 1);
      line[places[l]] = from < 0 ? 0 : colours[from];
    }
  }
  return 1;
}

}  // namespace graphics::img
