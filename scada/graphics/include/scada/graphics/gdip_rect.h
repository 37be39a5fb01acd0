// GDIP_Rect: the rectangle script object (left, top, width, height). Members are dynamic
// values: setters store whatever a script passes, readers take each member as a real and 0
// when it is none. Nothing keeps width or height non-negative.
#pragma once
#include "scada/graphics/gdip_object.h"
#include "objmodel/value.h"

struct GdipRectF {
  float x, y, width, height;
};

class GDIP_Rect final : public GDIP_Object {
public:
  GDIP_Rect(double x, double y, double width, double height) noexcept;

  // The members as single-precision reals, 0 for a member that cannot be read as a real.
  GdipRectF toRectF() const noexcept;
  // The rectangle object of this library that the object is, or null.
  static GDIP_Rect* fromEntry(YUB_IEntry* object) noexcept;

  // A member read as a real; 0 when it cannot be.
  static double realOf(const YUB_X& member) noexcept;

  YUB_X x, y, width, height;

  static const graphics::GdipClass& rectClass() noexcept;
};
