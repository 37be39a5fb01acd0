// Colour values and their text forms. A colour is a Windows COLORREF: red in bits 0-7, green
// in 8-15, blue in 16-23, top byte 0; 0xFF000000 stands for no colour. SCADA pages write
// every colour in the text forms read and written here.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace util::colour {

inline constexpr uint32_t kNoColour = 0xFF000000u;

struct NamedColor {
  const char* name;  // spelled as written back
  uint32_t value;
};

// The 149 named colours in their fixed order: where several names share a value, the
// first is the one written back.
std::span<const NamedColor> ColorTable();

inline constexpr uint32_t packRGB(uint32_t red, uint32_t green, uint32_t blue) noexcept {
  return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}
inline constexpr uint32_t redOf(uint32_t c) noexcept { return c & 0xFF; }
inline constexpr uint32_t greenOf(uint32_t c) noexcept { return (c >> 8) & 0xFF; }
inline constexpr uint32_t blueOf(uint32_t c) noexcept { return (c >> 16) & 0xFF; }

// Colour text to value: "" is no colour; "#rrggbb" (exactly seven characters, each pair read
// as strtol reads base 16, low 8 bits kept); "rgb" in any case followed by three decimal
// numbers between commas, parentheses around them dropped, each clamped to 0..255; else a
// name of ColorTable in any case. Anything else is unreadable and reads as 0 (black).
uint32_t parseColor(std::string_view text);

// The first name of ColorTable with exactly this value, else "#rrggbb" in lower case
// (the top byte is not written).
std::string colorToText(uint32_t value);

// The brightest colour of the same hue: the components scaled so the largest is 255
// (black gives white). The top byte is cleared.
uint32_t brightestColor(uint32_t value);

// Each component multiplied by factor and truncated; when one would exceed 255 all are
// scaled down together so the largest is 255. Negative products wrap to their low 8 bits.
// The top byte is cleared.
uint32_t scaleColor(uint32_t value, double factor);

// The steps from one colour to another: the first colour, then one colour per unit of the
// smallest non-zero component difference, ending with the second colour (exactly one
// element when both are equal).
std::vector<uint32_t> makeColorGradient(uint32_t from, uint32_t to);

}  // namespace util::colour
