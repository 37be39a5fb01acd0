// The box kinds: the rectangle outline and the table grid, both drawn with one-pixel solid
// pens and the null brush over the content rectangle.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "gui/dc.h"
#include "objmodel/stubs.h"
#include "scada/bricks/drawn.h"
#include "scada/bricks/visible_area.h"
#include "scada/bricks/records/ldl_lines.h"

namespace {

// The colour of the key through "Util::toRGB"; unchanged when the key is absent.
bool readColor(ScadaBrick& b, const char* key, uint32_t& out) {
  YUB_X value;
  if (!b.getProp(value, key)) return false;
  objmodel::sendUtil_toRGB(&value, out);
  return true;
}

void readInt(ScadaBrick& b, const char* key, int32_t& out) {
  YUB_X value;
  if (b.getProp(value, key)) value.getInt(out);
}

// Draws with a solid 1-px pen of the colour and the null brush, restoring both.
template <class Draw>
void withPen(gui::Dc& dc, uint32_t color, Draw draw) {
  const gui::Pen pen = dc.selectPen({gui::PS_SOLID, 1, color});
  const gui::Brush brush = dc.selectBrush(gui::Brush::null());
  draw();
  dc.selectBrush(brush);
  dc.selectPen(pen);
}

void segment(gui::Dc& dc, gui::Point from, gui::Point to) {
  dc.moveTo(from);
  dc.lineTo(to);
}

}  // namespace

// ---- Rect -------------------------------------------------------------------------------------

bool ScadaBrick_Rect::initFromObject(scada::PageWindow* page, const YUB_X& object) {
  ScadaBrick::initFromObject(page, object);
  readColor(*this, "color", color);
  return true;
}

void ScadaBrick_Rect::drawContent(gui::Dc& dc) {
  gui::Rect inner, c;
  contentRect(inner, c);
  withPen(dc, color, [&] { dc.rectangle(c); });
}

bool ScadaBrick_Rect::writeOwnDesignCode(std::string& out) {
  out += scadaLDL::line("color", scadaLDL::colorText(color));
  return true;
}

// ---- Table ------------------------------------------------------------------------------------

bool ScadaBrick_Table::initFromObject(scada::PageWindow* page, const YUB_X& object) {
  ScadaBrick::initFromObject(page, object);
  readInt(*this, "rowSize", rowSize);
  readInt(*this, "colSize", colSize);
  readInt(*this, "rowHeight", rowHeight);
  readInt(*this, "colWidth", colWidth);
  if (readColor(*this, "color", color)) colorBorder = colorHLines = colorVLines = color;
  readColor(*this, "colorBorder", colorBorder);
  readColor(*this, "colorHLines", colorHLines);
  readColor(*this, "colorVLines", colorVLines);
  return true;
}

void ScadaBrick_Table::drawContent(gui::Dc& dc) {
  gui::Rect inner, c;
  contentRect(inner, c);
  const int64_t l = c.left, t = c.top, r = c.right, b = c.bottom;
  // Grid positions are computed wide and drawn only while they stay in the int range.
  auto fits = [](int64_t v) { return v >= INT32_MIN + 1 && v <= INT32_MAX - 1; };
  if (!fits(l) || !fits(t) || !fits(r + 1) || !fits(b + 1)) return;
  // Only the lines the paint can show are drawn, each only across what it can show (one
  // pixel more on either side: a segment leaves its end pixel out): a grid of two billion
  // rows, or of rows 0 pixels high that all lie on one line, paints as fast as a small one.
  const std::optional<gui::Rect> area = scada::visibleArea(dc);
  const scada::Span xs = area ? scada::Span{int64_t(area->left) - 1, int64_t(area->right) + 1}
                              : scada::Span{INT32_MIN + 1, INT32_MAX};
  const scada::Span ys = area ? scada::Span{int64_t(area->top) - 1, int64_t(area->bottom) + 1}
                              : scada::Span{INT32_MIN + 1, INT32_MAX};
  // The lines at base + k * step for k = 1 .. count - 1 that land in `across`, each drawn
  // from `from` to `to` along the other axis (clamped to `along`).
  auto lines = [&](int32_t count, int32_t step, int64_t base, int64_t from, int64_t to,
                   scada::Span across, scada::Span along, bool horizontal) {
    if (count < 2 || to < along.from || from >= along.to) return;
    int64_t kFrom = 0, kTo = 0;
    scada::indexesInSpan(base, step, 1, int64_t(count) - 1, across, kFrom, kTo);
    if (step == 0) kTo = std::min(kTo, kFrom);  // every line on the same place: one is enough
    const auto a = int32_t(std::max(from, along.from));
    const auto z = int32_t(std::min(to, along.to));
    for (int64_t k = kFrom; k <= kTo; ++k) {
      const auto at = int32_t(base + k * step);
      if (horizontal)
        segment(dc, {a, at}, {z, at});
      else
        segment(dc, {at, a}, {at, z});
    }
  };
  auto hLines = [&](int32_t shift) {
    lines(rowSize, rowHeight, t + shift, l + shift, r + shift, ys, xs, true);
  };
  auto vLines = [&](int32_t shift) {
    lines(colSize, colWidth, l + shift, t + shift, b + shift, xs, ys, false);
  };
  withPen(dc, gridShadowColor, [&] {
    dc.rectangle({c.left + 1, c.top + 1, c.right + 1, c.bottom + 1});
    hLines(1);
    vLines(1);
  });
  withPen(dc, colorBorder, [&] { dc.rectangle(c); });
  withPen(dc, colorHLines, [&] { hLines(0); });
  withPen(dc, colorVLines, [&] { vLines(0); });
}

bool ScadaBrick_Table::writeOwnDesignCode(std::string& out) {
  out += scadaLDL::intLine("rowSize", rowSize);
  out += scadaLDL::intLine("colSize", colSize);
  out += scadaLDL::intLine("rowHeight", rowHeight);
  out += scadaLDL::intLine("colWidth", colWidth);
  out += scadaLDL::line("color", scadaLDL::colorText(color));
  out += scadaLDL::line("colorBorder", scadaLDL::colorText(colorBorder));
  out += scadaLDL::line("colorHLines", scadaLDL::colorText(colorHLines));
  out += scadaLDL::line("colorVLines", scadaLDL::colorText(colorVLines));
  return true;
}
