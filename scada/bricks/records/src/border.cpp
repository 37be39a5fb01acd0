// Border records: reading, writing, the clip shape and the outline drawing.
#include "scada/bricks/records/border.h"

#include <array>
#include <vector>

#include "members.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/tables.h"

using namespace scada_records;

namespace {

// The alpha is set after the colour because scadaColorOf resets the whole colour; only the low
// byte of the alpha is kept.
void readColour(YUB_IEntry* o, const char* key, const char* alphaKey, scadaColor& c) {
  YUB_X v;
  if (member(o, key, v)) scadaColorOf(v, c);
  int32_t alpha = 0;
  if (memberInt(o, alphaKey, alpha)) c.alpha = uint8_t(alpha & 0xFF);
}

// The key "color2" writes border.color2 and border.color2Alpha; an unset colour and an alpha of
// 255 are left out.
void writeColour(std::string& text, const scadaColor& c, const std::string& key) {
  if (c.isSet()) text += scadaLDL::textLine("border." + key, scadaLDL::colorText(c.color));
  if (c.alpha != 255) text += scadaLDL::intLine("border." + key + "Alpha", c.alpha);
}

// A named value as its name; a value without a name as a number, so it is never lost.
void writeNamed(std::string& text, const scadaEnumTable& table, const char* key, int32_t v) {
  // 0 is not written, because a missing member reads back as 0.
  if (v == 0) return;
  std::string k = std::string("border.") + key;
  if (table.hasCode(v)) text += scadaLDL::textLine(k, table.nameOf(v));
  else text += scadaLDL::intLine(k, v);
}

// The shape's polygon in r, every vertex moved k pixels inwards along one axis (the apex of
// a triangle towards its base, its base corners towards each other). k 0 is the clip shape.
std::vector<gui::Point> polygonOf(int32_t type, const gui::Rect& r, int k) {
  // Mx and My are integer halves. A Diamond in (0, 0, 10, 10) with k 1 gives (5, 1), (9, 5), (5,
  // 9), (1, 5). A triangle's base corners move only along the base. A hexagon's side step is a
  // sixth of the width, so a width of 60 gives e 10.
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  const int Mx = L + (R - L) / 2, My = T + (B - T) / 2;
  switch (type) {
    case scadaBorder::Diamond: return {{Mx, T + k}, {R - k, My}, {Mx, B - k}, {L + k, My}};
    case scadaBorder::UpTriangle: return {{Mx, T + k}, {R - k, B}, {L + k, B}};
    case scadaBorder::RightTriangle: return {{R - k, My}, {L, T + k}, {L, B - k}};
    case scadaBorder::DownTriangle: return {{Mx, B - k}, {R - k, T}, {L + k, T}};
    case scadaBorder::LeftTriangle: return {{L + k, My}, {R, T + k}, {R, B - k}};
    case scadaBorder::Hexagon: {
      const int e = (R - L) / 6;
      return {{L + e, T + k}, {R - e, T + k}, {R - k, My}, {R - e, B - k}, {L + e, B - k},
              {L + k, My}};
    }
    case scadaBorder::HexagonVert: {
      const int f = (B - T) / 6;
      return {{Mx, T + k}, {R - k, T + f}, {R - k, B - f}, {Mx, B - k}, {L + k, B - f},
              {L + k, T + f}};
    }
    case scadaBorder::Octagon: {
      const int c = (R - L) / 4;  // one step for both directions
      return {{L + c, T + k}, {R - c, T + k}, {R - k, T + c}, {R - k, B - c},
              {R - c, B - k}, {L + c, B - k}, {L + k, B - c}, {L + k, T + c}};
    }
    // Any type other than these eight gives no points.
    default: return {};
  }
}

gui::Rect inset(const gui::Rect& r, int k) {
  return {r.left + k, r.top + k, r.right - k, r.bottom - k};
}

// Leaves the current position at b.
void line(gui::Dc& dc, gui::Point a, gui::Point b) {
  dc.moveTo(a);
  dc.lineTo(b);
}

// The half-rounded shapes 3 to 10: one outline of lines and two corner arcs.
void paintHalfRounded(gui::Dc& dc, const gui::Rect& rc, int32_t type, int r) {
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom, h = r / 2;
  auto topLeftArc = [&] { dc.arc({L, T, L + r, T + r}, {L + h, T}, {L, T + h + 1}); };
  auto topRightArc = [&] { dc.arc({R - r, T, R, T + r}, {R, T + h}, {R - h, T}); };
  auto bottomLeftArc = [&] { dc.arc({L, B - r, L + r, B}, {L, B - h}, {L + h + 1, B}); };
  auto bottomRightArc = [&] { dc.arc({R - r, B - r, R, B}, {R - h, B}, {R, B - h}); };
  switch (type) {
    case scadaBorder::TopRoundRect:
    case scadaBorder::TopRoundRectBottomNone:
      line(dc, {L + h, T}, {R - h, T});
      line(dc, {L, T + h}, {L, B});
      line(dc, {R - 1, T + h}, {R - 1, B});
      if (type == scadaBorder::TopRoundRect) line(dc, {L, B - 1}, {R, B - 1});
      topLeftArc();
      topRightArc();
      break;
    case scadaBorder::BottomRoundRect:
    case scadaBorder::BottomRoundRectTopNone:
      line(dc, {L + h, B - 1}, {R - h, B - 1});
      line(dc, {L, T}, {L, B - h});
      line(dc, {R - 1, T}, {R - 1, B - h});
      if (type == scadaBorder::BottomRoundRect) line(dc, {L, T}, {R, T});
      bottomLeftArc();
      bottomRightArc();
      break;
    case scadaBorder::LeftRoundRect:
    case scadaBorder::LeftRoundRectRightNone:
      line(dc, {L, T + h}, {L, B - h});
      line(dc, {L + h, T}, {R, T});
      line(dc, {L + h, B - 1}, {R, B - 1});
      if (type == scadaBorder::LeftRoundRect) line(dc, {R - 1, T}, {R - 1, B});
      topLeftArc();
      bottomLeftArc();
      break;
    case scadaBorder::RightRoundRect:
    case scadaBorder::RightRoundRectLeftNone:
      line(dc, {R - 1, T + h}, {R - 1, B - h});
      line(dc, {L, T}, {R - h, T});
      line(dc, {L, B - 1}, {R - h, B - 1});
      if (type == scadaBorder::RightRoundRect) line(dc, {L, T}, {L, B});
      topRightArc();
      bottomRightArc();
      break;
    default: break;
  }
}

}  // namespace

