// Moving the caption-less window with the mouse: a bar page begins, steps and drops a drag;
// a 4-pixel outline follows the cursor and the window moves on the drop. The window is
// only moved, never resized.
#include <QCursor>
#include <QPainter>
#include <QRegion>

#include "browser/frame/main_frame.h"

namespace browser {
namespace {

constexpr int kOutlineWidth = 4;

// A parentless window drawn as a frame kOutlineWidth pixels thick around a rectangle; the
// inside is cut away, so the screen shows through it.
class DragOutline final : public QWidget {
public:
  DragOutline()
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  void place(const QRect& rect) {
    const QRect outer = rect.adjusted(-kOutlineWidth, -kOutlineWidth, kOutlineWidth,
                                      kOutlineWidth);
    setGeometry(outer);
    QRegion ring(0, 0, outer.width(), outer.height());
    ring -= QRegion(kOutlineWidth, kOutlineWidth, rect.width(), rect.height());
    setMask(ring);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(Qt::gray, Qt::Dense4Pattern));
  }
};

}  // namespace

bool CMainFrame::beginDrag() {
  if (maximized_ || isMaximized()) return false;
  dragCursor_ = QCursor::pos();
  dragRect_ = frameGeometry();
  if (!outline_) outline_ = new DragOutline;
  moveOutline(dragRect_);
  outline_->show();
  dragging_ = true;
  return true;
}

bool CMainFrame::dragStep() {
  if (!dragging_) return false;
  const QPoint cursor = QCursor::pos();
  dragRect_.translate(cursor - dragCursor_);
  dragCursor_ = cursor;
  moveOutline(dragRect_);
  return true;
}

bool CMainFrame::dropDrag() {
  if (!dragStep()) return false;
  dragging_ = false;
  if (outline_) {
    outline_->hide();
    outline_->deleteLater();
  }
  move(dragRect_.topLeft());
  update();
  return true;
}

void CMainFrame::moveOutline(const QRect& rect) {
  if (outline_) static_cast<DragOutline*>(outline_.data())->place(rect);
}

}  // namespace browser
