// GDIP_Pen: colour, width in world units, alignment, caps and dashes as scripts set them.
// The values are kept exactly. Drawing uses a Qt pen where Qt has the caps asked for, and
// otherwise builds the stroke with its caps, anchors and dash caps as filled outlines; the
// inset alignment shrinks closed shapes by half the width.
#pragma once
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cstdint>
#include <vector>

#include "scada/graphics/gdip_object.h"

struct GdipPenSpec {
  uint32_t argb = 0xFF000000u;
  float width = 1;
  int alignment = 0;  // 0 centre, 1 inset
  int startCap = 0, endCap = 0;  // line caps: flat 0, square 1, round 2, triangle 3, anchors
  int dashStyle = 0;             // solid 0, dash 1, dot 2, dashDot 3, dashDotDot 4, custom 5
  int dashCap = 0;               // flat 0, round 2, triangle 3
  std::vector<float> dashPattern;  // in pen widths; used by the custom style
};

class GDIP_Pen final : public GDIP_Object {
public:
  GDIP_Pen(uint32_t argb, double width) noexcept;
  static GDIP_Pen* fromEntry(YUB_IEntry* object) noexcept;

  const GdipPenSpec& spec() const noexcept { return spec_; }
  // The Qt pen drawing with these values where plainStroke holds: its cap is the line cap,
  // or the dash cap for a closed shape.
  QPen qtPen(bool closedShape = false) const;
  // Whether Qt's pen draws these caps exactly: the start and end caps alike and, when the pen
  // has dashes, the dash cap the same; for a closed shape only the dash cap counts.
  bool plainStroke(bool closedShape) const noexcept;
  // Strokes path with p's transform: each open end with its start or end cap, every dash
  // end with the dash cap; a closed shape has no line ends.
  void stroke(QPainter& p, const QPainterPath& path, bool closedShape) const;
  // The dash and gap lengths in pen widths; empty for a solid pen.
  std::vector<double> dashLengths() const;
  // Half the width when closed shapes are drawn inside their outline, else 0.
  double insetBy() const noexcept { return spec_.alignment == 1 ? spec_.width / 2.0 : 0; }

  GdipPenSpec spec_;

  static const graphics::GdipClass& penClass() noexcept;

private:
  Qt::PenCapStyle qtCap(bool closedShape) const noexcept;
};
