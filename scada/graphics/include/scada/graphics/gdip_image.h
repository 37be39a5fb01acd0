// GDIP_Image: an image file decoded with every frame (animated GIFs, the pages of a TIFF), or a
// bitmap handed over by the pixel image's "toBitmap". Three states: no image (made without a
// path: 0 x 0, one frame), failed (a file that could not be read: 0 x 0, no frame) and
// loaded. Frames are Format_ARGB32 and kept for the object's life.
#pragma once
#include <QImage>
#include <string>
#include <vector>

#include "scada/graphics/gdip_object.h"

class GDIP_Image final : public GDIP_Object {
public:
  // Without a path: no image. With one (a system path, already resolved): the file decoded.
  explicit GDIP_Image(const std::string* systemPath) noexcept;
  static GDIP_Image* fromEntry(YUB_IEntry* object) noexcept;

  // Replaces whatever the object held by a one-frame bitmap (a null bitmap: no image).
  void takeBitmap(QImage bitmap) noexcept;

  // The active frame; null without an image or when loading failed.
  const QImage& frame() const noexcept;
  int width() const noexcept { return frame().width(); }
  int height() const noexcept { return frame().height(); }
  // 1 without an image; the number of frames of the file, 0 when it failed to load.
  int frameCount() const noexcept;
  // Makes frame index the active one; an index outside the frames changes nothing.
  void selectFrame(int index) noexcept;
  // The delay of frame index in milliseconds; 0 without such a frame or delay.
  int frameDelay(int index) const noexcept;

  static const graphics::GdipClass& imageClass() noexcept;

private:
  bool noPath_ = true;
  std::vector<QImage> frames_;
  std::vector<int> delays_;  // milliseconds, one per frame that has one
  int frameCount_ = 0;
  int active_ = 0;
};