// Gives the number of outline rings. A set third colour without a second colour still gives 1,
// because color2 is checked first.
int32_t scadaBorder::width() const {
  if (type == None || !color.isSet()) return 0;
  if (!color2.isSet()) return 1;
  return color3.isSet() ? 3 : 2;
}

// Starts from defaults; the round sizes keep their defaults when absent.
bool scadaBorder::read(const YUB_IX& value, scadaBorder& out) {
  out = scadaBorder{};
  YUB_IEntry* o = objectOf(value);
  if (o == nullptr) return false;
  readColour(o, "color", "colorAlpha", out.color);
  readColour(o, "color2", "color2Alpha", out.color2);
  readColour(o, "color3", "color3Alpha", out.color3);
  YUB_X v;
  if (member(o, "type", v)) out.type = scadaEnum::borderShapeOf(v);
  memberInt(o, "roundSizeX", out.roundSizeX);
  memberInt(o, "roundSizeY", out.roundSizeY);
  if (member(o, "edge", v)) out.edge = scadaEnum::edgeTypeOf(v);
  if (member(o, "edgeFlags", v)) out.edgeFlags = scadaEnum::edgeFlagsOf(v);
  return true;
}

// The type is always written; the round sizes are written only when they differ from
// kDefaultRoundSize, and edge and flags only when they are not 0.
std::string scadaBorder::write(const scadaBorder& b) {
  std::string text;
  writeColour(text, b.color, "color");
  writeColour(text, b.color2, "color2");
  writeColour(text, b.color3, "color3");
  text += scadaLDL::textLine("border.type", scadaEnum::borderShapes().nameOf(b.type));
  if (b.roundSizeX != kDefaultRoundSize) text += scadaLDL::intLine("border.roundSizeX", b.roundSizeX);
  if (b.roundSizeY != kDefaultRoundSize) text += scadaLDL::intLine("border.roundSizeY", b.roundSizeY);
  writeNamed(text, scadaEnum::edgeTypes(), "edge", b.edge);
  writeNamed(text, scadaEnum::edgeFlags(), "edgeFlags", b.edgeFlags);
  return text;
}

