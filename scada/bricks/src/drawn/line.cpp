// The line brick: a straight line, free or held horizontal or vertical, with arrow heads;
// its end point is a handle of its own and is kept as a percentage of the parent.
#include <strings.h>

#include "gui/dc.h"
#include "scada/bricks/drawn.h"
#include "scada/bricks/records/ldl_lines.h"

namespace {

// Indexed by the type codes 0 to 2 that lineTypeOf returns; lineTypeName reads them back.
const char* const kLineTypeNames[3] = {"free", "horz", "vert"};

// A word (any case) or a number 0 to 2; anything else is a free line.
int32_t lineTypeOf(const YUB_X& value) {
  // For example, "HORZ" gives 1. A null text, an unknown word, a number such as 3 or -1, or a
  // value that does not read as an integer all give a free line.
  if (value.isString()) {
    const char* text = value.getCStr();
    for (int32_t i = 0; i < 3; ++i)
      if (text != nullptr && ::strcasecmp(text, kLineTypeNames[i]) == 0) return i;
    return ScadaBrick_Line::kFree;
  }
  int32_t n = 0;
  if (!value.getInt(n) || n < 0 || n > 2) return ScadaBrick_Line::kFree;
  return n;
}

// The inverse of lineTypeOf; any type outside 0 to 2 is written as "free".
const char* lineTypeName(int32_t type) { return type >= 0 && type <= 2 ? kLineTypeNames[type] : "free"; }

}  // namespace

uint8_t ScadaBrick_Line::entry(YUB_CallRecord* record) noexcept {
  return ScadaStrokeBrick::entry(record);
}

// The base result is ignored and this always returns true; with no "lineType" the line is free.
bool ScadaBrick_Line::initFromObject(scada::PageWindow* page, const YUB_X& object) {
  ScadaStrokeBrick::initFromObject(page, object);
  YUB_X value;
  lineType = getProp(value, "lineType") ? lineTypeOf(value) : kFree;
  return true;
}

// After the end point is placed, a held line snaps to its start and overrides the stored
// coordinate. For example, a horizontal line with y = 10 and a stored y2 of 50 ends up with y2 =
// 10.
bool ScadaBrick_Line::layout() {
  if (!ScadaBrick::layout()) return false;
  gui::Rect inner, c;
  parent->contentRect(inner, c);
  YUB_X value;
  if (!layoutCoord("x2", false, c, x2())) {
    x2() = x;
    if (getProp(value, "width")) shift(x2(), evalLayoutValue(value, c.width()));
  }
  if (!layoutCoord("y2", true, c, y2())) {
    y2() = y;
    if (getProp(value, "height")) shift(y2(), evalLayoutValue(value, c.height()));
  }
  if (lineType == kVert) x2() = x;
  if (lineType == kHorz) y2() = y;
  return true;
}

// Each arrow points from its own end toward the other end.
void ScadaBrick_Line::drawContent(gui::Dc& dc) {
  strokeBegin(dc);
  dc.moveTo({x, y});
  dc.lineTo({x2(), y2()});
  scadaArrow::draw(startArrow, {x, y}, {x2(), y2()}, dc);
  scadaArrow::draw(endArrow, {x2(), y2()}, {x, y}, dc);
  strokeEnd(dc);
}

bool ScadaBrick_Line::getHandlePoints(std::vector<gui::Point>& out) {
  out.push_back({x, y});
  out.push_back({x2(), y2()});
  return true;
}

// Handles are tried first to last, so on a zero-length line the start handle wins.
bool ScadaBrick_Line::hitHandle(int32_t px, int32_t py, scadaHitInfo& out) {
  if (hitHandlePoints(px, py, false, out)) return true;
  if (!scadaHitSegment(x, y, x2(), y2(), px, py)) return false;
  out = {1, 1, 0};
  return true;
}

// Dragging the start handle keeps the held axis by copying the start into the end. Dragging the
// end handle ignores both locks and sets no changed flag, and on a held line it pulls the start's
// held coordinate along.
void ScadaBrick_Line::dragTo(int32_t px, int32_t py) {
  const int64_t dx = int64_t(px) - dragX, dy = int64_t(py) - dragY;
  if (hit.kind != 1 || hit.sub != 0) {
    if (lockX == 0) shift(x, dx), shift(x2(), dx), changedX = 1;
    if (lockY == 0) shift(y, dy), shift(y2(), dy), changedY = 1;
  } else if (hit.handleIndex == 0) {
    if (lockX == 0) {
      shift(x, dx), changedX = 1;
      if (lineType == kVert) x2() = x;
    }
    if (lockY == 0) {
      shift(y, dy), changedY = 1;
      if (lineType == kHorz) y2() = y;
    }
  } else if (hit.handleIndex == 1) {
    shift(x2(), dx), shift(y2(), dy);
    if (lineType == kVert) x = x2();
    if (lineType == kHorz) y = y2();
  }
  dragX = px;
  dragY = py;
}

// The line type is answered as its word; every other name goes to the stroke kinds.
bool ScadaBrick_Line::getPropText(const char* propName, std::string& out) {
  if (propName != nullptr && ::strcasecmp(propName, "lineType") == 0) {
    out = lineTypeName(lineType);
    return true;
  }
  return ScadaStrokeBrick::getPropText(propName, out);
}

// The lineType line goes between the pen line and the point lines.
bool ScadaBrick_Line::writeOwnDesignCode(std::string& out) {
  writeStrokeLines(out, scadaLDL::line("lineType", lineTypeName(lineType)));
  return true;
}
