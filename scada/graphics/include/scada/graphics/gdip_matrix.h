// GDIP_Matrix: an affine matrix (x, y) -> (m11 x + m21 y + dx, m12 x + m22 y + dy), kept in
// single precision, that texture brushes take as their transform.
#pragma once
#include <QTransform>

#include "scada/graphics/gdip_object.h"

class GDIP_Matrix final : public GDIP_Object {
public:
  // The identity.
  GDIP_Matrix() noexcept;
  static GDIP_Matrix* newElements(double m11, double m12, double m21, double m22, double dx,
                                  double dy) noexcept;
  static GDIP_Matrix* fromEntry(YUB_IEntry* object) noexcept;

  QTransform transform;

  static const graphics::GdipClass& matrixClass() noexcept;
};
