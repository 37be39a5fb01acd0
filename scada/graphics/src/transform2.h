// tagTRANSFORM2: a 2-D transform in single precision, the product of recorded steps
// (rotate, scale, translate), whose inverse replays the opposite steps in reverse order.
// Rotation results are compared pixel for pixel with stored pictures, so every rounding to
// single precision happens where it is written here.
#pragma once
#include <cstdint>
#include <vector>

namespace graphics {

struct tagTRANSFORM2OPER {
  enum Kind : int32_t { Translate = 0, Scale = 1, Rotate = 2 };
  int32_t kind;
  // Translate: dx, dy in ia, ib. Scale: sx, sy, cx, cy in a, b, c, d. Rotate: degrees, cx, cy
  // in a, b, c.
  int32_t ia = 0, ib = 0;
  float a = 0, b = 0, c = 0, d = 0;
};

struct tagTRANSFORM2 {
  // Row by row: (x, y, 1) maps to (m[0]x + m[1]y + m[2], m[3]x + m[4]y + m[5]).
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<tagTRANSFORM2OPER> steps;

  // Each step multiplies the matrix on the left (new = step x old) and is recorded.
  // May throw std::bad_alloc (recording).
  void rotate(float degrees, float cx, float cy);
  void scale(float sx, float sy, float cx, float cy);  // nothing when sx or sy is 0
  void translate(int32_t dx, int32_t dy);
  // A new transform replaying the steps from last to first, each reversed.
  tagTRANSFORM2 inverse() const;

  // The point mapped, each coordinate rounded to single precision.
  void map(float x, float y, float& outX, float& outY) const noexcept {
    outX = m[0] * x + m[1] * y + m[2];
    outY = m[3] * x + m[4] * y + m[5];
  }

private:
  void multiplyLeft(const float step[9]) noexcept;
};

}  // namespace graphics
