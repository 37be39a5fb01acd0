// GDIP_Brush: one fill, solid, hatch (8 x 8 fore/back patterns anchored at the device
// origin), texture (tiled, mirrored or clamped, under a transform of its own and the world
// transform) or linear gradient (repeating beyond its two ends).
#pragma once
#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <cstdint>

#include "scada/graphics/gdip_object.h"
#include "scada/graphics/gdip_rect.h"

class QPainter;
class GDIP_Image;

// Texture wrap modes, the values scripts name.
enum class GdipWrap : int { Tile = 0, TileFlipX = 1, TileFlipY = 2, TileFlipXY = 3, Clamp = 4 };

class GDIP_Brush final : public GDIP_Object {
public:
  enum class Kind { Solid, Hatch, Texture, LinearGradient };

  explicit GDIP_Brush(uint32_t argb) noexcept;
  // style 0 to 52; any other style draws the first.
  static GDIP_Brush* newHatch(int style, uint32_t fore, uint32_t back) noexcept;
  // The image's active frame as the texture; an image without pixels gives a brush that fills
  // nothing.
  static GDIP_Brush* newTexture(const GDIP_Image& image, GdipWrap wrap) noexcept;
  // From c1 at p1 to c2 at p2; equal points give a brush that fills nothing.
  static GDIP_Brush* newLinearGradient(QPointF p1, QPointF p2, uint32_t c1,
                                       uint32_t c2) noexcept;
  // Across the rectangle at the angle (degrees, clockwise): c1 on the side the angle comes
  // from, c2 on the far side; scalable applies the angle to the unit square stretched onto the
  // rectangle. An empty rectangle gives a brush that fills nothing.
  static GDIP_Brush* newLinearGradientRect(const GdipRectF& rect, uint32_t c1, uint32_t c2,
                                           float angle, bool scalable) noexcept;

  // The brush the object is: "isBrush" answered 1 by a brush object of this library.
  static GDIP_Brush* fromObject(YUB_IEntry* object) noexcept;
  static GDIP_Brush* fromEntry(YUB_IEntry* object) noexcept;

  Kind kind() const noexcept { return kind_; }
  // Texture brushes only: the texture's own transform (false for every other kind).
  bool setTextureTransform(const QTransform& transform) noexcept;

  // Fills the path (world coordinates: the painter carries the world transform).
  void fill(QPainter& painter, const QPainterPath& path) const;
  // The Qt brush for text and fills on this painter; Qt::NoBrush when it fills nothing.
  QBrush qtBrush(const QPainter& painter) const;

  static const graphics::GdipClass& brushClass() noexcept;

private:
  explicit GDIP_Brush(Kind kind) noexcept;

  Kind kind_;
  QBrush brush_;  // solid, hatch pattern, pre-mirrored tile or gradient
  bool clamp_ = false;
  QImage clampTile_;
  QTransform texture_;  // texture brushes: the brush's own transform
};
