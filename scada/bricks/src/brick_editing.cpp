// Editing a brick in design mode: the eight handles, the hit tests the page window makes
// with them, the drag cursors, and the drag that moves or resizes the brick under its locks
// and writes the new geometry back into the property object.
#include "gui/cursor.h"
#include "gui/dc.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "scada/bricks/brick.h"

namespace {

const char* const kGeometryKeys[4] = {"x", "y", "width", "height"};

// One elementary drag step: unless its lock is set or the amount is 0, the value changes
// and its flag is raised.
void step(uint8_t lock, int32_t amount, int32_t& value, uint8_t& changed) {
  if (lock != 0 || amount == 0) return;
  value += amount;
  changed = 1;
}

}  // namespace

bool ScadaBrick::getHandlePoints(std::vector<gui::Point>& out) {
  const int32_t l = x, t = y, r = x + width, b = y + height;
  const int32_t mx = l + (r - l) / 2, my = t + (b - t) / 2;
  const gui::Point points[8] = {{l, t}, {mx, t}, {r, t}, {l, my}, {r, my}, {l, b}, {mx, b}, {r, b}};
  out.insert(out.end(), std::begin(points), std::end(points));
  return true;
}

void ScadaBrick::drawHandles(gui::Dc& dc) {
  std::vector<gui::Point> points;
  getHandlePoints(points);
  for (const gui::Point& p : points)
    dc.patBlt({p.x - 4, p.y - 4, p.x + 4, p.y + 4}, gui::PatRop::PatInvert);
}

bool ScadaBrick::hitHandle(int32_t px, int32_t py, scadaHitInfo& out) {
  std::vector<gui::Point> points;
  getHandlePoints(points);
  for (size_t i = 0; i < points.size(); ++i) {
    const gui::Point& p = points[i];
    if (p.x - 6 <= px && px < p.x + 6 && p.y - 6 <= py && py < p.y + 6) {
      out = {1, 0, static_cast<int32_t>(i)};
      return true;
    }
  }
  if (!ptInBrick(px, py)) return false;
  out = {1, 1, 0};
  return true;
}

void ScadaBrick::beginDrag(int32_t px, int32_t py) {
  dragX = px;
  dragY = py;
  hitHandle(px, py, hit);
}

int32_t ScadaBrick::setDragCursor() {
  if (hit.kind == 0) return 0;
  if (hit.sub == 1) return gui::systemCursor(gui::SystemCursor::AppStarting);
  if (hit.sub != 0) return 0;
  switch (hit.handleIndex) {
    case 0:
    case 7: return gui::systemCursor(gui::SystemCursor::SizeNWSE);
    case 1:
    case 6: return gui::systemCursor(gui::SystemCursor::SizeNS);
    case 2:
    case 5: return gui::systemCursor(gui::SystemCursor::SizeNESW);
    case 3:
    case 4: return gui::systemCursor(gui::SystemCursor::SizeWE);
    default: return 0;
  }
}

void ScadaBrick::dragTo(int32_t px, int32_t py) {
  const int32_t dx = px - dragX, dy = py - dragY;
  auto moveLeft = [&](int32_t n) { step(lockX, n, x, changedX); };
  auto moveTop = [&](int32_t n) { step(lockY, n, y, changedY); };
  auto growWidth = [&](int32_t n) { step(lockWidth, n, width, changedWidth); };
  auto growHeight = [&](int32_t n) { step(lockHeight, n, height, changedHeight); };
  if (hit.kind != 1 || hit.sub != 0) {
    moveLeft(dx);
    moveTop(dy);
  } else {
    switch (hit.handleIndex) {
      case 0: moveLeft(dx), moveTop(dy), growWidth(-dx), growHeight(-dy); break;
      case 1: moveTop(dy), growHeight(-dy); break;
      case 2: moveTop(dy), growWidth(dx), growHeight(-dy); break;
      case 3: moveLeft(dx), growWidth(-dx); break;
      case 4: growWidth(dx); break;
      case 5: moveLeft(dx), growWidth(-dx), growHeight(dy); break;
      case 6: growHeight(dy); break;
      case 7: growWidth(dx), growHeight(dy); break;
      default: break;
    }
  }
  dragX = px;
  dragY = py;
  writeGeometryBack();
}

void ScadaBrick::endDrag(int32_t px, int32_t py) {
  dragTo(px, py);
  bool flipped = false;
  if (width < 0) {
    x += width;
    width = -width;
    changedX = changedWidth = 1;
    flipped = true;
  }
  if (height < 0) {
    y += height;
    height = -height;
    changedY = changedHeight = 1;
    flipped = true;
  }
  // Without this the object would keep the flipped box and the next layout restore it.
  if (flipped) writeGeometryBack();
  moveChildWindow();
}

void ScadaBrick::writeGeometryBack() {
  YUB_IEntry* object = assureProperties();
  if (object == nullptr) return;
  const int count = getType() == kBrickLine ? 2 : 4;  // a Line's size is its end point
  // An edge the drag did not move keeps its author's mixed expression ("100%-220"), as the
  // design code writes it; a moved one is written as today's value.
  std::string texts[4];
  for (int which = 0; which < count; ++which) texts[which] = designGeometryText(which);
  for (int which = 0; which < count; ++which) {
    YUB_X key(kGeometryKeys[which]), value(texts[which]);
    objmodel::sendCall(object, "set", nullptr, {&key, &value});
  }
}
