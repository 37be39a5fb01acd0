// What the stroke kinds (Line, Arc, Bezier) share: pen and arrows, the extra points' texts
// in pixels or percentages of the parent, the switch-mode methods, handle and segment hits.
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "gui/region.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "platform/numtext.h"
#include "scada/bricks/drawn.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/tables.h"

namespace {

// The keys of the extra coordinates, by point number 2 .. 4 and axis.
const char* const kCoordKeys[3][2] = {{"x2", "y2"}, {"x3", "y3"}, {"x4", "y4"}};

// Without a parent there is no frame for the extra points, so callers write nothing or return
// empty text.
bool contentOfParent(ScadaBrick& b, gui::Rect& c) {
  if (b.parent == nullptr) return false;
  gui::Rect inner;
  b.parent->contentRect(inner, c);
  return true;
}

// Signed and in 64 bits: an inverted rectangle gives a negative extent.
int64_t extentOf(const gui::Rect& c, bool vertical) {
  return vertical ? int64_t(c.bottom) - c.top : int64_t(c.right) - c.left;
}

// A zero extent gives empty text, which callers skip. For example, left 100, right 300 and value
// 150 give (50 / 200) * 100, which is 25, followed by "%".
std::string percentText(int32_t value, const gui::Rect& c, bool vertical) {
  const int64_t extent = extentOf(c, vertical);
  if (extent == 0) return {};
  const int64_t origin = vertical ? c.top : c.left;
  return scadaLDL::realText(double(value - origin) / double(extent) * 100.0) + "%";
}

// "getDC_X2_SwitchMode" .. "getDC_Y4_SwitchMode": one optional text (none counts as empty).
template <int Point, bool Vertical>
uint8_t methodSwitchMode(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  // Rejects a null self, more than one argument, or arguments that are not present; no argument
  // counts as an empty shown text.
  if (self == nullptr || r->argc > 1 || !objmodel::argsPresent(r)) return 0;
  auto* brick = static_cast<ScadaStrokeBrick*>(static_cast<ScadaBrick*>(self));
  // A brick whose pointCount() is n has the points 2 to n + 1; a higher point answers 0.
  if (brick->pointCount() + 1 < Point) return 0;
  std::string shown;
  if (r->argc == 1) {
    if (!r->argv[0]->isString()) return 0;
    r->argv[0]->getString(shown);
  }
  // The call answers 1 even when there is no result slot to fill.
  if (r->result) r->result->setString(brick->coordSwitchText(Point, Vertical, shown));
  return 1;
}

// Every stroke kind answers the switch-mode names of the points it has; a name of a point
// it lacks answers 0.
const objmodel::NamedHandler kStrokeMethods[] = {
    {"getDC_X2_SwitchMode", &methodSwitchMode<2, false>},
    {"getDC_Y2_SwitchMode", &methodSwitchMode<2, true>},
    {"getDC_X3_SwitchMode", &methodSwitchMode<3, false>},
    {"getDC_Y3_SwitchMode", &methodSwitchMode<3, true>},
    {"getDC_X4_SwitchMode", &methodSwitchMode<4, false>},
    {"getDC_Y4_SwitchMode", &methodSwitchMode<4, true>},
};

std::string intText(int32_t v) { return platform::formatInt(v); }

}  // namespace

// The band is the segment's ends shifted by ±(3, 2), since 7 / 2 = 3 and 5 / 2 = 2. The point
// counts as a hit when its square, 2 pixels out on each side, meets that band.
bool scadaHitSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) {
  // The band of a solid 2-px test pen: half extents (2 + 5) / 2 across and (0 + 5) / 2 along
  // the vertical.
  constexpr int32_t fx = (2 + 5) / 2, fy = (0 + 5) / 2;
  if (x1 < -10000 || y1 < -10000 || x2 > 10000 || y2 > 10000) return false;
  // The rule above leaves the other bounds open; far beyond any page, the band's corners
  // and the point's square could overflow.
  constexpr int32_t kFar = 1 << 28;
  for (int32_t v : {x1, y1, x2, y2, px, py})
    if (v < -kFar || v > kFar) return false;
  const gui::Point band[4] = {
      {x1 - fx, y1 - fy}, {x1 + fx, y1 + fy}, {x2 + fx, y2 + fy}, {x2 - fx, y2 - fy}};
  return gui::Region::polygon(band).intersects({px - 2, py - 2, px + 2, py + 2});
}

ScadaStrokeBrick::ScadaStrokeBrick() { pen.color = 0xFFFFFF; }

// The name table is a function-local static, built once on the first call.
uint8_t ScadaStrokeBrick::entry(YUB_CallRecord* record) noexcept {
  static const objmodel::NameTable own({kStrokeMethods});
  ScadaCallRoute route;
  route.ownNames = own.get();
  return dispatchCall(record, route);
}

