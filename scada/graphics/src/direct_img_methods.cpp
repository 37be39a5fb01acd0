// The pixel image's own methods: size, pixel access, fills, sub-images, the non-transparent
// area, copies and the conversion into a GDI+ image object.
#include <algorithm>

#include "direct_img_handlers.h"
#include "platform/thread_stop.h"
#include "scada/graphics/bitmap.h"
#include "scada/graphics/gdip_image.h"
#include "objmodel/proxies.h"

namespace graphics::img {

OQ_DirectImg* obtainImage(YUB_X& out) noexcept {
  obtainNew("GDI::newDirectImage", out);
  return OQ_DirectImg::fromEntry(out.getObject());
}

uint8_t deleteImage(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return deleteScriptObject<OQ_DirectImg>(self, r);
}

uint8_t isDirectImg(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  putInt(r, 1);
  return 1;
}

uint8_t getSize(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  // At most kMaxPixels, so the count fits an int.
  putInt(r, static_cast<int32_t>(self_(self).pixelCount()));
  return 1;
}

uint8_t newImg(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t w = 0, h = 0;
  if (!argsAre(r, 2) || !intArg(r, 0, w) || !intArg(r, 1, h)) return 0;
  OQ_DirectImg& image = self_(self);
  image.allocate(w, h);
  putInt(r, !image.isEmpty() && image.getWidth() == w && image.getHeight() == h);
  return 1;
}

uint8_t isEmpty(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  putInt(r, self_(self).isEmpty());
  return 1;
}

// (x, y) read as ints; false when they cannot be.
static bool pointArgs(const YUB_CallRecord* r, int32_t& x, int32_t& y) noexcept {
  return argsAre(r, 2) && intArg(r, 0, x) && intArg(r, 1, y);
}

uint8_t isValid(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t x = 0, y = 0;
  if (!pointArgs(r, x, y)) return 0;
  putInt(r, self_(self).isInside(x, y));
  return 1;
}

uint8_t getPixel(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t x = 0, y = 0;
  if (!pointArgs(r, x, y)) return 0;
  OQ_DirectImg& image = self_(self);
  putInt(r, image.isInside(x, y) ? static_cast<int32_t>(image.row(y)[x]) : 0);
  return 1;
}

uint8_t putPixel(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t x = 0, y = 0, colour = 0;
  if (!argsAre(r, 3) || !intArg(r, 0, x) || !intArg(r, 1, y) || !intArg(r, 2, colour)) return 0;
  OQ_DirectImg& image = self_(self);
  if (image.isInside(x, y)) image.row(y)[x] = static_cast<uint32_t>(colour);
  return 1;
}

uint8_t getWidth(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  putInt(r, self_(self).getWidth());
  return 1;
}

uint8_t getHeight(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  putInt(r, self_(self).getHeight());
  return 1;
}

uint8_t isTransparent(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t x = 0, y = 0;
  if (!pointArgs(r, x, y)) return 0;
  OQ_DirectImg& image = self_(self);
  putInt(r, !image.isInside(x, y) || image.row(y)[x] == 0);
  return 1;
}

uint8_t clearColors(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  OQ_DirectImg& image = self_(self);
  std::fill_n(image.data(), image.pixelCount(), 0u);
  return 1;
}

uint8_t initImg(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t colour = 0;
  if (!argsAre(r, 1) || !intArg(r, 0, colour)) return 0;
  OQ_DirectImg& image = self_(self);
  std::fill_n(image.data(), image.pixelCount(), static_cast<uint32_t>(colour));
  return 1;
}

// (x, y, w, h): a new w x h image holding this image's pixels from (x, y) on; positions
// outside this image give 0.
uint8_t getSubImage(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t x = 0, y = 0, w = 0, h = 0;
  if (!argsAre(r, 4) || !intArg(r, 0, x) || !intArg(r, 1, y) || !intArg(r, 2, w) ||
      !intArg(r, 3, h))
    return 0;
  if (r->result == nullptr) return 1;
  const OQ_DirectImg& source = self_(self);
  YUB_X made;
  if (OQ_DirectImg* sub = obtainImage(made); sub != nullptr && sub->allocate(w, h)) {
    std::fill_n(sub->data(), sub->pixelCount(), 0u);
    // The overlap of [x, x + w) x [y, y + h) with the source, in 64 bits (x + w may pass 2^31).
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + w, source.getWidth());
    const int64_t bottom = std::min<int64_t>(int64_t{y} + h, source.getHeight());
    for (int64_t sy = top; sy < bottom && !source.isEmpty(); ++sy)
      if (left < right)
        std::copy(source.row(static_cast<int32_t>(sy)) + left,
                  source.row(static_cast<int32_t>(sy)) + right,
                  sub->row(static_cast<int32_t>(sy - y)) + (left - x));
  }
  giveResult(r, made);
  return 1;
}

// The bounding box of the non-zero pixels as a new rectangle object; 0, 0, 0, 0 when there
// is none.
uint8_t getNoneTransparentArea(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  const OQ_DirectImg& image = self_(self);
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  const int32_t w = image.getWidth(), h = image.getHeight();
  auto columnUsed = [&](int32_t x) {
    for (int32_t y = 0; y < h; ++y)
      if (image.row(y)[x] != 0) return true;
    return false;
  };
  auto rowUsed = [&](int32_t y) {
    const uint32_t* line = image.row(y);
    return std::any_of(line, line + w, [](uint32_t p) { return p != 0; });
  };
  if (!image.isEmpty()) {
    int32_t first = 0;
    while (first < w && !columnUsed(first)) ++first;
    if (first < w) {  // some pixel is non-zero, so every scan below finds one
      left = first;
      right = w;
      while (!columnUsed(right - 1)) --right;
      while (!rowUsed(top)) ++top;
      bottom = h;
      while (!rowUsed(bottom - 1)) --bottom;
    }
  }
  YUB_X made;
  obtainNew("GDI::newRect", made);
  Wrapper_YUB_IRect rect(made);
  rect.setX(left);
  rect.setY(top);
  rect.setWidth(right - left);
  rect.setHeight(bottom - top);
  giveResult(r, made);
  return 1;
}

// A GDI+ image object (from "GDI::newImage") holding a bitmap copy of the pixels; an empty
// image gives an image object without an image. 0 with the result cleared when no image
// object could be made.
uint8_t toBitmap(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  YUB_X made;
  obtainNew("GDI::newImage", made);
  GDIP_Image* image = GDIP_Image::fromEntry(made.getObject());
  if (image == nullptr) {
    made.clear();
    if (r->result != nullptr) r->result->clear();
    return 0;
  }
  image->takeBitmap(makeBitmap(self_(self)));
  giveResult(r, made);
  // A copy the thread's stop cut short leaves the bitmap empty and answers 0.
  return !self_(self).isEmpty() && image->frame().isNull() && platform::stopRequested() ? 0 : 1;
}

uint8_t copy(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  YUB_X made;
  if (OQ_DirectImg* duplicate = obtainImage(made)) duplicate->copyFrom(self_(self));
  giveResult(r, made);
  return 1;
}

}  // namespace graphics::img
