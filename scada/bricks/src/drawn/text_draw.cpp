// Drawing the text brick: one line placed by its measured size, or several lines stacked;
// plain output clipped to the box, or in menu-text mode aligned text with access keys.
//
// A text may be megabytes long. Only what the paint can show is laid out: lines above or
// below what the paint reaches are counted, not measured or drawn, and of a line far wider
// than the box only the part around the place its alignment shows is measured and drawn
// (its other characters lie outside the box, where nothing of them is drawn).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "gui/dc.h"
#include "platform/gbk.h"
#include "scada/bricks/text_brick.h"
#include "scada/bricks/visible_area.h"

namespace {

// Bytes of one line laid out at least, and per pixel of the width it can show in: a
// character is at least one pixel wide and at most two bytes long, so a line of more bytes
// than this reaches beyond both sides of the box when it is centred.
constexpr size_t kLineBytes = 4096;
constexpr size_t kBytesPerPixel = 4;
// Lines measured one by one (a font that sizes itself to each line); past that many, every
// line is as high as the first.
constexpr size_t kMeasuredLines = 4096;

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

// The part of the line that can show in `width` pixels under the alignment: all of it
// when it is short enough; else its start (left), its end (right) or its middle (centred).
std::string_view shownPart(std::string_view line, int32_t alignX, int64_t width) {
  const size_t budget = std::max<size_t>(kLineBytes, kBytesPerPixel * size_t(std::max<int64_t>(width, 0)));
  if (line.size() <= budget) return line;
  size_t from = 0;
  if (alignX == ScadaBrick_Text::kRight)
    from = platform::gbk::cutBefore(line, line.size() - budget);
  else if (alignX != ScadaBrick_Text::kLeft)
    from = platform::gbk::cutBefore(line, (line.size() - budget) / 2);
  const size_t to = std::min(line.size(), platform::gbk::cutBefore(line, from + budget));
  return line.substr(from, to - from);
}

// The non-empty lines of a text (two line feeds in a row make one line break), walked
// without copying.
class Lines {
public:
  explicit Lines(std::string_view text) : text_(text) {}
  // The next non-empty line; false at the end.
  bool next(std::string_view& line) {
    while (at_ <= text_.size()) {
      size_t end = text_.find('\n', at_);
      if (end == std::string_view::npos) end = text_.size();
      const size_t start = at_;
      at_ = end + 1;
      if (end > start) {
        line = text_.substr(start, end - start);
        return true;
      }
    }
    return false;
  }
  static size_t count(std::string_view text) {
    Lines lines(text);
    size_t n = 0;
    std::string_view line;
    while (lines.next(line)) ++n;
    return n;
  }

private:
  std::string_view text_;
  size_t at_ = 0;
};

// How wide (x) and high (y) the paint reaches into the box r, as wide spans; the whole
// plane when nothing bounds the paint.
scada::Span spanX(const std::optional<gui::Rect>& area) {
  return area ? scada::Span{area->left, area->right} : scada::Span{INT32_MIN, INT32_MAX};
}
scada::Span spanY(const std::optional<gui::Rect>& area) {
  return area ? scada::Span{area->top, area->bottom} : scada::Span{INT32_MIN, INT32_MAX};
}

// The width of r that the paint can show.
int64_t shownWidth(const gui::Rect& r, scada::Span xs) {
  return std::max<int64_t>(0, std::min<int64_t>(r.right, xs.to) - std::max<int64_t>(r.left, xs.from));
}

}  // namespace

void ScadaBrick_Text::drawOne(gui::Dc& dc, std::string_view line, gui::Point p,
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
  const std::optional<gui::Rect> area = scada::visibleArea(dc);
  const std::string_view shown =
      shownPart(text, alignX, shownWidth(r, spanX(area)) + std::abs(int64_t(shadow.x)));
  const gui::ColorRef savedColor = dc.textColor();
  const gui::BkMode savedMode = dc.setBkMode(gui::TRANSPARENT);
  if (font) font->autoSize(dc, text, r.width(), r.height());
  const gui::FontDesc* desc = font ? font->desc() : nullptr;
  const gui::FontDesc savedFont = desc ? dc.selectFont(*desc) : dc.font();
  const gui::Size size = dc.textExtent(shown);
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
  drawOne(dc, shown, {px, py}, r, format);
  dc.setTextColor(savedColor);
  dc.setBkMode(savedMode);
  dc.selectFont(savedFont);
}

