// The arc brick: a circular arc from the start point through a middle point to an end
// point. The middle point is kept on the chord's perpendicular bisector; the circle is found
// from the half chord and the distance to the middle point.
#include <cmath>
#include <numbers>

#include "gui/dc.h"
#include "scada/bricks/drawn.h"

namespace {

// Past this a centre or radius is no drawable circle (and could not become an int).
constexpr double kFarthest = 1 << 28;

bool drawable(double v) { return std::isfinite(v) && std::fabs(v) < kFarthest; }

int32_t roundToInt(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

}  // namespace

uint8_t ScadaBrick_Arc::entry(YUB_CallRecord* record) noexcept {
  return ScadaStrokeBrick::entry(record);
}

bool ScadaBrick_Arc::layout() {
  if (!ScadaBrick::layout()) return false;
  gui::Rect inner, c;
  parent->contentRect(inner, c);
  YUB_X value;
  if (!layoutCoord("x3", false, c, x3())) {
    x3() = x;
    if (getProp(value, "width")) shift(x3(), evalLayoutValue(value, c.width()));
  }
  if (!layoutCoord("y3", true, c, y3())) {
    y3() = y;
    if (getProp(value, "height")) shift(y3(), evalLayoutValue(value, c.height()));
  }
  if (!layoutCoord("x2", false, c, x2())) x2() = static_cast<int32_t>(x + (int64_t(x3()) - x) / 4);
  if (!layoutCoord("y2", true, c, y2())) y2() = y;
  fitMiddlePoint();
  return true;
}

void ScadaBrick_Arc::fitMiddlePoint() {
  const double mx = x + (double(x3()) - x) * 0.5, my = y + (double(y3()) - y) * 0.5;
  const double h = std::hypot(x2() - mx, y2() - my);
  if (!(h > 0)) return;
  // A middle point already on the bisector stays: without this the zero angles below send
  // a point straight above a level chord's middle to below it, so a saved arc would turn
  // over when its page is read again.
  if ((x2() - mx) * (double(x3()) - x) + (y2() - my) * (double(y3()) - y) == 0) return;
  double nx = -(double(y3()) - y), ny = double(x3()) - x;
  const double length = std::hypot(nx, ny);
  if (length > 0) {
    nx /= length;
    ny /= length;
  } else {
    nx = ny = 0;
  }
  // The zero angles are the rule: they give an arc drawn from a flat box its bulge.
  const double a = nx != 0 ? std::atan2(ny, nx) : 0.0;
  const double o = x2() != mx ? std::atan2(y2() - my, x2() - mx) : 0.0;
  const double d = h * std::cos(a - o);
  const double fx = std::floor(mx + d * nx + 0.5), fy = std::floor(my + d * ny + 0.5);
  if (!drawable(fx) || !drawable(fy)) return;
  x2() = static_cast<int32_t>(fx);
  y2() = static_cast<int32_t>(fy);
}

void ScadaBrick_Arc::drawContent(gui::Dc& dc) {
  strokeBegin(dc);
  const gui::Brush savedBrush = dc.selectBrush(gui::Brush::null());
  const gui::Point p1{x, y}, p2{x2(), y2()}, p3{x3(), y3()};
  const double chord = std::hypot(double(p3.x) - p1.x, double(p3.y) - p1.y);
  double s = 0, t = 0;
  if (chord > 0) {
    s = -(double(p3.y) - p1.y) / chord;
    t = (double(p3.x) - p1.x) / chord;
  }
  const double c = chord / 2;
  const double b = std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y);
  const double theta = std::asin(c / b);
  const double radius = c / std::sin(std::numbers::pi - 2 * theta);
  // A middle point on the chord (or a hair inside the half chord), or start and end in one
  // place, has no circle: the two chords stand in for it.
  bool circle = c > 0 && drawable(radius);
  double cx = 0, cy = 0;
  if (circle) {
    const double candidates[4][2] = {{p2.x + s * radius, p2.y + t * radius},
                                     {p2.x + s * radius, p2.y - t * radius},
                                     {p2.x - s * radius, p2.y + t * radius},
                                     {p2.x - s * radius, p2.y - t * radius}};
    int pick = 3;
    for (int i = 0; i < 4; ++i) {
      const double d1 = std::hypot(candidates[i][0] - p1.x, candidates[i][1] - p1.y);
      const double d3 = std::hypot(candidates[i][0] - p3.x, candidates[i][1] - p3.y);
      if (std::fabs(d1 - radius) <= 3 && std::fabs(d3 - radius) <= 3) {
        pick = i;
        break;
      }
    }
    cx = candidates[pick][0];
    cy = candidates[pick][1];
    circle = drawable(cx) && drawable(cy) && drawable(std::fabs(radius) + cx) &&
             drawable(std::fabs(radius) + cy) && drawable(cx - std::fabs(radius)) &&
             drawable(cy - std::fabs(radius));
  }
  if (circle) {
    const int32_t icx = roundToInt(cx), icy = roundToInt(cy);
    const int32_t r = static_cast<int32_t>(std::fabs(radius) + 0.5);
    auto angle = [&](gui::Point p) {
      const double dx = p.x - cx;
      return dx != 0 ? std::fabs(std::atan2(p.y - cy, dx)) : 0.0;
    };
    const double a1 = angle(p1), a2 = angle(p2), a3 = angle(p3);
    const bool between = (a1 <= a2 && a2 <= a3) || (a3 <= a2 && a2 <= a1);
    const gui::Rect box{icx - r, icy - r, icx + r, icy + r};
    if (between)
      dc.arc(box, p1, p3);
    else
      dc.arc(box, p3, p1);
  } else {
    dc.moveTo(p1);
    dc.lineTo(p2);
    dc.lineTo(p3);
  }
  scadaArrow::draw(startArrow, p1, p2, dc);
  scadaArrow::draw(endArrow, p3, p2, dc);
  dc.selectBrush(savedBrush);
  strokeEnd(dc);
}

