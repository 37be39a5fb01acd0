// ARGB bitmaps: made empty (every pixel 0, fully transparent) or decoded from an image file,
// drawn by a device context (gui::Dc) and drawn on through a gui::ImageDc.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/export.h"
#include "gui/geometry.h"
#include "platform/limits.h"

namespace gui {

class GUI_API Image {
public:
  // No image: 0 x 0, isNull() true. Drawing it draws nothing.
  Image();
  // width x height pixels, all 0 (transparent black); the null image when a side is not
  // positive or the pixels would pass kMaxImageBytes.
  Image(int width, int height);
  ~Image();
  // Copies are deep: a copy keeps the pixels of the moment it was made.
  Image(const Image&);
  Image& operator=(const Image&);
  Image(Image&&) noexcept;
  Image& operator=(Image&&) noexcept;

  bool isNull() const;
  int width() const;
  int height() const;
  // Pixel as ARGB (not premultiplied); 0 outside the image.
  Argb pixel(int x, int y) const;
  void setPixel(int x, int y, Argb argb);
  // Every pixel row by row, ARGB (not premultiplied).
  std::vector<Argb> toArgb() const;
  // An image from width * height ARGB values; null when the sizes do not fit.
  static Image fromArgb(int width, int height, const std::vector<Argb>& pixels);

  // Writes the image as PNG to an operating-system path. False on failure.
  bool savePng(const std::string& osPath) const;

  struct Impl;
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

private:
  std::unique_ptr<Impl> impl_;
};

// Decoded images larger than this are refused (platform/limits.h: the pixels of a picture).
inline constexpr int64_t kMaxImageBytes = platform::limits::kImageBytes;

// Decodes the image file at a system path (GBK, drive form or relative to the current
// folder): BMP, PNG, JPEG, GIF (first frame), ICO (the largest entry) and TIFF. A program or
// library file (".exe", ".dll", compared without regard to case) gives the null image: program
// icons are not read on this platform. A missing, unreadable or undecodable file, or one whose
// pixels would pass maxBytes, gives the null image.
GUI_API Image loadImage(std::string_view systemPath, int64_t maxBytes = kMaxImageBytes);

}  // namespace gui
