/*
 * Paints a frame-based widget according to a style word. The type field selects a solid rectangle,
 * an outline, an etched line or frame drawn in two palette colours, or text. Icons, bitmaps and
 * metafiles draw nothing beyond the frame. Text is stored in text_ and only turned into shown form
 * by shownText at paint time; it is then aligned by type, word-wrapped for the three aligned
 * types, and cut to a single line when an ellipsis style is set. setText only stores the text and
 * schedules a repaint; all drawing happens in paintEvent.
 */
#include "static_control.h"

#include <QPainter>

#include "gui/window_styles.h"

namespace gui::detail {

using namespace gui::win;

StaticControl::StaticControl(QWidget* parent, uint32_t style) : QFrame(parent), style_(style) {
  setAutoFillBackground(false);
  // Nothing fills the background, so the parent shows through wherever this widget paints nothing.
  setAttribute(Qt::WA_TranslucentBackground);
  // SS_SUNKEN adds a one-pixel sunken panel, and contentsRect in paintEvent then lies inside it.
  if (style & SS_SUNKEN) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
  }
}

void StaticControl::setText(const QString& text) {
  text_ = text;
  update();
}

QString StaticControl::shownText(const QString& text, uint32_t style) {
  if (style & SS_NOPREFIX) return text;
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // "a&&b": the first & skips to the second, which is appended, giving "a&b". "&File" shows
    // "File". A lone & at the very end is dropped.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;  // "&&" keeps one
    else if (text[i] == QLatin1Char('&')) continue;
    shown.append(text[i]);
  }
  return shown;
}

void StaticControl::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  QRect area = contentsRect();
  const uint32_t type = style_ & SS_TYPEMASK;
  const QPalette& colours = palette();
  switch (type) {
    case SS_BLACKRECT: painter.fillRect(area, colours.color(QPalette::WindowText)); return;
    case SS_GRAYRECT: painter.fillRect(area, colours.color(QPalette::Dark)); return;
    case SS_WHITERECT: painter.fillRect(area, colours.color(QPalette::Light)); return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      QColor edge = type == SS_BLACKFRAME  ? colours.color(QPalette::WindowText)
                    : type == SS_GRAYFRAME ? colours.color(QPalette::Dark)
                                           : colours.color(QPalette::Light);
      painter.setPen(edge);
      // The rectangle is shrunk by one because a one-pixel pen would otherwise draw the right and
      // bottom edges one pixel past the area.
      painter.drawRect(area.adjusted(0, 0, -1, -1));
      return;
    }
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
      // The dark stroke goes first and the light stroke one pixel to the right or below. For the
      // frame, the dark rectangle is shrunk by 2 and the light one inset by 1, so the two outlines
      // sit side by side.
      painter.setPen(colours.color(QPalette::Dark));
      if (type == SS_ETCHEDHORZ) painter.drawLine(area.left(), area.top(), area.right(), area.top());
      else if (type == SS_ETCHEDVERT) painter.drawLine(area.left(), area.top(), area.left(), area.bottom());
      else painter.drawRect(area.adjusted(0, 0, -2, -2));
      painter.setPen(colours.color(QPalette::Light));
      if (type == SS_ETCHEDHORZ) painter.drawLine(area.left(), area.top() + 1, area.right(), area.top() + 1);
      else if (type == SS_ETCHEDVERT) painter.drawLine(area.left() + 1, area.top(), area.left() + 1, area.bottom());
      else painter.drawRect(area.adjusted(1, 1, -1, -1));
      return;
    }
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: break;
    default: return;  // icons, bitmaps and metafiles have no text to show
  }
  Qt::Alignment align = Qt::AlignTop | (type == SS_CENTER  ? Qt::AlignHCenter
                                        : type == SS_RIGHT ? Qt::AlignRight
                                                           : Qt::AlignLeft);
  // SS_SIMPLE and SS_LEFTNOWORDWRAP always stay on one left-aligned line.
  const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
  const uint32_t ellipsis = style_ & SS_ELLIPSISMASK;
  QString shown = shownText(text_, style_);
  painter.setPen(colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                               QPalette::WindowText));
  if (ellipsis != 0) {
    // A shortened text stays on its line: the end, the middle of a path, or the last word.
    Qt::TextElideMode mode = ellipsis == SS_PATHELLIPSIS ? Qt::ElideMiddle : Qt::ElideRight;
    shown = painter.fontMetrics().elidedText(shown, mode, area.width());
    painter.drawText(area, align | Qt::TextSingleLine, shown);
    return;
  }
  painter.drawText(area, align | (wraps ? Qt::TextWordWrap : Qt::TextSingleLine), shown);
}

}  // namespace gui::detail
