// Pixel storage of the pixel image and the set of images alive in this library.
#include "scada/graphics/direct_img.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "objmodel/live_set.h"

namespace {

// Made on first use; every image enters it when built, and fromEntry returns only objects found
// here.
objmodel::LiveSet<OQ_DirectImg>& liveImages() noexcept {
  static objmodel::LiveSet<OQ_DirectImg> set;
  return set;
}

}  // namespace

OQ_DirectImg::OQ_DirectImg() noexcept { liveImages().enter(this); }

OQ_DirectImg::~OQ_DirectImg() {
  release();
  liveImages().leave(this);
}

// Leaves the set before freeing, so fromEntry stops finding the image before its pixels go.
void OQ_DirectImg::endContent() noexcept {
  liveImages().leave(this);
  release();
}

OQ_DirectImg* OQ_DirectImg::fromEntry(YUB_IEntry* object) noexcept {
  return liveImages().find(object);
}

bool OQ_DirectImg::allocate(int64_t newWidth, int64_t newHeight) noexcept {
  // Same size keeps the old pixels as they are, without clearing them to 0.
  if (pixels != nullptr && newWidth == width && newHeight == height) return true;
  release();
  // Each side is checked before the product, so both are at most 2^26 and the multiplication
  // cannot overflow; e.g. 10000 x 10000 = 10^8 > 2^26 fails and leaves the image empty.
  if (newWidth <= 0 || newHeight <= 0 || newWidth > kMaxPixels || newHeight > kMaxPixels ||
      newWidth * newHeight > kMaxPixels)
    return false;
  // calloc: new pixels are 0 ("no pixel") rather than whatever the heap held.
  void* block = std::calloc(static_cast<std::size_t>(newWidth * newHeight), sizeof(uint32_t));
  if (block == nullptr) return false;
  pixels = static_cast<uint32_t*>(block);
  width = static_cast<int32_t>(newWidth);
  height = static_cast<int32_t>(newHeight);
  return true;
}

void OQ_DirectImg::release() noexcept {
  std::free(pixels);
  pixels = nullptr;
  width = 0;
  height = 0;
}

bool OQ_DirectImg::copyFrom(const OQ_DirectImg& source) noexcept {
  // Without this, release would free the source's own pixels before they are copied.
  if (&source == this) return true;
  release();
  if (source.isEmpty()) return true;
  if (!allocate(source.width, source.height)) return false;
  std::memcpy(pixels, source.pixels, static_cast<std::size_t>(pixelCount()) * sizeof(uint32_t));
  return true;
}

void OQ_DirectImg::swap(OQ_DirectImg& other) noexcept {
  std::swap(pixels, other.pixels);
  std::swap(width, other.width);
  std::swap(height, other.height);
}
