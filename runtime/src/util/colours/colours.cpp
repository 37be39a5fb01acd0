// The named-colour table and the colour computations: text forms, brightness, gradients.
#include "util/colours/colours.h"

#include <algorithm>
#include <cmath>

#include "util/text/gbk_text.h"

namespace util::colour {
namespace {

// A colour written as the web writes it (0xRRGGBB) turned into a colour value.
constexpr uint32_t web(uint32_t rrggbb) noexcept {
  return packRGB(rrggbb >> 16, rrggbb >> 8, rrggbb);
}

// The 147 extended colour keywords of CSS 3 ordered by their #RRGGBB value (shared values
// in a fixed order), then the system's own two names for no colour. "MediumPurple" and
// "PaleVioletRed" keep the values pages have always been drawn with (#9370D8 and #D87093,
// not the standard's #9370DB and #DB7093); "Darkorange" keeps its small "o" when written.
constexpr NamedColor kColorTable[] = {
    {"Black", web(0x000000)}, {"Navy", web(0x000080)}, {"DarkBlue", web(0x00008B)},
    {"MediumBlue", web(0x0000CD)}, {"Blue", web(0x0000FF)}, {"DarkGreen", web(0x006400)},
    {"Green", web(0x008000)}, {"Teal", web(0x008080)}, {"DarkCyan", web(0x008B8B)},
    {"DeepSkyBlue", web(0x00BFFF)}, {"DarkTurquoise", web(0x00CED1)},
    {"MediumSpringGreen", web(0x00FA9A)}, {"Lime", web(0x00FF00)},
    {"SpringGreen", web(0x00FF7F)}, {"Aqua", web(0x00FFFF)}, {"Cyan", web(0x00FFFF)},
    {"MidnightBlue", web(0x191970)}, {"DodgerBlue", web(0x1E90FF)},
    {"LightSeaGreen", web(0x20B2AA)}, {"ForestGreen", web(0x228B22)},
    {"SeaGreen", web(0x2E8B57)}, {"DarkSlateGray", web(0x2F4F4F)},
    {"DarkSlateGrey", web(0x2F4F4F)}, {"LimeGreen", web(0x32CD32)},
    {"MediumSeaGreen", web(0x3CB371)}, {"Turquoise", web(0x40E0D0)},
    {"RoyalBlue", web(0x4169E1)}, {"SteelBlue", web(0x4682B4)},
    {"DarkSlateBlue", web(0x483D8B)}, {"MediumTurquoise", web(0x48D1CC)},
    {"Indigo", web(0x4B0082)}, {"DarkOliveGreen", web(0x556B2F)},
    {"CadetBlue", web(0x5F9EA0)}, {"CornflowerBlue", web(0x6495ED)},
    {"MediumAquaMarine", web(0x66CDAA)}, {"DimGray", web(0x696969)},
    {"DimGrey", web(0x696969)}, {"SlateBlue", web(0x6A5ACD)}, {"OliveDrab", web(0x6B8E23)},
    {"SlateGray", web(0x708090)}, {"SlateGrey", web(0x708090)},
    {"LightSlateGray", web(0x778899)}, {"LightSlateGrey", web(0x778899)},
    {"MediumSlateBlue", web(0x7B68EE)}, {"LawnGreen", web(0x7CFC00)},
    {"Chartreuse", web(0x7FFF00)}, {"Aquamarine", web(0x7FFFD4)}, {"Maroon", web(0x800000)},
    {"Purple", web(0x800080)}, {"Olive", web(0x808000)}, {"Gray", web(0x808080)},
    {"Grey", web(0x808080)}, {"SkyBlue", web(0x87CEEB)}, {"LightSkyBlue", web(0x87CEFA)},
    {"BlueViolet", web(0x8A2BE2)}, {"DarkRed", web(0x8B0000)},
    {"DarkMagenta", web(0x8B008B)}, {"SaddleBrown", web(0x8B4513)},
    {"DarkSeaGreen", web(0x8FBC8F)}, {"LightGreen", web(0x90EE90)},
    {"MediumPurple", web(0x9370D8)}, {"DarkViolet", web(0x9400D3)},
    {"PaleGreen", web(0x98FB98)}, {"DarkOrchid", web(0x9932CC)},
    {"YellowGreen", web(0x9ACD32)}, {"Sienna", web(0xA0522D)}, {"Brown", web(0xA52A2A)},
    {"DarkGray", web(0xA9A9A9)}, {"DarkGrey", web(0xA9A9A9)}, {"LightBlue", web(0xADD8E6)},
    {"GreenYellow", web(0xADFF2F)}, {"PaleTurquoise", web(0xAFEEEE)},
    {"LightSteelBlue", web(0xB0C4DE)}, {"PowderBlue", web(0xB0E0E6)},
    {"FireBrick", web(0xB22222)}, {"DarkGoldenRod", web(0xB8860B)},
    {"MediumOrchid", web(0xBA55D3)}, {"RosyBrown", web(0xBC8F8F)},
    {"DarkKhaki", web(0xBDB76B)}, {"Silver", web(0xC0C0C0)},
    {"MediumVioletRed", web(0xC71585)}, {"IndianRed", web(0xCD5C5C)}, {"Peru", web(0xCD853F)},
    {"Chocolate", web(0xD2691E)}, {"Tan", web(0xD2B48C)}, {"LightGray", web(0xD3D3D3)},
    {"LightGrey", web(0xD3D3D3)}, {"PaleVioletRed", web(0xD87093)},
    {"Thistle", web(0xD8BFD8)}, {"Orchid", web(0xDA70D6)}, {"GoldenRod", web(0xDAA520)},
    {"Crimson", web(0xDC143C)}, {"Gainsboro", web(0xDCDCDC)}, {"Plum", web(0xDDA0DD)},
    {"BurlyWood", web(0xDEB887)}, {"LightCyan", web(0xE0FFFF)}, {"Lavender", web(0xE6E6FA)},
    {"DarkSalmon", web(0xE9967A)}, {"Violet", web(0xEE82EE)},
    {"PaleGoldenRod", web(0xEEE8AA)}, {"LightCoral", web(0xF08080)}, {"Khaki", web(0xF0E68C)},
    {"AliceBlue", web(0xF0F8FF)}, {"HoneyDew", web(0xF0FFF0)}, {"Azure", web(0xF0FFFF)},
    {"SandyBrown", web(0xF4A460)}, {"Wheat", web(0xF5DEB3)}, {"Beige", web(0xF5F5DC)},
    {"WhiteSmoke", web(0xF5F5F5)}, {"MintCream", web(0xF5FFFA)},
    {"GhostWhite", web(0xF8F8FF)}, {"Salmon", web(0xFA8072)},
    {"AntiqueWhite", web(0xFAEBD7)}, {"Linen", web(0xFAF0E6)},
    {"LightGoldenRodYellow", web(0xFAFAD2)}, {"OldLace", web(0xFDF5E6)}, {"Red", web(0xFF0000)},
    {"Fuchsia", web(0xFF00FF)}, {"Magenta", web(0xFF00FF)}, {"DeepPink", web(0xFF1493)},
    {"OrangeRed", web(0xFF4500)}, {"Tomato", web(0xFF6347)}, {"HotPink", web(0xFF69B4)},
    {"Coral", web(0xFF7F50)}, {"Darkorange", web(0xFF8C00)}, {"LightSalmon", web(0xFFA07A)},
    {"Orange", web(0xFFA500)}, {"LightPink", web(0xFFB6C1)}, {"Pink", web(0xFFC0CB)},
    {"Gold", web(0xFFD700)}, {"PeachPuff", web(0xFFDAB9)}, {"NavajoWhite", web(0xFFDEAD)},
    {"Moccasin", web(0xFFE4B5)}, {"Bisque", web(0xFFE4C4)}, {"MistyRose", web(0xFFE4E1)},
    {"BlanchedAlmond", web(0xFFEBCD)}, {"PapayaWhip", web(0xFFEFD5)},
    {"LavenderBlush", web(0xFFF0F5)}, {"SeaShell", web(0xFFF5EE)}, {"Cornsilk", web(0xFFF8DC)},
    {"LemonChiffon", web(0xFFFACD)}, {"FloralWhite", web(0xFFFAF0)}, {"Snow", web(0xFFFAFA)},
    {"Yellow", web(0xFFFF00)}, {"LightYellow", web(0xFFFFE0)}, {"Ivory", web(0xFFFFF0)},
    {"White", web(0xFFFFFF)},
    {"Transparent", kNoColour}, {"NoColor", kNoColour},
};
static_assert(std::size(kColorTable) == 149);

bool isSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

int hexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A number read as strtol reads one in base (10 or 16): white space, a sign, the longest
// run of digits; no digits read 0. Saturates far beyond what a component can hold.
int64_t readNumber(std::string_view text, int base) noexcept {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    int d = hexDigit(text[i]);
    if (d < 0 || d >= base) break;
    value = std::min<int64_t>(value * base + d, int64_t{1} << 40);
  }
  return negative ? -value : value;
}

bool parseHash(std::string_view text, uint32_t& out) noexcept {
  if (text.size() != 7) return false;
  out = packRGB(static_cast<uint32_t>(readNumber(text.substr(1, 2), 16)),
                static_cast<uint32_t>(readNumber(text.substr(3, 2), 16)),
                static_cast<uint32_t>(readNumber(text.substr(5, 2), 16)));
  return true;
}

bool parseRgb(std::string_view rest, uint32_t& out) noexcept {
  auto paren = [](char c) { return c == '(' || c == ')'; };
  while (!rest.empty() && paren(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && paren(rest.back())) rest.remove_suffix(1);
  uint32_t parts[3];
  int count = 0;
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view piece = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (piece.empty()) continue;
    if (count == 3) return false;
    parts[count++] = static_cast<uint32_t>(std::clamp<int64_t>(readNumber(piece, 10), 0, 255));
  }
  if (count != 3) return false;
  out = packRGB(parts[0], parts[1], parts[2]);
  return true;
}

// The low 8 bits of a product truncated toward zero. A product outside the int range
// counts as 0, the low byte of what the original 32-bit conversion gave for it.
uint32_t lowByteOf(double product) noexcept {
  if (!(std::fabs(product) < 2147483648.0)) return 0;
  return static_cast<uint32_t>(static_cast<int32_t>(product)) & 0xFF;
}

// A scaled component capped at 255 and truncated; a value that is not a number is 0.
uint32_t capped(double value) noexcept {
  if (!(value > 0.0)) return 0;
  return static_cast<uint32_t>(std::min(value, 255.0));
}

}  // namespace

