// GDIP_Graphics: what page scripts draw with. It draws either on a device context reached
// through its handle (looked up on every call, so a graphics kept past its paint draws
// nothing), or on a zero-filled ARGB bitmap of its own. Shapes are drawn without
// anti-aliasing, text with it, under a world transform kept by the object.
#pragma once
#include <QImage>
#include <QTransform>
#include <cstdint>
#include <functional>

#include "scada/graphics/gdip_object.h"

namespace gui {
class Dc;
}
class QPainter;

class GDIP_Graphics final : public GDIP_Object {
public:
  // On the device context of the handle; a handle that is not live now makes a graphics
  // without a surface.
  explicit GDIP_Graphics(int32_t dcHandle) noexcept;
  // On a bitmap of its own, width x height, every pixel 0. A size not positive or past the
  // pixel image's limit makes a graphics without a surface.
  static GDIP_Graphics* newOnBitmap(int64_t width, int64_t height) noexcept;
  static GDIP_Graphics* fromEntry(YUB_IEntry* object) noexcept;

  // False for a graphics that never had a surface (drawing and DPI queries do nothing).
  bool hasGraphics() const noexcept { return hasGraphics_; }
  bool ownsBitmap() const noexcept { return !bitmap_.isNull(); }
  const QImage& bitmap() const noexcept { return bitmap_; }

  // Runs draw with a painter carrying the world transform (shapes aliased, text
  // anti-aliased), on the own bitmap or on the handle's DC while it is live; the painter's
  // state is restored afterwards. False when nothing could be drawn.
  bool paint(const std::function<void(QPainter&)>& draw);
  // Runs draw on the device context in device terms (no world transform): the handle's DC,
  // or a DC on the own bitmap limited to the area (logical pixels). False when nothing could
  // be drawn.
  bool withDc(const QRect& area, const std::function<void(gui::Dc&)>& draw);

  QTransform world;

  static const graphics::GdipClass& graphicsClass() noexcept;

private:
  GDIP_Graphics() noexcept;

  bool hasGraphics_ = false;
  int32_t handle_ = 0;
  QImage bitmap_;
};
