// Arrow heads: reading, writing and the geometry of every drawn type.
#include "scada/bricks/records/arrow.h"

#include <cmath>

#include "members.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/tables.h"

using namespace scada_records;

namespace {

// A point or direction in doubles, so the head geometry is exact until pixel() rounds it to device
// points.
struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

// Rounds half up on each axis: 2.5 becomes 3, and -2.5 becomes -2 because floor(-2.0) is -2.
gui::Point pixel(Vec v) {
  return {static_cast<int>(std::floor(v.x + 0.5)), static_cast<int>(std::floor(v.y + 0.5))};
}

// The head's frame: the unit vector along the line and the half-width across it.
struct Frame {
  // u is the unit vector from the line's far end to the tip; s is the half-width vector across it;
  // lh and wh are the head's length and width after their minimums.
  Vec tip, u, s;
  double lh = 0, wh = 0;
};

// Length is raised to at least 10 and width to at least 8: length 6, width 20 gives lh 10, wh 20,
// and s of length 10. When from and tip coincide (distance under 0.0001), u falls back to (1, 0),
// so a zero-length line still gets a head pointing right.
Frame frameOf(const scadaArrow& arrow, Vec tip, Vec from) {
  Frame f;
  f.tip = tip;
  f.lh = arrow.length > 10 ? arrow.length : 10;
  f.wh = arrow.width > 8 ? arrow.width : 8;
  const Vec d = tip - from;
  const double len = std::hypot(d.x, d.y);
  f.u = len > 0.0001 ? Vec{d.x / len, d.y / len} : Vec{1, 0};
  f.s = (f.wh / 2) * Vec{f.u.y, -f.u.x};
  return f;
}

using Stroke = scadaArrow::Stroke;

// Each point is rounded with pixel() in the given order, so callers can pick vertices by index.
Stroke shape(Stroke::Kind kind, std::initializer_list<Vec> points) {
  Stroke out{kind, {}};
  for (Vec v : points) out.points.push_back(pixel(v));
  return out;
}

// The tip is vertex 1, between the two back corners; the open head of type 1 relies on that order.
Stroke triangle(const Frame& f, Stroke::Kind kind) {
  const Vec back = f.tip - f.lh * f.u;
  return shape(kind, {back - f.s, f.tip, back + f.s});
}

// Vertices run tip, one side, far end, other side; vertex 2 is the far end that type 7 draws from.
Stroke diamond(const Frame& f, Stroke::Kind kind) {
  const Vec mid = f.tip - (f.lh / 2) * f.u;
  return shape(kind, {f.tip, mid - f.s, f.tip - f.lh * f.u, mid + f.s});
}

}  // namespace

// Starts from defaults, so a missing member keeps its default, and a non-object value leaves a
// default arrow and returns false.
bool scadaArrow::read(const YUB_IX& value, scadaArrow& out) {
  out = scadaArrow{};
  YUB_IEntry* o = objectOf(value);
  if (o == nullptr) return false;
  YUB_X v;
  if (member(o, "type", v)) out.type = scadaEnum::arrowTypeOf(v);
  memberInt(o, "length", out.length);
  memberInt(o, "width", out.width);
  return true;
}

// Type 0 means no head: nothing is written, and the call still succeeds.
bool scadaArrow::write(std::string& out, std::string_view prefix, const scadaArrow& arrow) {
  if (arrow.type == 0) return true;
  const std::string p(prefix);
  // A type without a name (6, 27) stays its number; the reader takes numbers 0 to 35.
  const scadaEnumTable& types = scadaEnum::arrowTypes();
  out += types.hasCode(arrow.type) ? scadaLDL::line(p + ".type", types.nameOf(arrow.type))
                                   : scadaLDL::intLine(p + ".type", arrow.type);
  out += scadaLDL::intLine(p + ".length", arrow.length);
  out += scadaLDL::intLine(p + ".width", arrow.width);
  return true;
}

