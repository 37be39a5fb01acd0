/*
 * Turns a control's style words into a frame, where WS_EX_CLIENTEDGE (a 2-pixel sunken edge)
 * outranks WS_BORDER (a 1-pixel line). A QFrame gets the edge as its own frame style. Any other
 * widget gets it from an event filter that paints over the widget after the widget has painted
 * itself. A QLineEdit also loses its native frame and gets text margins in its place.
 */
#include "control_frame.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <qdrawutil.h>

#include "gui/window_styles.h"

namespace gui::detail {
namespace {

enum class Edge { None, Line, Sunken };

Edge edgeFor(uint32_t style, uint32_t exStyle) {
  if (exStyle & win::WS_EX_CLIENTEDGE) return Edge::Sunken;
  if (style & win::WS_BORDER) return Edge::Line;
  return Edge::None;
}

int widthOf(Edge edge) { return edge == Edge::Sunken ? 2 : edge == Edge::Line ? 1 : 0; }

// Paints the edge over a widget that has no frame of its own, after the widget painted.
class EdgePainter final : public QObject {
public:
  EdgePainter(QObject* owner, Edge edge) : QObject(owner), edge_(edge) {}

  // busy_ lets the widget's own paint run once through event() without this filter handling it
  // again. Returning true keeps Qt from delivering the same paint a second time after the edge is
  // drawn.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || busy_) return false;
    busy_ = true;
    static_cast<QObject*>(watched)->event(event);  // the widget's own painting first
    busy_ = false;
    auto* widget = static_cast<QWidget*>(watched);
    QPainter painter(widget);
    QRect box = widget->rect();
    if (edge_ == Edge::Sunken) {
      qDrawShadePanel(&painter, box, widget->palette(), true, 2);
    } else {
      painter.setPen(widget->palette().color(QPalette::WindowText));
      // The 1-pixel pen draws one pixel right of and below the rectangle it is given. Shrinking by
      // one keeps the outline inside: for a 100×30 widget it covers x 0–99 and y 0–29.
      painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    return true;
  }

private:
  Edge edge_;
  bool busy_ = false;
};

}  // namespace

void applyFrame(QWidget* widget, uint32_t style, uint32_t exStyle) {
  Edge edge = edgeFor(style, exStyle);
  if (auto* frame = qobject_cast<QFrame*>(widget)) {
    if (edge == Edge::Sunken) frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (edge == Edge::Line) frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    else if (frame->frameShadow() != QFrame::Sunken || frame->frameShape() != QFrame::Panel)
      frame->setFrameStyle(QFrame::NoFrame);  // a static's SS_SUNKEN panel stays
    if (edge != Edge::None) frame->setLineWidth(widthOf(edge));
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    line->setFrame(false);
    // The inset is the edge width plus one pixel: 3 for a sunken edge, 2 for a line, 1 for none.
    int inset = widthOf(edge) + 1;
    line->setTextMargins(inset, inset, inset, inset);
  }
  // The filter is parented to the widget, so it is deleted with it. QFrames returned earlier, so
  // they never get one.
  if (edge != Edge::None) widget->installEventFilter(new EdgePainter(widget, edge));
}

}  // namespace gui::detail
