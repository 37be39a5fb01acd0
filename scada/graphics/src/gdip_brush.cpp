// The brush object, its 4 methods, and how each kind of brush fills.
#include "scada/graphics/gdip_brush.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <iterator>
#include <new>

#include "scada/graphics/args.h"
#include "scada/graphics/gdip_image.h"
#include "scada/graphics/gdip_matrix.h"
#include "hatch_patterns.h"

namespace {

using namespace graphics;

// (matrix): texture brushes take the matrix as their transform; every other kind answers 0.
uint8_t setTransform(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  // Each failure answers 0 here: a wrong argument count, an argument that is not an object, or an
  // object GDIP_Matrix::fromEntry does not accept.
  if (!argsAre(r, 1)) return 0;
  YUB_IEntry* object = objectArg(r, 0);
  if (object == nullptr) return 0;
  GDIP_Matrix* matrix = GDIP_Matrix::fromEntry(object);
  if (matrix == nullptr) return 0;
  return static_cast<GDIP_Brush*>(self)->setTextureTransform(matrix->transform) ? 1 : 0;
}

// Two names of the brush's own, added to the two shared ones; the assert pins the total of 4.
constexpr objmodel::NamedHandler kMethods[] = {{"setTransform", setTransform},
                                               {"isBrush", answerOne}};
static_assert(std::size(kMethods) + 2 == 4);

// Each row of the hatch pattern is one byte of the 8 by 8 tile, its top bit on the left: x = 0
// tests 0x80 and x = 7 tests 0x01, so a row of 0xF0 gives four foreground pixels, then four
// background ones. The colours go into the ARGB32 words unchanged.
QImage hatchTile(int style, uint32_t fore, uint32_t back) {
  QImage tile(8, 8, QImage::Format_ARGB32);
  const auto& rows = hatchPattern(style);
  for (int y = 0; y < 8; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(tile.scanLine(y));
    for (int x = 0; x < 8; ++x) line[x] = (rows[y] & (0x80 >> x)) ? fore : back;
  }
  return tile;
}

// The tile a mirrored wrap repeats: the image beside (and below) its mirror image.
QImage mirroredTile(const QImage& image, GdipWrap wrap) {
  // A 10 by 6 image under TileFlipXY gives a 20 by 12 tile of four quadrants: the image, its
  // left-right mirror, its top-bottom mirror, and both at once.
  const bool flipX = wrap == GdipWrap::TileFlipX || wrap == GdipWrap::TileFlipXY;
  const bool flipY = wrap == GdipWrap::TileFlipY || wrap == GdipWrap::TileFlipXY;
  if (!flipX && !flipY) return image;
  const int w = image.width(), h = image.height();
  QImage tile(w * (flipX ? 2 : 1), h * (flipY ? 2 : 1), QImage::Format_ARGB32);
  tile.fill(0);
  QPainter p(&tile);
  // Source mode copies each quadrant's pixels, alpha included, over the transparent fill instead
  // of blending them.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, image);
  if (flipX) p.drawImage(w, 0, image.mirrored(true, false));
  if (flipY) p.drawImage(0, h, image.mirrored(false, true));
  if (flipX && flipY) p.drawImage(w, h, image.mirrored(true, true));
  return tile;
}

// c1 sits at the start of the gradient and c2 at its end; both are read as 0xAARRGGBB.
QGradientStops stops(uint32_t c1, uint32_t c2) {
  return {{0.0, QColor::fromRgba(c1)}, {1.0, QColor::fromRgba(c2)}};
}

}  // namespace

// Built once, on the first call; the brush type and every fromEntry check share this one object.
const graphics::GdipClass& GDIP_Brush::brushClass() noexcept {
  static const graphics::GdipClass cls("brush", kMethods);
  return cls;
}

GDIP_Brush::GDIP_Brush(Kind kind) noexcept : GDIP_Object(brushClass()), kind_(kind) {}

GDIP_Brush::GDIP_Brush(uint32_t argb) noexcept : GDIP_Brush(Kind::Solid) {
  brush_ = QBrush(QColor::fromRgba(argb));
}

// A failed tile leaves a brush with no style, which fill skips; nullptr comes back only when the
// object itself could not be allocated.
GDIP_Brush* GDIP_Brush::newHatch(int style, uint32_t fore, uint32_t back) noexcept {
  GDIP_Brush* brush = new (std::nothrow) GDIP_Brush(Kind::Hatch);
  if (brush == nullptr) return nullptr;
  try {
    brush->brush_ = QBrush(hatchTile(style, fore, back));
  } catch (...) {
    brush->brush_ = QBrush();
  }
  return brush;
}

