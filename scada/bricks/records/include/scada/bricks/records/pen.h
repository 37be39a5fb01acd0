// The pen of the line-like bricks, read from their "pen" object and written back.
#pragma once
#include <cstdint>
#include <string>

#include "gui/dc.h"

class YUB_IX;

struct scadaPen {
  int32_t style = 0;  // 0 solid .. 5 null (other numbers are kept and drawn solid)
  int32_t width = 1;  // pixels
  uint32_t color = 0; // COLORREF

  gui::Pen toGui() const { return gui::Pen{style, width, color}; }

  // Defaults, then "style" (a name or a number kept as it is), "width", "color" (an unset
  // colour leaves 0). False, defaults kept, when the value is not an object.
  static bool read(const YUB_IX& value, scadaPen& out);
  // Always three lines: (pen.style) with the style's name, (pen.width), (pen.color).
  static std::string write(const scadaPen& pen);
};
