// Neighbourhood filters of the pixel image: median, erosion, dilation and five fixed 3 x 3
// convolutions. Each reads the unfiltered pixels and writes a copy that replaces the image at
// the end (a filter stopped half-way, see FilterWork, answers 0 and leaves the image as it
// was); 0 pixels stay 0 and do not count as neighbours (the median alone ranks them, as
// the brightest key). Integer divisions truncate towards zero.
#include <algorithm>
#include <memory>
#include <new>

#include "direct_img_handlers.h"
#include "platform/long_work.h"

namespace graphics::img {
namespace {

// The window of size s around (x, y): columns x - s/2 .. x - s/2 + s - 1 and the same rows,
// clipped to the image. Sizes come from scripts, so the bounds are computed in 64 bits and
// the window never reaches past the image however large s is.
struct Window {
  int32_t left, top, right, bottom;  // right and bottom excluded
};
Window windowAt(const OQ_DirectImg& image, int32_t x, int32_t y, int64_t size) noexcept {
  const int64_t half = size / 2;
  return Window{static_cast<int32_t>(std::max<int64_t>(x - half, 0)),
                static_cast<int32_t>(std::max<int64_t>(y - half, 0)),
                static_cast<int32_t>(std::min<int64_t>(x - half + size, image.getWidth())),
                static_cast<int32_t>(std::min<int64_t>(y - half + size, image.getHeight()))};
}

// The stop check of a filter, whose work grows with the image and, for the window filters
// (median, erode, dilate), with the window a script chose: up to the image's 64 Mi pixels
// times a window as large as the image. A filter counts the pixels it reads as steps. The
// image belongs to a script object, so the script lock is kept throughout (another thread
// given it could read or change the image half-way).
class FilterWork : public platform::LongWork {
public:
  FilterWork() noexcept : LongWork(Lock::Keep, platform::kPixelsPerCheck) {}
};

// Reads the optional window size (default given); false when the arguments do not fit.
bool sizeArg(const YUB_CallRecord* r, int32_t& size) noexcept {
  return argsWithin(r, 0, 1) && (r->argc == 0 || intArg(r, 0, size));
}

// False when stopped (FilterWork), the image unchanged.
bool medianOf(OQ_DirectImg& image, int32_t size) noexcept {
  const int32_t w = image.getWidth(), h = image.getHeight();
  // Keys from the unfiltered pixels; a 0 pixel's key is 255, so it ranks brightest.
  std::unique_ptr<uint8_t[]> keys(new (std::nothrow) uint8_t[image.pixelCount()]);
  const int64_t side = std::min<int64_t>(size, std::max(w, h));
  std::unique_ptr<uint64_t[]> entries(
      new (std::nothrow) uint64_t[std::min<int64_t>(side, w) * std::min<int64_t>(side, h)]);
  OQ_DirectImg out;
  if (!keys || !entries || !out.copyFrom(image)) return true;
  FilterWork work;
  const uint32_t* in = image.data();
  for (int64_t i = 0, n = image.pixelCount(); i < n; ++i) {
    const uint32_t p = in[i];
    keys[i] = static_cast<uint8_t>(
        ((255 - greenOf(p)) * 59 + (255 - redOf(p)) * 30 + (255 - blueOf(p)) * 11) / 100);
  }
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (image.row(y)[x] == 0) continue;
      const Window win = windowAt(image, x, y, size);
      const int64_t cw = win.right - win.left;
      if (work.step(static_cast<uint64_t>(cw) * static_cast<uint64_t>(win.bottom - win.top)))
        return false;
      // Entry = key above the position in window order: ordering the entries orders by key
      // and keeps window order among equal keys, as a stable sort would.
      int64_t count = 0;
      for (int32_t wy = win.top; wy < win.bottom; ++wy) {
        const uint8_t* k = keys.get() + int64_t{wy} * w;
        for (int32_t wx = win.left; wx < win.right; ++wx, ++count)
          entries[count] = (uint64_t{k[wx]} << 32) | static_cast<uint64_t>(count);
      }
      uint64_t* middle = entries.get() + count / 2;
      std::nth_element(entries.get(), middle, entries.get() + count);
      const int64_t chosen = static_cast<int64_t>(*middle & 0xFFFFFFFFu);
      out.row(y)[x] =
          image.row(static_cast<int32_t>(win.top + chosen / cw))[win.left + chosen % cw];
    }
  }
  image.swap(out);
  return true;
}

