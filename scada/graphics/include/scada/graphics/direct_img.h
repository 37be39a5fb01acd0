// OQ_DirectImg: the pixel image scripts read and write pixel by pixel. Pixels are 32-bit
// ARGB values (alpha in the top byte, blue in the low byte), in one contiguous block of
// width x height, row 0 at the top; a row is exactly a row of a 32-bit ARGB bitmap, so
// bitmaps convert in one block copy. The value 0 means "no pixel": most operations leave
// it alone and neighbourhoods ignore it.
#pragma once
#include <cstdint>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"
#include "platform/limits.h"

class YUB_Container;

class OQ_DirectImg final : public objmodel::ScriptObject {
public:
  // Most pixels an image holds (platform/limits.h: 256 MB of pixels, 64 Mi). Larger
  // requests fail like memory that cannot be obtained: the image is left empty.
  static constexpr int64_t kMaxPixels = platform::limits::kImageBytes / 4;

  OQ_DirectImg() noexcept;
  ~OQ_DirectImg();
  OQ_DirectImg(const OQ_DirectImg&) = delete;
  OQ_DirectImg& operator=(const OQ_DirectImg&) = delete;

  // The method table's handler for the name; 0 for a null name or a name not in the table.
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  // The method table itself (every name a pixel image answers), for what enumerates the
  // methods of an object: the call sweep calls each of them.
  static const YUB_Container* methodTable() noexcept;

  // The pixel image of this library that the object is, or null: anything else (a script
  // object answering "isDirectImg", another library's image, a freed object) is refused
  // without being read.
  static OQ_DirectImg* fromEntry(YUB_IEntry* object) noexcept;

  bool isEmpty() const noexcept { return pixels == nullptr; }
  int32_t getWidth() const noexcept { return width; }
  int32_t getHeight() const noexcept { return height; }
  int64_t pixelCount() const noexcept { return int64_t{width} * height; }
  uint32_t* data() noexcept { return pixels; }
  const uint32_t* data() const noexcept { return pixels; }
  uint32_t* row(int32_t y) noexcept { return pixels + int64_t{y} * width; }
  const uint32_t* row(int32_t y) const noexcept { return pixels + int64_t{y} * width; }
  bool isInside(int64_t x, int64_t y) const noexcept {
    return pixels != nullptr && x >= 0 && x < width && y >= 0 && y < height;
  }

  // Resizes. An image that already has exactly this size keeps its pixels (true). Otherwise
  // the pixels are freed; a size not positive, above kMaxPixels or beyond memory leaves the
  // image empty (false); else the new pixels are all 0 (true).
  bool allocate(int64_t newWidth, int64_t newHeight) noexcept;
  // Frees the pixels; the image becomes empty.
  void release() noexcept;
  // This image becomes a copy of source (an empty source gives an empty image, true); false
  // only when the source has pixels and the resize fails.
  bool copyFrom(const OQ_DirectImg& source) noexcept;
  // Exchanges pixels and size with other (filters build their output in a copy this way).
  void swap(OQ_DirectImg& other) noexcept;

  // Rows top to bottom, each left to right; visit(x, y, pixel&) returns false to stop.
  // The size and the block are read once: a store through the pixel pointer could alias
  // the members, and re-reading them after each one would keep the loop from being hoisted.
  template <class Visit>
  void forEachPixel(Visit&& visit) noexcept {
    uint32_t* const block = pixels;
    const int32_t w = width, h = height;
    for (int32_t y = 0; y < h; ++y) {
      uint32_t* const line = block + int64_t{y} * w;
      for (int32_t x = 0; x < w; ++x)
        if (!visit(x, y, line[x])) return;
    }
  }

  // Every pixel replaced by map(pixel), in one pass over the block: no position and no stop,
  // so the compiler can run the loop several pixels at a time.
  template <class Map>
  void mapPixels(Map&& map) noexcept {
    uint32_t* const block = pixels;
    const int64_t count = pixelCount();
    for (int64_t i = 0; i < count; ++i) block[i] = map(block[i]);
  }

private:
  // An ended image is no longer found by fromEntry and lets its pixels go.
  void endContent() noexcept override;
  void destroy() noexcept override { delete this; }

  uint32_t* pixels = nullptr;  // width x height, owned (calloc)
  int32_t width = 0;
  int32_t height = 0;
};
