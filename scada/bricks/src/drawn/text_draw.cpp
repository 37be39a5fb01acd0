// Drawing the text brick: one line placed by its measured size, or several lines stacked;
// plain output clipped to the box, or in menu-text mode aligned text with access keys.
#include <vector>

#include "gui/dc.h"
#include "scada/bricks/text_brick.h"

namespace {

// The horizontal place of a line of width cx in r, and its format.
int32_t placeX(int32_t alignX, const gui::Rect& r, int32_t cx, unsigned& format) {
  switch (alignX) {
    case ScadaBrick_Text::kLeft: format = gui::DT_SINGLELINE; return r.left;
    case ScadaBrick_Text::kRight: format = gui::DT_SINGLELINE | gui::DT_RIGHT; return r.right - cx;
    default: format = gui::DT_SINGLELINE | gui::DT_CENTER; return r.left + r.width() / 2 - cx / 2;
  }
}

gui::Rect moved(const gui::Rect& r, int32_t dx, int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

std::vector<std::string> nonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

void ScadaBrick_Text::drawOne(gui::Dc& dc, const std::string& line, gui::Point p,
                              const gui::Rect& box, unsigned format) {
  if (shadow.isVisible()) {
    dc.setTextColor(shadow.color.color);
    if (menuText == 1)
      dc.drawText(line, moved(box, shadow.x, shadow.y), format);
    else
      dc.textOut({p.x + shadow.x, p.y + shadow.y}, line, &box);
  }
  if (noColor != 0) return;
  dc.setTextColor(color);
  if (menuText == 1)
    dc.drawText(line, box, format);
  else
    dc.textOut(p, line, &box);
}

void ScadaBrick_Text::drawContent(gui::Dc& dc) {
  if (text.find('\n') != std::string::npos) {
    drawLines(dc);
    return;
  }
  gui::Rect inner, r;
  contentRect(inner, r);
  const gui::ColorRef savedColor = dc.textColor();
  const gui::BkMode savedMode = dc.setBkMode(gui::TRANSPARENT);
  if (font) font->autoSize(dc, text, r.width(), r.height());
  const gui::FontDesc* desc = font ? font->desc() : nullptr;
  const gui::FontDesc savedFont = desc ? dc.selectFont(*desc) : dc.font();
  const gui::Size size = dc.textExtent(text);
  unsigned format = 0;
  const int32_t px = placeX(alignX, r, size.cx, format);
  int32_t py = r.top;
  if (alignY == kBottom) {
    format |= gui::DT_BOTTOM;
    py = r.bottom - size.cy;
  } else if (alignY != kTop) {
    format |= gui::DT_VCENTER;
    py = r.top + r.height() / 2 - size.cy / 2;
  }
  drawOne(dc, text, {px, py}, r, format);
  dc.setTextColor(savedColor);
  dc.setBkMode(savedMode);
  dc.selectFont(savedFont);
}

void ScadaBrick_Text::drawLines(gui::Dc& dc) {
  gui::Rect inner, r;
  contentRect(inner, r);
  const gui::ColorRef savedColor = dc.textColor();
  const gui::BkMode savedMode = dc.setBkMode(gui::TRANSPARENT);
  const std::vector<std::string> lines = nonEmptyLines(text);
  const bool sizes = font && font->autoSizeRecord() != nullptr;
  // Selects the font while it has a description and gives back the one it replaced.
  auto select = [&]() -> gui::FontDesc {
    const gui::FontDesc* desc = font ? font->desc() : nullptr;
    return desc ? dc.selectFont(*desc) : dc.font();
  };

  std::vector<int32_t> heights;
  int64_t total = 0;
  if (!lines.empty()) {
    if (sizes) {
      const int32_t share = r.height() / static_cast<int32_t>(lines.size());
      for (const std::string& line : lines) {
        font->autoSize(dc, line, r.width(), share);
        const gui::FontDesc before = select();
        heights.push_back(dc.textExtent(line).cy);
        dc.selectFont(before);
      }
    } else {
      const gui::FontDesc before = select();
      for (const std::string& line : lines) heights.push_back(dc.textExtent(line).cy);
      dc.selectFont(before);
    }
  }
  for (int32_t h : heights) total += h;

  int64_t top = r.top;
  if (alignY == kCenterY)
    top = r.top + (r.height() - total) / 2;
  else if (alignY == kBottom)
    top = r.bottom - total;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (sizes) font->autoSize(dc, line, r.width(), heights[i]);
    const gui::FontDesc before = select();
    const gui::Size size = dc.textExtent(line);
    unsigned format = 0;
    const int32_t px = placeX(alignX, r, size.cx, format);
    if (alignY == kBottom)
      format |= gui::DT_BOTTOM;
    else if (alignY != kTop)
      format |= gui::DT_VCENTER;
    const int32_t lineTop = static_cast<int32_t>(top);
    const gui::Rect box{px, lineTop, r.right, static_cast<int32_t>(top + heights[i])};
    drawOne(dc, line, {px, lineTop}, box, format);
    dc.selectFont(before);
    top += heights[i];
  }
  dc.setTextColor(savedColor);
  dc.setBkMode(savedMode);
}