// Coordinates are packed as x2, y2, x3, y3, x4, y4, so point 3's y is index 3. There is no range
// check: callers keep point within 2 to pointCount() + 1.
int32_t& ScadaStrokeBrick::coord(int point, bool vertical) {
  return points_[(point - 2) * 2 + (vertical ? 1 : 0)];
}

// The form follows the brick's own "x"/"y" text: a '%' there gives a percentage, otherwise pixels
// from the parent's content origin. For example, left 100 and value 140 give "40".
std::string ScadaStrokeBrick::coordText(int point, bool vertical) {
  gui::Rect c;
  if (!contentOfParent(*this, c)) return {};
  const int32_t value = coord(point, vertical);
  const std::string stored = propText(vertical ? "y" : "x");
  if (stored.find('%') != std::string::npos) return percentText(value, c, vertical);
  return intText(static_cast<int32_t>(int64_t(value) - (vertical ? c.top : c.left)));
}

// Runs after the geometry is written back. The author's own text is kept when it still fits, and
// nothing is written without a properties object or a parent.
void ScadaStrokeBrick::writePointsBack() {
  writeGeometryBack();
  YUB_IEntry* object = properties.getObject();
  gui::Rect c;
  if (object == nullptr || !contentOfParent(*this, c)) return;
  for (int point = 2; point <= pointCount() + 1; ++point)
    for (bool vertical : {false, true}) {
      std::string text;
      if (!authorPointText(point, vertical, c, text)) text = coordText(point, vertical);
      if (text.empty()) continue;  // a percentage of an empty extent
      YUB_X key(kCoordKeys[point - 2][vertical]), value(text);
      objmodel::sendCall(object, "set", nullptr, {&key, &value});
    }
}

// Returns false when the key is absent or has no written text. The author's text stays as written
// when the extent is zero or when laying it out again still gives the current coordinate.
// Otherwise the value is rewritten in the same form, pixels or percentage.
bool ScadaStrokeBrick::authorPointText(int point, bool vertical, const gui::Rect& c,
                                       std::string& out) {
  const char* key = kCoordKeys[point - 2][vertical];
  YUB_X stored;
  std::string written;
  if (!getProp(stored, key) || !scadaLDL::writtenText(stored, written)) return false;
  const int32_t now = coord(point, vertical);
  int32_t placed = 0;
  if (extentOf(c, vertical) == 0 || (layoutCoord(key, vertical, c, placed) && placed == now)) {
    out = written;
  } else if (written.find('%') == std::string::npos) {
    out = intText(static_cast<int32_t>(int64_t(now) - (vertical ? c.top : c.left)));
  } else {
    out = percentText(now, c, vertical);
  }
  return true;
}

// Answers the opposite form of the shown text: pixels when it holds a '%', otherwise a percentage.
// Without a parent it answers empty text.
std::string ScadaStrokeBrick::coordSwitchText(int point, bool vertical, const std::string& shown) {
  gui::Rect c;
  if (!contentOfParent(*this, c)) return {};
  const int32_t value = coord(point, vertical);
  if (shown.find('%') != std::string::npos)
    return intText(static_cast<int32_t>(int64_t(value) - (vertical ? c.top : c.left)));
  return percentText(value, c, vertical);
}

// Point keys match case-insensitively, and only for points the brick has. The row texts are all
// built on every call, before any name is compared.
bool ScadaStrokeBrick::getPropText(const char* propName, std::string& out) {
  if (propName == nullptr) return ScadaBrick::getPropText(propName, out);
  for (int point = 2; point <= pointCount() + 1; ++point)
    for (bool vertical : {false, true})
      if (::strcasecmp(propName, kCoordKeys[point - 2][vertical]) == 0) {
        out = coordText(point, vertical);
        return true;
      }
  const struct {
    const char* name;
    std::string text;
  } rows[] = {
      {"penStyle", scadaEnum::penStyles().nameOf(pen.style)},
      {"penWidth", intText(pen.width)},
      {"penColor", scadaLDL::colorText(pen.color)},
      {"startArrowType", scadaEnum::arrowTypes().nameOf(startArrow.type)},
      {"startArrowLength", intText(startArrow.length)},
      {"startArrowWidth", intText(startArrow.width)},
      {"endArrowType", scadaEnum::arrowTypes().nameOf(endArrow.type)},
      {"endArrowLength", intText(endArrow.length)},
      {"endArrowWidth", intText(endArrow.width)},
  };
  for (const auto& row : rows)
    if (::strcasecmp(propName, row.name) == 0) {
      out = row.text;
      return true;
    }
  return ScadaBrick::getPropText(propName, out);
}

