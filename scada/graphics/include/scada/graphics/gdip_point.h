// GDIP_Point: a point whose coordinates are dynamic values a script may overwrite through
// "getPtr"; readers take each as a real and 0 when it cannot be read.
#pragma once
#include <QPointF>

#include "scada/graphics/gdip_object.h"
#include "objmodel/value.h"

class GDIP_Point final : public GDIP_Object {
public:
  GDIP_Point(double x, double y) noexcept;

  // The members in single precision.
  QPointF toPointF() const noexcept;
  static GDIP_Point* fromEntry(YUB_IEntry* object) noexcept;

  YUB_X x, y;

  static const graphics::GdipClass& pointClass() noexcept;
};
