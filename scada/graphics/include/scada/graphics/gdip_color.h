// GDIP_Color: an ARGB colour value (alpha in the top byte, blue in the low byte) that scripts
// pass to pens, brushes and "drawImageTransparent".
#pragma once
#include <cstdint>

#include "scada/graphics/gdip_object.h"

class GDIP_Color final : public GDIP_Object {
public:
  GDIP_Color(uint8_t a, uint8_t r, uint8_t g, uint8_t b) noexcept;

  // The colour the object is: it must answer "isColor" with the int 1 and be a colour object
  // of this library (a script class answering 1 is refused, its internals are never read).
  static GDIP_Color* fromObject(YUB_IEntry* object) noexcept;
  static GDIP_Color* fromEntry(YUB_IEntry* object) noexcept;

  uint32_t argb;

  static const graphics::GdipClass& colorClass() noexcept;
};