// Types without a case here (0, 6, 10, 11, 14 and up, and -1 from an unknown name) give no
// strokes, so nothing is drawn.
std::vector<Stroke> scadaArrow::strokes(const scadaArrow& arrow, gui::Point tipPoint,
                                        gui::Point fromPoint) {
  const Vec tip{double(tipPoint.x), double(tipPoint.y)};
  const Vec from{double(fromPoint.x), double(fromPoint.y)};
  const Frame f = frameOf(arrow, tip, from);
  switch (arrow.type) {
    // The open head: two lines from the tip to the back corners, with no polygon.
    case 1: {
      const Stroke t = triangle(f, Stroke::Line);
      return {{Stroke::Line, {t.points[1], t.points[0]}},
              {Stroke::Line, {t.points[1], t.points[2]}}};
    }
    case 2: return {triangle(f, Stroke::Hollow)};
    case 3: return {triangle(f, Stroke::Filled)};
    case 4: return {diamond(f, Stroke::Hollow)};
    case 5: return {diamond(f, Stroke::Filled)};
    // Two lines from the diamond's far end to its side vertices, a V that opens towards the tip.
    case 7: {
      const Stroke d = diamond(f, Stroke::Line);
      return {{Stroke::Line, {d.points[2], d.points[1]}},
              {Stroke::Line, {d.points[2], d.points[3]}}};
    }
    case 8: {
      // e is 1/cos(atan(lh/(wh/2))), the length of the head's slanted side over lh. With lh 10 and
      // wh 8 it is about 2.69, so the third point lies about 2.7 pixels behind the tip. A width of
      // 0 or less gives e 0, and the third point is the tip itself.
      const double e = arrow.width > 0 ? 1 / std::cos(std::atan(f.lh / (f.wh / 2))) : 0;
      return {shape(Stroke::Hollow, {f.tip - f.lh * f.u - f.s, f.tip, f.tip - e * f.u})};
    }
    case 9: {
      // Three segments: one from the tip running lh/2 beyond it, one slanted across the tip from
      // one side to the other, and one straight bar across the tip.
      const Vec d = (f.lh / 2) * f.u;
      return {shape(Stroke::Line, {f.tip, f.tip + d}),
              shape(Stroke::Line, {f.tip + d + f.s, f.tip - d - f.s}),
              shape(Stroke::Line, {f.tip + f.s, f.tip - f.s})};
    }
    case 12:
    case 13: {
      const Stroke::Kind kind = arrow.type == 12 ? Stroke::Hollow : Stroke::Filled;
      // The second head sits behind the first: both line ends moved Lh towards each other.
      const Frame second = frameOf(arrow, tip - f.lh * f.u, from + f.lh * f.u);
      return {triangle(f, kind), triangle(second, kind)};
    }
    default: return {};
  }
}

// The brush and the current position are saved and put back, so the caller's drawing state is
// unchanged; the pen is never changed, and a filled head takes the pen's colour.
void scadaArrow::draw(const scadaArrow& arrow, gui::Point tip, gui::Point from, gui::Dc& dc) {
  const std::vector<Stroke> parts = strokes(arrow, tip, from);
  if (parts.empty()) return;
  const gui::Brush before = dc.brush();
  const gui::Point position = dc.currentPosition();
  for (const Stroke& part : parts) {
    switch (part.kind) {
      case Stroke::Line:
        dc.moveTo(part.points[0]);
        dc.lineTo(part.points[1]);
        break;
      case Stroke::Hollow:
        // A null brush makes the polygon an outline drawn with the pen only.
        dc.selectBrush(gui::Brush::null());
        dc.polygon(part.points);
        break;
      case Stroke::Filled:
        dc.selectBrush(gui::Brush::solid(dc.pen().color));
        dc.polygon(part.points);
        break;
    }
  }
  dc.selectBrush(before);
  dc.moveTo(position);
}