bool ScadaBrick_Arc::getHandlePoints(std::vector<gui::Point>& out) {
  out.push_back({x, y});
  out.push_back({x2(), y2()});
  out.push_back({x3(), y3()});
  return true;
}

bool ScadaBrick_Arc::hitHandle(int32_t px, int32_t py, scadaHitInfo& out) {
  if (canHitTest == 0 && selected == 0) return false;
  if (hitHandlePoints(px, py, true, out)) return true;
  if (!scadaHitSegment(x, y, x2(), y2(), px, py) && !scadaHitSegment(x2(), y2(), x3(), y3(), px, py))
    return false;
  out = {1, 1, 0};
  return true;
}

void ScadaBrick_Arc::dragTo(int32_t px, int32_t py) {
  const int64_t dx = int64_t(px) - dragX, dy = int64_t(py) - dragY;
  const bool handle = hit.kind == 1 && hit.sub == 0;
  if (!handle) {
    if (lockX == 0) shift(x, dx), shift(x2(), dx), shift(x3(), dx), changedX = 1;
    if (lockY == 0) shift(y, dy), shift(y2(), dy), shift(y3(), dy), changedY = 1;
  } else if (hit.handleIndex == 0) {
    if (lockX == 0) shift(x, dx), changedX = 1;
    if (lockY == 0) shift(y, dy), changedY = 1;
  } else if (hit.handleIndex == 1) {
    shift(x2(), dx), shift(y2(), dy);
  } else if (hit.handleIndex == 2) {
    shift(x3(), dx), shift(y3(), dy);
  }
  dragX = px;
  dragY = py;
  fitMiddlePoint();
  // The next step is measured from the point on the bisector.
  if (handle && hit.handleIndex == 1) dragX = x2(), dragY = y2();
}

bool ScadaBrick_Arc::writeOwnDesignCode(std::string& out) {
  writeStrokeLines(out, {});
  return true;
}