// Only roundSizeX is used, for both radii. Each half-rounded type adds a strip of depth r along
// its square side, so those two corners come out square: TopRoundRect adds the band from B - r to
// B. Common, None, Google and any other unlisted type give nullopt.
std::optional<gui::Region> scadaBorder::clipRegion(const scadaBorder& b, const gui::Rect& rc) {
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom, r = b.roundSizeX;
  auto rounded = [&] { return gui::Region::roundRect(rc, r, r); };
  switch (b.type) {
    case RoundRect: return rounded();
    case TopRoundRect:
    case TopRoundRectBottomNone: return rounded().united(gui::Region::rect({L, B - r, R, B}));
    case BottomRoundRect:
    case BottomRoundRectTopNone: return rounded().united(gui::Region::rect({L, T, R, T + r}));
    case LeftRoundRect:
    case LeftRoundRectRightNone: return rounded().united(gui::Region::rect({R - r, T, R, B}));
    case RightRoundRect:
    case RightRoundRectLeftNone: return rounded().united(gui::Region::rect({L, T, L + r, B}));
    case Ellipse: return gui::Region::ellipse(rc);
    case Diamond:
    case UpTriangle:
    case RightTriangle:
    case DownTriangle:
    case LeftTriangle:
    case Hexagon:
    case HexagonVert:
    case Octagon: return gui::Region::polygon(polygonOf(b.type, rc, 0));
    default: return std::nullopt;
  }
}

void scadaBorder::paint(gui::Dc& dc, const gui::Rect& rc, const scadaBorder& b) {
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  if (b.type == Common) {
    // A non-zero edge and non-zero flags draw the system edge instead of the colours.
    if (b.edge != 0 && b.edgeFlags != 0) {
      dc.drawEdge(rc, unsigned(b.edge), unsigned(b.edgeFlags));
      return;
    }
    if (!b.color.isSet()) return;
    // A one-pixel GDI+ outline of width w covers w + 1 pixels: the first ring lies on the
    // right and bottom pixels just outside the exclusive rectangle.
    const double w = double(R) - L, h = double(B) - T;
    dc.outlineArgb({double(L), double(T), w, h}, b.color.argb());
    if (!b.color2.isSet()) return;
    // Each further ring is inset by one pixel on every side, so both sizes shrink by 2.
    dc.outlineArgb({L + 1.0, T + 1.0, w - 2, h - 2}, b.color2.argb());
    if (!b.color3.isSet()) return;
    dc.outlineArgb({L + 2.0, T + 2.0, w - 4, h - 4}, b.color3.argb());
    return;
  }
  // Every other type needs the first colour. The pen and brush are saved, and a null brush keeps
  // the shapes unfilled.
  if (b.type == None || !b.color.isSet()) return;
  const std::array<const scadaColor*, 3> outlines{&b.color, &b.color2, &b.color3};
  const gui::Pen oldPen = dc.pen();
  const gui::Brush oldBrush = dc.selectBrush(gui::Brush::null());
  // n is 1 to 3 here, because the first colour is set and the type is not None, so outlines[k]
  // stays in range.
  const int n = b.width();
  const int r = b.roundSizeX;
  switch (b.type) {
    case RoundRect:
      for (int k = 0; k < n; ++k) {
        dc.selectPen({gui::PS_SOLID, 1, outlines[k]->color});
        dc.roundRect(inset(rc, k), r, r);
      }
      break;
    case Ellipse:
      for (int k = 0; k < n; ++k) {
        dc.selectPen({gui::PS_SOLID, 1, outlines[k]->color});
        dc.ellipse(inset(rc, k));
      }
      break;
    case Google:
      // Google ignores the ring count: a top line in the first colour, then the other three sides
      // in the second colour when it is set.
      dc.selectPen({gui::PS_SOLID, 1, b.color.color});
      line(dc, {L, T}, {R, T});
      if (b.color2.isSet()) {
        dc.selectPen({gui::PS_SOLID, 1, b.color2.color});
        dc.moveTo({L, T});
        dc.lineTo({L, B - 1});
        dc.lineTo({R - 1, B - 1});
        dc.lineTo({R - 1, T});
      }
      break;
    case TopRoundRect:
    case TopRoundRectBottomNone:
    case BottomRoundRect:
    case BottomRoundRectTopNone:
    case LeftRoundRect:
    case LeftRoundRectRightNone:
    case RightRoundRect:
    case RightRoundRectLeftNone:
      // The half-rounded types draw one ring only, in the first colour.
      dc.selectPen({gui::PS_SOLID, 1, b.color.color});
      paintHalfRounded(dc, rc, b.type, r);
      break;
    default:
      // Ring k is the polygon with its vertices moved k pixels in; a type with no polygon stops at
      // once and draws nothing.
      for (int k = 0; k < n; ++k) {
        std::vector<gui::Point> points = polygonOf(b.type, rc, k);
        if (points.empty()) break;
        dc.selectPen({gui::PS_SOLID, 1, outlines[k]->color});
        dc.polygon(points);
      }
      break;
  }
  // The saved pen and brush are put back in this order.
  dc.selectPen(oldPen);
  dc.selectBrush(oldBrush);
}
