// The steps of the 2-D transform and its inverse.
#include "transform2.h"

#include <cmath>

namespace graphics {

// Computes out = s x m with both matrices row-major. The result goes to a temporary first because
// every out entry reads a whole column of m, and writing m in place would corrupt the later terms.
void tagTRANSFORM2::multiplyLeft(const float s[9]) noexcept {
  float out[9];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      out[row * 3 + col] =
          s[row * 3] * m[col] + s[row * 3 + 1] * m[3 + col] + s[row * 3 + 2] * m[6 + col];
  for (int i = 0; i < 9; ++i) m[i] = out[i];
}

// The step is translate(-c), rotate, translate(+c) multiplied out. For example, 90 degrees about
// (1, 0), taking c as 0 and s as 1, gives the third column (1, -1), so (1, 0) maps to (1, 0): the
// centre stays put.
void tagTRANSFORM2::rotate(float degrees, float cx, float cy) {
  // The ten-decimal value of pi, not the full-precision one: stored pictures depend on it.
  const float rad = static_cast<float>(degrees * 3.1415926535 / 180);
  // The angle is rounded to float first and only then widened for cos and sin, so both roundings
  // stay in this order.
  const float c = static_cast<float>(std::cos(static_cast<double>(rad)));
  const float s = static_cast<float>(std::sin(static_cast<double>(rad)));
  const float step[9] = {c, -s, cx * (1 - c) + cy * s, s, c, cy * (1 - c) - cx * s, 0, 0, 1};
  multiplyLeft(step);
  tagTRANSFORM2OPER op{tagTRANSFORM2OPER::Rotate};
  op.a = degrees;
  op.b = cx;
  op.c = cy;
  steps.push_back(op);
}

void tagTRANSFORM2::scale(float sx, float sy, float cx, float cy) {
  // A zero factor is neither applied nor recorded, so inverse never sees one from this method.
  if (sx == 0 || sy == 0) return;
  // Scaling about (cx, cy): with sx = 2 and cx = 3, x maps to 2x - 3, leaving x = 3 fixed.
  const float step[9] = {sx, 0, (1 - sx) * cx, 0, sy, (1 - sy) * cy, 0, 0, 1};
  multiplyLeft(step);
  tagTRANSFORM2OPER op{tagTRANSFORM2OPER::Scale};
  op.a = sx;
  op.b = sy;
  op.c = cx;
  op.d = cy;
  steps.push_back(op);
}

void tagTRANSFORM2::translate(int32_t dx, int32_t dy) {
  const float step[9] = {1, 0, static_cast<float>(dx), 0, 1, static_cast<float>(dy), 0, 0, 1};
  multiplyLeft(step);
  tagTRANSFORM2OPER op{tagTRANSFORM2OPER::Translate};
  op.ia = dx;
  op.ib = dy;
  steps.push_back(op);
}

// Builds the inverse through the same public steps, so it gets its own matrix and its own recorded
// steps. Because of float rounding, mapping a point forward and back returns it only
// approximately.
tagTRANSFORM2 tagTRANSFORM2::inverse() const {
  tagTRANSFORM2 back;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    switch (it->kind) {
      case tagTRANSFORM2OPER::Rotate:
        back.rotate(-it->a, it->b, it->c);
        break;
      case tagTRANSFORM2OPER::Scale:
        if (it->a != 0 && it->b != 0) back.scale(1 / it->a, 1 / it->b, it->c, it->d);
        break;
      case tagTRANSFORM2OPER::Translate:
        // -INT_MIN does not exist; such a step cannot come from an image size anyway.
        back.translate(it->ia == INT32_MIN ? INT32_MAX : -it->ia,
                       it->ib == INT32_MIN ? INT32_MAX : -it->ib);
        break;
    }
  }
  return back;
}

}  // namespace graphics
