// A drop shadow: an offset and a colour (of the background, and of the Text brick's text).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "scada/bricks/records/color.h"

class YUB_IX;

struct scadaShadow {
  int32_t x = 0, y = 0;
  scadaColor color;

  // Drawn only with an offset and a colour.
  bool isVisible() const { return (x != 0 || y != 0) && color.isSet(); }

  // Defaults, then "x", "y", "color" (sets the alpha to 255), "colorAlpha" (its low byte).
  // False, defaults kept, when the value is not an object.
  static bool read(const YUB_IX& value, scadaShadow& out);
  // Nothing unless visible; else prefix.x (when not 0), prefix.y (when not 0), prefix.color
  // and prefix.colorAlpha (when not 255).
  static std::string write(const scadaShadow& shadow, std::string_view prefix);
  friend bool operator==(const scadaShadow&, const scadaShadow&) = default;
};