// "pen" is read even when it is absent, so the pen gets its defaults from scadaPen::read. A
// separate "color" then overrides the pen colour, and both arrows are reset before being read.
bool ScadaStrokeBrick::initFromObject(scada::PageWindow* page, const YUB_X& object) {
  ScadaBrick::initFromObject(page, object);
  YUB_X value;
  getProp(value, "pen");
  scadaPen::read(value, pen);  // defaults first, whether "pen" is there or not
  if (getProp(value, "color")) objmodel::sendUtil_toRGB(&value, pen.color);
  startArrow = endArrow = scadaArrow{};
  if (getProp(value, "startArrow")) scadaArrow::read(value, startArrow);
  if (getProp(value, "endArrow")) scadaArrow::read(value, endArrow);
  return true;
}

// Hidden bricks are never hit; otherwise the hit is whatever the kind's hitHandle decides.
bool ScadaStrokeBrick::ptInBrick(int32_t px, int32_t py) {
  if (!isVisibleInTree()) return false;
  scadaHitInfo ignored;
  return hitHandle(px, py, ignored);
}

// The release point is applied as one last drag step.
void ScadaStrokeBrick::endDrag(int32_t px, int32_t py) { dragTo(px, py); }

// Each handle is a half-open 12-pixel square: for p = (10, 10), px from 4 to 15 hits. The sums are
// taken in 64 bits so points near the int limits cannot overflow. The result {1, 0, i} is what
// dragTo reads as handle i.
bool ScadaStrokeBrick::hitHandlePoints(int32_t px, int32_t py, bool lastFirst, scadaHitInfo& out) {
  std::vector<gui::Point> points;
  getHandlePoints(points);
  const int n = static_cast<int>(points.size());
  for (int k = 0; k < n; ++k) {
    const int i = lastFirst ? n - 1 - k : k;
    const gui::Point& p = points[i];
    if (int64_t(p.x) - 6 <= px && px < int64_t(p.x) + 6 && int64_t(p.y) - 6 <= py &&
        py < int64_t(p.y) + 6) {
      out = {1, 0, i};
      return true;
    }
  }
  return false;
}

// The extent is taken as its absolute value and clamped to INT32_MAX. The result is the content's
// left or top shifted, with saturation, by what evalLayoutValue gives for that extent.
bool ScadaStrokeBrick::layoutCoord(const char* key, bool vertical, const gui::Rect& c,
                                   int32_t& out) {
  YUB_X value;
  if (!getProp(value, key)) return false;
  const int64_t extent = std::llabs(extentOf(c, vertical));
  const int32_t n = evalLayoutValue(value, static_cast<int32_t>(std::min<int64_t>(extent, INT32_MAX)));
  out = vertical ? c.top : c.left;
  shift(out, n);
  return true;
}

// Writes all x keys first and then all y keys. Where the author has no text, it falls back to a
// percentage of the parent's content, and writes nothing for a zero extent.
void ScadaStrokeBrick::writePointLines(std::string& out) {
  gui::Rect c;
  if (!contentOfParent(*this, c)) return;
  for (bool vertical : {false, true}) {
    const int64_t extent = extentOf(c, vertical);
    const int64_t origin = vertical ? c.top : c.left;
    for (int point = 2; point <= pointCount() + 1; ++point) {
      const char* key = kCoordKeys[point - 2][vertical];
      std::string text;
      if (authorPointText(point, vertical, c, text)) {
        out += scadaLDL::line(key, text);
      } else if (extent != 0) {
        const double percent =
            std::fabs(double(coord(point, vertical) - origin) / double(extent) * 100.0);
        out += scadaLDL::line(key, scadaLDL::realText(percent) + "%");
      }
    }
  }
}

// The order is pen, the caller's extra lines, points, start arrow, end arrow.
void ScadaStrokeBrick::writeStrokeLines(std::string& out, const std::string& between) {
  out += scadaPen::write(pen);
  out += between;
  writePointLines(out);
  scadaArrow::write(out, "startArrow", startArrow);
  scadaArrow::write(out, "endArrow", endArrow);
}

// Saturates instead of wrapping: INT32_MAX - 5 plus 10 gives INT32_MAX.
void ScadaStrokeBrick::shift(int32_t& value, int64_t step) {
  value = static_cast<int32_t>(std::clamp<int64_t>(value + step, INT32_MIN, INT32_MAX));
}

// Saves the mode and pen in members, so it must be paired with strokeEnd on the same Dc. A second
// strokeBegin before strokeEnd would overwrite the saved values.
void ScadaStrokeBrick::strokeBegin(gui::Dc& dc) {
  savedMode_ = dc.setBkMode(gui::TRANSPARENT);
  savedPen_ = dc.selectPen(pen.toGui());
}

void ScadaStrokeBrick::strokeEnd(gui::Dc& dc) {
  dc.selectPen(savedPen_);
  dc.setBkMode(savedMode_);
}