std::span<const NamedColor> ColorTable() { return kColorTable; }

uint32_t parseColor(std::string_view text) {
  if (text.empty()) return kNoColour;
  uint32_t value = 0;
  if (text.front() == '#') return parseHash(text, value) ? value : 0;
  if (text.size() >= 3 && text::equalNoCase(text.substr(0, 3), "rgb"))
    return parseRgb(text.substr(3), value) ? value : 0;
  for (const NamedColor& row : kColorTable)
    if (text::equalNoCase(text, row.name)) return row.value;
  return 0;
}

std::string colorToText(uint32_t value) {
  for (const NamedColor& row : kColorTable)
    if (row.value == value) return row.name;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "#";
  for (uint32_t component : {redOf(value), greenOf(value), blueOf(value)}) {
    text += kHex[component >> 4];
    text += kHex[component & 0xF];
  }
  return text;
}

uint32_t brightestColor(uint32_t value) {
  uint32_t r = redOf(value), g = greenOf(value), b = blueOf(value);
  uint32_t largest = std::max({r, g, b});
  if (largest == 0) return 0xFFFFFF;
  if (largest == 255) return value & 0xFFFFFF;
  // c * 255 / M rather than c * (255 / M): the same ratio without the rounding that can
  // leave the largest component at 254.
  auto scaled = [largest](uint32_t c) { return capped(c * 255.0 / largest); };
  return packRGB(scaled(r), scaled(g), scaled(b));
}