void ScadaBrick_Text::drawLines(gui::Dc& dc) {
  gui::Rect inner, r;
  contentRect(inner, r);
  const gui::ColorRef savedColor = dc.textColor();
  const gui::BkMode savedMode = dc.setBkMode(gui::TRANSPARENT);
  const size_t count = Lines::count(text);
  const bool sizes = font && font->autoSizeRecord() != nullptr;
  // Selects the font while it has a description and gives back the one it replaced.
  auto select = [&]() -> gui::FontDesc {
    const gui::FontDesc* desc = font ? font->desc() : nullptr;
    return desc ? dc.selectFont(*desc) : dc.font();
  };
  auto measure = [&](std::string_view line, int32_t share) {
    if (sizes) font->autoSize(dc, line, r.width(), share);
    const gui::FontDesc before = select();
    const int32_t height = dc.textExtent(shownPart(line, kLeft, 0)).cy;
    dc.selectFont(before);
    return height;
  };

  // Line heights: each line's own while there are few, else every line as the first (a
  // line's height is its font's cell height, the same for every line of an unsized font).
  std::vector<int32_t> heights;
  int32_t uniform = 0;
  if (count > 0) {
    const int32_t share = r.height() / static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
    Lines lines(text);
    std::string_view line;
    if (sizes && count <= kMeasuredLines) {
      while (lines.next(line)) heights.push_back(measure(line, share));
    } else if (lines.next(line)) {
      uniform = measure(line, share);
    }
  }
  auto heightOf = [&](size_t i) { return heights.empty() ? uniform : heights[i]; };
  const int64_t total =
      heights.empty() ? int64_t(uniform) * int64_t(count)
                      : [&] { int64_t sum = 0; for (int32_t h : heights) sum += h; return sum; }();

  int64_t top = r.top;
  if (alignY == kCenterY)
    top = r.top + (r.height() - total) / 2;
  else if (alignY == kBottom)
    top = r.bottom - total;

  // The lines the paint reaches (their boxes, or their shadows moved by the offset).
  const std::optional<gui::Rect> area = scada::visibleArea(dc);
  scada::Span ys = spanY(area);
  ys.from -= std::abs(int64_t(shadow.y));
  ys.to += std::abs(int64_t(shadow.y));
  const int64_t width = shownWidth(r, spanX(area)) + std::abs(int64_t(shadow.x));
  size_t first = 0;
  size_t last = count;  // one past
  if (heights.empty() && uniform > 0 && count > 0) {
    int64_t kFrom = 0, kTo = 0;
    scada::indexesInSpan(top, uniform, 0, int64_t(count) - 1,
                         scada::Span{ys.from - uniform + 1, ys.to}, kFrom, kTo);
    first = size_t(std::max<int64_t>(kFrom, 0));
    last = kTo < kFrom ? first : size_t(kTo) + 1;
    top += int64_t(first) * uniform;
  }

  Lines lines(text);
  std::string_view line;
  for (size_t i = 0; i < last && lines.next(line); ++i) {
    if (i < first) continue;
    const int32_t height = heightOf(i);
    const bool reached = top < ys.to && top + height > ys.from;
    if (reached && top >= INT32_MIN && top + height <= INT32_MAX) {
      if (sizes) font->autoSize(dc, line, r.width(), height);
      const gui::FontDesc before = select();
      const std::string_view shown = shownPart(line, alignX, width);
      const gui::Size size = dc.textExtent(shown);
      unsigned format = 0;
      const int32_t px = placeX(alignX, r, size.cx, format);
      if (alignY == kBottom)
        format |= gui::DT_BOTTOM;
      else if (alignY != kTop)
        format |= gui::DT_VCENTER;
      const int32_t lineTop = static_cast<int32_t>(top);
      const gui::Rect box{px, lineTop, r.right, static_cast<int32_t>(top + height)};
      drawOne(dc, shown, {px, lineTop}, box, format);
      dc.selectFont(before);
    }
    top += height;
  }
  dc.setTextColor(savedColor);
  dc.setBkMode(savedMode);
}
