// The 53 hatch patterns: 8 rows of 8 pixels each, bit 7 the leftmost pixel, a set bit drawn
// in the fore colour, a clear one in the back colour.
#pragma once
#include <array>
#include <cstdint>

namespace graphics {

inline constexpr int kHatchStyles = 53;
const std::array<uint8_t, 8>& hatchPattern(int style) noexcept;

}  // namespace graphics
