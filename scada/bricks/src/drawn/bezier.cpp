// The Bezier brick: a cubic curve from the start point to the end point with two control
// points; the control lines show (dotted green) while it is selected, and the control points
// follow their ends when the ends are dragged.
#include <initializer_list>

#include "gui/dc.h"
#include "scada/bricks/drawn.h"

namespace {

constexpr gui::ColorRef kControlLineColor = 0x00FF00;

}  // namespace

// The Bezier brick has no names of its own, so every call goes through the stroke dispatch and its
// switch-mode methods.
uint8_t ScadaBrick_Bezier::entry(YUB_CallRecord* record) noexcept {
  return ScadaStrokeBrick::entry(record);
}

// Returns false, leaving every point as it was, when the base layout fails. The end point comes
// from "x4"/"y4" when present; otherwise it is the start point shifted by "width"/"height",
// evaluated against the parent's content size.
bool ScadaBrick_Bezier::layout() {
  if (!ScadaBrick::layout()) return false;
  gui::Rect inner, c;
  parent->contentRect(inner, c);
  YUB_X value;
  if (!layoutCoord("x4", false, c, x4())) {
    x4() = x;
    if (getProp(value, "width")) shift(x4(), evalLayoutValue(value, c.width()));
  }
  if (!layoutCoord("y4", true, c, y4())) {
    y4() = y;
    if (getProp(value, "height")) shift(y4(), evalLayoutValue(value, c.height()));
  }
  // The quarter is taken in 64 bits so x4 - x cannot overflow, and it truncates toward zero. For
  // example, x = 0 and x4 = 100 give x2 = 25 and x3 = 75; a span of -10 gives a quarter of -2.
  const int64_t quarter = (int64_t(x4()) - x) / 4;
  if (!layoutCoord("x2", false, c, x2())) x2() = static_cast<int32_t>(x + quarter);
  if (!layoutCoord("y2", true, c, y2())) y2() = y;
  if (!layoutCoord("x3", false, c, x3())) x3() = static_cast<int32_t>(x4() - quarter);
  if (!layoutCoord("y3", true, c, y3())) y3() = y4();
  return true;
}

// strokeBegin and strokeEnd must bracket all drawing, since strokeEnd restores the pen and mode
// that strokeBegin saved. The dotted control-line pen is put back before the arrows are drawn.
void ScadaBrick_Bezier::drawContent(gui::Dc& dc) {
  strokeBegin(dc);
  const gui::Point points[4] = {{x, y}, {x2(), y2()}, {x3(), y3()}, {x4(), y4()}};
  dc.polyBezier(points);
  if (selected == 1) {
    const gui::Pen curvePen = dc.selectPen({gui::PS_DOT, 1, kControlLineColor});
    dc.moveTo(points[0]);
    dc.lineTo(points[1]);
    dc.moveTo(points[2]);
    dc.lineTo(points[3]);
    dc.selectPen(curvePen);
  }
  // Each arrow takes its direction from its end toward that end's control point, not from the
  // curve itself.
  scadaArrow::draw(startArrow, points[0], points[1], dc);
  scadaArrow::draw(endArrow, points[3], points[2], dc);
  strokeEnd(dc);
}

bool ScadaBrick_Bezier::getHandlePoints(std::vector<gui::Point>& out) {
  out.push_back({x, y});
  out.push_back({x2(), y2()});
  out.push_back({x3(), y3()});
  out.push_back({x4(), y4()});
  return true;
}

// Handles are tried last first, so the end point wins where handles overlap. After that only the
// two control legs are tested, not the curve, and no hit or selection flag is checked.
bool ScadaBrick_Bezier::hitHandle(int32_t px, int32_t py, scadaHitInfo& out) {
  if (hitHandlePoints(px, py, true, out)) return true;
  if (!scadaHitSegment(x, y, x2(), y2(), px, py) && !scadaHitSegment(x3(), y3(), x4(), y4(), px, py))
    return false;
  out = {1, 1, 0};
  return true;
}

void ScadaBrick_Bezier::dragTo(int32_t px, int32_t py) {
  const int64_t dx = int64_t(px) - dragX, dy = int64_t(py) - dragY;
  auto moveX = [&](std::initializer_list<int32_t*> xs) {
    if (lockX != 0) return;
    for (int32_t* v : xs) shift(*v, dx);
    changedX = 1;
  };
  auto moveY = [&](std::initializer_list<int32_t*> ys) {
    if (lockY != 0) return;
    for (int32_t* v : ys) shift(*v, dy);
    changedY = 1;
  };
  // A handle hit from hitHandlePoints is kind 1, sub 0. A leg hit ({1, 1, 0}) or any other hit
  // moves all four points, under the locks.
  if (hit.kind != 1 || hit.sub != 0) {
    moveX({&x, &x2(), &x3(), &x4()});
    moveY({&y, &y2(), &y3(), &y4()});
  } else {
    switch (hit.handleIndex) {
      case 0: moveX({&x, &x2()}), moveY({&y, &y2()}); break;
      case 1: shift(x2(), dx), shift(y2(), dy); break;
      case 2: shift(x3(), dx), shift(y3(), dy); break;
      // The end is an extra point: no lock holds it, and its control point follows.
      case 3: shift(x4(), dx), shift(y4(), dy), shift(x3(), dx), shift(y3(), dy); break;
      default: break;
    }
  }
  // The next drag step is measured from this position.
  dragX = px;
  dragY = py;
}

// Writes the pen, the point lines and then both arrows, with nothing in between.
bool ScadaBrick_Bezier::writeOwnDesignCode(std::string& out) {
  writeStrokeLines(out, {});
  return true;
}
