// A decoration colour: a COLORREF with its own no-colour flag and an 8-bit alpha, and the
// one rule by which every decoration reads a colour value.
#pragma once
#include <cstdint>

#include "gui/geometry.h"

class YUB_IX;

struct scadaColor {
  uint8_t noColor = 1;  // 1: unset, nothing is drawn in it
  uint32_t color = 0;   // COLORREF, red in the low byte, high byte 0
  uint8_t alpha = 255;  // opacity, 255 opaque

  bool isSet() const { return noColor == 0; }
  // The ARGB value GDI+-like drawing takes.
  gui::Argb argb() const { return gui::argbOf(color, alpha); }
  friend bool operator==(const scadaColor&, const scadaColor&) = default;
};

// A value that is neither an int nor a text makes the colour unset (colour 0, alpha 255) and
// answers false. Otherwise the colour is set, opaque, and holds "Util::toRGB" of the value;
// a result above 0xFFFFFF (a colour with an alpha part, such as "Transparent") keeps its
// low three bytes and counts as unset.
bool scadaColorOf(const YUB_IX& value, scadaColor& out);