GDIP_Brush* GDIP_Brush::newTexture(const GDIP_Image& image, GdipWrap wrap) noexcept {
  GDIP_Brush* brush = new (std::nothrow) GDIP_Brush(Kind::Texture);
  // An empty frame gives a texture brush that draws nothing.
  if (brush == nullptr || image.frame().isNull()) return brush;
  try {
    // Clamp keeps the frame for one copy drawn in fill; every other wrap becomes a tile that the
    // QBrush repeats.
    if (wrap == GdipWrap::Clamp)
      brush->clamp_ = true, brush->clampTile_ = image.frame();
    else
      brush->brush_ = QBrush(mirroredTile(image.frame(), wrap));
  } catch (...) {
    brush->brush_ = QBrush();
    brush->clamp_ = false;
  }
  return brush;
}

GDIP_Brush* GDIP_Brush::newLinearGradient(QPointF p1, QPointF p2, uint32_t c1,
                                          uint32_t c2) noexcept {
  GDIP_Brush* brush = new (std::nothrow) GDIP_Brush(Kind::LinearGradient);
  // Equal points give no direction, so the brush stays empty and paints nothing.
  if (brush == nullptr || p1 == p2) return brush;
  QLinearGradient gradient(p1, p2);
  // Past either end point the colours repeat from c1 rather than holding the end colour.
  gradient.setSpread(QGradient::RepeatSpread);
  gradient.setStops(stops(c1, c2));
  brush->brush_ = QBrush(gradient);
  return brush;
}

GDIP_Brush* GDIP_Brush::newLinearGradientRect(const GdipRectF& rect, uint32_t c1, uint32_t c2,
                                              float angle, bool scalable) noexcept {
  GDIP_Brush* brush = new (std::nothrow) GDIP_Brush(Kind::LinearGradient);
  if (brush == nullptr || !(rect.width != 0 && rect.height != 0) || !std::isfinite(angle))
    return brush;
  // The gradient runs along the angle's direction between the two corners whose projections
  // on it lie furthest apart; scalable works in the unit square stretched onto the rectangle.
  const double a = angle * M_PI / 180.0, dx = std::cos(a), dy = std::sin(a);
  // Worked case: a 100 by 50 rectangle at angle 0 gives dx 1, dy 0, half 50, centre (50, 25), so
  // the gradient runs (0, 25) to (100, 25) before the translation. At 45 degrees with scalable
  // set, half is about 0.707, and the gradient runs (0, 0) to (1, 1), which the transform
  // stretches from one corner of the rectangle to the opposite one.
  const double w = scalable ? 1.0 : rect.width, h = scalable ? 1.0 : rect.height;
  const double half = (std::abs(w * dx) + std::abs(h * dy)) / 2;
  const QPointF centre(w / 2, h / 2), reach(dx * half, dy * half);
  QLinearGradient gradient(centre - reach, centre + reach);
  gradient.setSpread(QGradient::RepeatSpread);
  gradient.setStops(stops(c1, c2));
  brush->brush_ = QBrush(gradient);
  brush->brush_.setTransform(scalable ? QTransform(rect.width, 0, 0, rect.height, rect.x, rect.y)
                                      : QTransform::fromTranslate(rect.x, rect.y));
  return brush;
}

bool GDIP_Brush::setTextureTransform(const QTransform& transform) noexcept {
  // Other kinds refuse, and the script's setTransform then answers 0.
  if (kind_ != Kind::Texture) return false;
  texture_ = transform;
  return true;
}

QBrush GDIP_Brush::qtBrush(const QPainter& painter) const {
  QBrush brush = clamp_ ? QBrush(clampTile_) : brush_;
  // The inverse cancels the painter's combined transform, so the 8 by 8 tile lands on whole device
  // pixels.
  if (kind_ == Kind::Hatch)
    // Hatches stay on the device's pixel grid whatever the transform.
    brush.setTransform(painter.combinedTransform().inverted());
  else if (kind_ == Kind::Texture)
    brush.setTransform(texture_);
  return brush;
}

void GDIP_Brush::fill(QPainter& painter, const QPainterPath& path) const {
  // save and restore keep the clip and the texture transform from reaching later drawing.
  if (clamp_) {
    // One copy of the image at the texture's origin; the rest of the shape stays as it was.
    painter.save();
    painter.setClipPath(path, Qt::IntersectClip);
    painter.setTransform(texture_, true);
    painter.drawImage(QPointF(0, 0), clampTile_);
    painter.restore();
    return;
  }
  // Empty or failed brushes end here without calling fillPath.
  if (brush_.style() == Qt::NoBrush) return;
  painter.fillPath(path, qtBrush(painter));
}

GDIP_Brush* GDIP_Brush::fromEntry(YUB_IEntry* object) noexcept {
  return static_cast<GDIP_Brush*>(GDIP_Object::fromEntry(object, brushClass()));
}

GDIP_Brush* GDIP_Brush::fromObject(YUB_IEntry* object) noexcept {
  // The object is first asked "isBrush" and must answer 1; only then is fromEntry's class check
  // tried.
  return graphics::answersOne(object, "isBrush") ? fromEntry(object) : nullptr;
}