uint32_t scaleColor(uint32_t value, double factor) {
  // A product that is not a number (0 times an infinite factor, or a NaN factor) is 0.
  auto product = [factor](uint32_t c) {
    double v = std::trunc(c * factor);
    return std::isnan(v) ? 0.0 : v;
  };
  const double p[3] = {product(redOf(value)), product(greenOf(value)), product(blueOf(value))};
  double largest = std::max({p[0], p[1], p[2]});
  if (!(largest > 255.0)) return packRGB(lowByteOf(p[0]), lowByteOf(p[1]), lowByteOf(p[2]));
  // p / (largest / 255), computed so the largest lands on 255 exactly.
  auto scaled = [largest](double v) {
    return v == largest ? 255u : capped(v * 255.0 / largest);
  };
  return packRGB(scaled(p[0]), scaled(p[1]), scaled(p[2]));
}

std::vector<uint32_t> makeColorGradient(uint32_t from, uint32_t to) {
  std::vector<uint32_t> list{from};
  if (from == to) return list;
  const int d[3] = {static_cast<int>(redOf(to)) - static_cast<int>(redOf(from)),
                    static_cast<int>(greenOf(to)) - static_cast<int>(greenOf(from)),
                    static_cast<int>(blueOf(to)) - static_cast<int>(blueOf(from))};
  int steps = 0;
  for (int di : d)
    if (di != 0 && (steps == 0 || std::abs(di) < steps)) steps = std::abs(di);
  // Step k lies k / steps of the way: from + k * d / steps, truncated. Computed from k
  // rather than by adding the increment k times, so no rounding drift can keep the last
  // step off the second colour.
  const double start[3] = {double(redOf(from)), double(greenOf(from)), double(blueOf(from))};
  for (int k = 1; k <= steps; ++k) {
    uint32_t c[3];
    for (int i = 0; i < 3; ++i) {
      double v = std::trunc(start[i] + static_cast<double>(k * d[i]) / steps);
      c[i] = static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
    }
    list.push_back(packRGB(c[0], c[1], c[2]));
  }
  if (list.back() != to) list.push_back(to);
  return list;
}

}  // namespace util::colour