// Erosion (minimum) or dilation (maximum) of R, G and B over the non-zero window pixels.
// False when stopped, the image unchanged.
template <bool kMinimum>
bool morph(OQ_DirectImg& image, int32_t size) noexcept {
  OQ_DirectImg out;
  if (!out.copyFrom(image)) return true;
  FilterWork work;
  const int32_t w = image.getWidth(), h = image.getHeight();
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t centre = image.row(y)[x];
      if (centre == 0) continue;
      const Window win = windowAt(image, x, y, size);
      if (work.step(static_cast<uint64_t>(win.right - win.left) *
                    static_cast<uint64_t>(win.bottom - win.top)))
        return false;
      uint32_t red = kMinimum ? 255 : 0, green = red, blue = red;
      for (int32_t wy = win.top; wy < win.bottom; ++wy) {
        const uint32_t* line = image.row(wy);
        for (int32_t wx = win.left; wx < win.right; ++wx) {
          const uint32_t p = line[wx];
          if (p == 0) continue;
          if (kMinimum) {
            red = std::min(red, redOf(p)), green = std::min(green, greenOf(p)),
            blue = std::min(blue, blueOf(p));
          } else {
            red = std::max(red, redOf(p)), green = std::max(green, greenOf(p)),
            blue = std::max(blue, blueOf(p));
          }
        }
      }
      out.row(y)[x] = argb(alphaOf(centre), red, green, blue);
    }
  }
  image.swap(out);
  return true;
}

struct Kernel {
  int32_t weights[9];  // row above first
  int32_t divisor;     // 0: the sum is not divided
  int32_t offset;
};

// False when stopped (checked by rows), the image unchanged.
bool convolve(OQ_DirectImg& image, const Kernel& kernel) noexcept {
  OQ_DirectImg out;
  if (!out.copyFrom(image)) return true;
  const int32_t w = image.getWidth(), h = image.getHeight();
  FilterWork work;
  for (int32_t y = 0; y < h; ++y) {
    if (work.step(uint64_t{9} * static_cast<uint64_t>(w))) return false;
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t centre = image.row(y)[x];
      if (centre == 0) continue;
      int32_t red = 0, green = 0, blue = 0;
      for (int32_t dy = -1; dy <= 1; ++dy) {
        if (y + dy < 0 || y + dy >= h) continue;
        const uint32_t* line = image.row(y + dy);
        for (int32_t dx = -1; dx <= 1; ++dx) {
          if (x + dx < 0 || x + dx >= w || line[x + dx] == 0) continue;
          const uint32_t p = line[x + dx];
          const int32_t weight = kernel.weights[(dy + 1) * 3 + dx + 1];
          red += weight * static_cast<int32_t>(redOf(p));
          green += weight * static_cast<int32_t>(greenOf(p));
          blue += weight * static_cast<int32_t>(blueOf(p));
        }
      }
      auto finish = [&](int32_t sum) {
        return clampChannel(int64_t{kernel.divisor != 0 ? sum / kernel.divisor : sum} +
                            kernel.offset);
      };
      out.row(y)[x] = argb(alphaOf(centre), finish(red), finish(green), finish(blue));
    }
  }
  image.swap(out);
  return true;
}

uint8_t convolveHandler(YUB_IEntry* self, YUB_CallRecord* r, const Kernel& kernel) noexcept {
  if (!argsAre(r, 0)) return 0;
  return self_(self).isEmpty() || convolve(self_(self), kernel) ? 1 : 0;
}

}  // namespace

uint8_t median(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t size = 3;
  if (!sizeArg(r, size)) return 0;
  return size <= 1 || self_(self).isEmpty() || medianOf(self_(self), size) ? 1 : 0;
}

uint8_t erode(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t size = 2;
  if (!sizeArg(r, size)) return 0;
  return size <= 1 || self_(self).isEmpty() || morph<true>(self_(self), size) ? 1 : 0;
}

uint8_t dilate(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t size = 2;
  if (!sizeArg(r, size)) return 0;
  return size <= 1 || self_(self).isEmpty() || morph<false>(self_(self), size) ? 1 : 0;
}

uint8_t blur(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  static constexpr Kernel k{{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0};
  return convolveHandler(self, r, k);
}

uint8_t soften(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  static constexpr Kernel k{{1, 1, 1, 1, 8, 1, 1, 1, 1}, 16, 0};
  return convolveHandler(self, r, k);
}

uint8_t sharpen(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  static constexpr Kernel k{{-1, -1, -1, -1, 15, -1, -1, -1, -1}, 7, 0};
  return convolveHandler(self, r, k);
}

uint8_t edge(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  static constexpr Kernel k{{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 0, 0};
  return convolveHandler(self, r, k);
}

uint8_t emboss(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  static constexpr Kernel k{{-1, 0, 0, 0, 0, 0, 0, 0, 1}, 0, 127};
  return convolveHandler(self, r, k);
}

}  // namespace graphics::img
