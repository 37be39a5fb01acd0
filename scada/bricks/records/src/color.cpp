// The colour rule of the decorations.
#include "scada/bricks/records/color.h"

#include "objmodel/stubs.h"
#include "objmodel/value.h"

// Only an int or a text is taken; anything else clears out and returns false. A converted value
// above 24 bits marks no colour and keeps its low 24 bits: 0x1FF0000 gives colour 0xFF0000 with
// noColor 1.
bool scadaColorOf(const YUB_IX& value, scadaColor& out) {
  YUB_IX* v = const_cast<YUB_IX&>(value).deref();
  out = scadaColor{};
  if (!v->isInt() && !v->isString()) return false;
  YUB_X copy;
  copy.assign(v);
  uint32_t rgb = 0;
  objmodel::sendUtil_toRGB(&copy, rgb);
  out.noColor = 0;
  if (rgb > 0xFFFFFFu) {
    rgb &= 0xFFFFFFu;
    out.noColor = 1;
  }
  out.color = rgb;
  return true;
}
