// Readers and writers of the small records: pen, margins and paddings, shadow.
#include "members.h"
#include "scada/bricks/records/edges.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/pen.h"
#include "scada/bricks/records/shadow.h"
#include "scada/bricks/records/tables.h"

using namespace scada_records;

// A non-object leaves out at its defaults and gives false; any member that is missing keeps its
// default. The style reads by name or as any int, because penStyleOf has no range. A colour
// replaces the default only when scadaColorOf succeeds and the result reports itself set.
bool scadaPen::read(const YUB_IX& value, scadaPen& out) {
  out = scadaPen{};
  YUB_IEntry* o = objectOf(value);
  if (o == nullptr) return false;
  YUB_X v;
  if (member(o, "style", v)) out.style = scadaEnum::penStyleOf(v);
  memberInt(o, "width", out.width);
  if (member(o, "color", v)) {
    scadaColor c;
    if (scadaColorOf(v, c) && c.isSet()) out.color = c.color;
  }
  return true;
}

// Always three lines, in the order style, width, colour. A code that penStyles has no name for (7,
// say) goes out as an int line, so reading it back through penStyleOf gives 7 again.
std::string scadaPen::write(const scadaPen& pen) {
  // A style without a name (a number the author gave) stays that number.
  const scadaEnumTable& styles = scadaEnum::penStyles();
  return (styles.hasCode(pen.style) ? scadaLDL::line("pen.style", styles.nameOf(pen.style))
                                    : scadaLDL::intLine("pen.style", pen.style)) +
         scadaLDL::intLine("pen.width", pen.width) +
         scadaLDL::line("pen.color", scadaLDL::colorText(pen.color));
}

bool scadaEdges::read(const YUB_IX& value, scadaEdges& out) {
  out = scadaEdges{};
  YUB_IEntry* o = objectOf(value);
  if (o == nullptr) return false;
  int32_t n = 0;
  // Later members override earlier ones: size sets all four sides, sizeX and sizeY then reset
  // their pair, and each named side wins last. Example: size 4, sizeX 2, top 7 gives left 2, right
  // 2, top 7, bottom 4.
  if (memberInt(o, "size", n)) out.left = out.right = out.top = out.bottom = n;
  if (memberInt(o, "sizeX", n)) out.left = out.right = n;
  if (memberInt(o, "sizeY", n)) out.top = out.bottom = n;
  memberInt(o, "left", out.left);
  memberInt(o, "right", out.right);
  memberInt(o, "top", out.top);
  memberInt(o, "bottom", out.bottom);
  return true;
}

std::string scadaEdges::write(std::string_view prefix, const scadaEdges& e) {
  std::string text, p(prefix);
  // Only non-zero sides are written, so four zero sides give empty text. The prefix "margin"
  // yields keys such as "margin.left".
  if (e.left != 0) text += scadaLDL::intLine(p + ".left", e.left);
  if (e.right != 0) text += scadaLDL::intLine(p + ".right", e.right);
  if (e.top != 0) text += scadaLDL::intLine(p + ".top", e.top);
  if (e.bottom != 0) text += scadaLDL::intLine(p + ".bottom", e.bottom);
  return text;
}

bool scadaShadow::read(const YUB_IX& value, scadaShadow& out) {
  out = scadaShadow{};
  YUB_IEntry* o = objectOf(value);
  if (o == nullptr) return false;
  memberInt(o, "x", out.x);
  memberInt(o, "y", out.y);
  YUB_X v;
  if (member(o, "color", v)) scadaColorOf(v, out.color);
  int32_t alpha = 0;
  // Read after colour, so it overrides whatever alpha the colour gave. Only the low byte is kept:
  // 300 becomes 44 and -1 becomes 255.
  if (memberInt(o, "colorAlpha", alpha)) out.color.alpha = uint8_t(alpha & 0xFF);
  return true;
}

std::string scadaShadow::write(const scadaShadow& s, std::string_view prefix) {
  // An invisible shadow writes nothing at all, not even its colour.
  if (!s.isVisible()) return {};
  std::string text, p(prefix);
  if (s.x != 0) text += scadaLDL::intLine(p + ".x", s.x);
  if (s.y != 0) text += scadaLDL::intLine(p + ".y", s.y);
  // A visible shadow always writes its colour. The alpha follows only when it is not 255, and the
  // reader then keeps the colour's own alpha.
  text += scadaLDL::line(p + ".color", scadaLDL::colorText(s.color.color));
  if (s.color.alpha != 255) text += scadaLDL::intLine(p + ".colorAlpha", s.color.alpha);
  return text;
}
