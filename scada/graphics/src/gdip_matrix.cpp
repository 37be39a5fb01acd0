// The matrix object: "delete" and "isType" only; brushes read its transform.
#include "scada/graphics/gdip_matrix.h"

#include <new>

// The class has no rows of its own, so a matrix answers only the shared "delete" and "isType".
const graphics::GdipClass& GDIP_Matrix::matrixClass() noexcept {
  static const graphics::GdipClass cls("matrix", {});
  return cls;
}

GDIP_Matrix::GDIP_Matrix() noexcept : GDIP_Object(matrixClass()) {}

GDIP_Matrix* GDIP_Matrix::newElements(double m11, double m12, double m21, double m22, double dx,
                                      double dy) noexcept {
  // Null when the allocation fails; no transform is set then.
  GDIP_Matrix* matrix = new (std::nothrow) GDIP_Matrix();
  if (matrix == nullptr) return nullptr;
  // Each value is rounded to single precision and widened back, so the transform holds only what a
  // float holds: 0.1 becomes 0.100000001490116.
  auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  matrix->transform = QTransform(f(m11), f(m12), f(m21), f(m22), f(dx), f(dy));
  return matrix;
}

GDIP_Matrix* GDIP_Matrix::fromEntry(YUB_IEntry* object) noexcept {
  return static_cast<GDIP_Matrix*>(GDIP_Object::fromEntry(object, matrixClass()));
}
