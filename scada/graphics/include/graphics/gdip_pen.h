// GDIP_Pen: colour, width in world units, alignment, caps and dashes as scripts set them.
// The values are kept exactly; drawing maps them onto a Qt pen, where triangle and anchor caps
// and dash caps are approximated and the inset alignment shrinks closed shapes by half the
// width.
#pragma once
#include <QPen>
#include <cstdint>
#include <vector>

#include "graphics/gdip_object.h"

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
  // The Qt pen drawing with these values.
  QPen qtPen() const;
  // Half the width when closed shapes are drawn inside their outline, else 0.
  double insetBy() const noexcept { return spec_.alignment == 1 ? spec_.width / 2.0 : 0; }

  GdipPenSpec spec_;

  static const graphics::GdipClass& penClass() noexcept;
};
