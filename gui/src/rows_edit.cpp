// A plain-text edit holding long lines as rows.
#include "gui/rows_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "gui/text_rows.h"

namespace gui {

// The margin beside the edit's text, painted by the edit.
class RowMargin final : public QWidget {
public:
  explicit RowMargin(RowsTextEdit& edit) : QWidget(&edit), edit_(edit) {}

protected:
  void paintEvent(QPaintEvent* event) override { edit_.paintMargin(event); }

private:
  RowsTextEdit& edit_;
};

RowsTextEdit::RowsTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool RowsTextEdit::goesOnFromBefore(const QTextBlock& block) {
  const QTextBlock before = block.previous();
  return before.isValid() && joinsNext(before);
}

int RowsTextEdit::rowMarginWidth() const {
  // Room for a small hook arrow: about a letter's width.
  return fontMetrics().horizontalAdvance(QLatin1Char('M')) + 6;
}

void RowsTextEdit::setRowMargin(bool shown) {
  if (shown == rowMargin()) return;
  if (shown && margin_ == nullptr) {
    margin_ = new RowMargin(*this);
    // The margin follows the text as it scrolls and changes.
    QObject::connect(this, &QPlainTextEdit::updateRequest, margin_, [this](const QRect& rect, int dy) {
      if (dy != 0) margin_->scroll(0, dy);
      else margin_->update(0, rect.y(), margin_->width(), rect.height());
    });
  }
  marginShown_ = shown;
  setViewportMargins(shown ? rowMarginWidth() : 0, 0, 0, 0);
  margin_->setVisible(shown);
  placeMargin();
}

void RowsTextEdit::placeMargin() {
  if (margin_ == nullptr) return;
  const QRect area = contentsRect();
  margin_->setGeometry(area.left(), area.top(), rowMarginWidth(), area.height());
}

void RowsTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  placeMargin();
}

void RowsTextEdit::paintMargin(QPaintEvent* event) {
  QPainter painter(margin_);
  const QRect area = event->rect();
  painter.fillRect(area, palette().color(QPalette::AlternateBase));
  painter.setPen(QPen(palette().color(QPalette::Mid), 1.5));
  painter.setRenderHint(QPainter::Antialiasing);
  const int width = margin_->width();
  QTextBlock block = firstVisibleBlock();
  qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
  while (block.isValid() && top <= area.bottom()) {
    const qreal height = blockBoundingRect(block).height();
    if (block.isVisible() && top + height >= area.top() && goesOnFromBefore(block)) {
      // A hook from the row above into this one's first line: the line goes on here.
      const qreal line = std::min<qreal>(height, fontMetrics().lineSpacing());
      const qreal left = 3, right = width - 3, middle = top + line / 2;
      const qreal head = std::max<qreal>(2, (right - left) / 3);
      painter.drawLine(QPointF(left, top + 1), QPointF(left, middle));
      painter.drawLine(QPointF(left, middle), QPointF(right, middle));
      painter.drawLine(QPointF(right, middle), QPointF(right - head, middle - head));
      painter.drawLine(QPointF(right, middle), QPointF(right - head, middle + head));
    }
    top += height;
    block = block.next();
  }
}

QMimeData* RowsTextEdit::createMimeDataFromSelection() const {
  // Plain text only, as the edit's own: the rows of a line joined, line ends where the text
  // has them.
  auto* data = new QMimeData;
  data->setText(unfoldedSelection(textCursor()));
  return data;
}

bool RowsTextEdit::removeAcrossRows(QKeyEvent* event) {
  if (isReadOnly()) return false;
  // The keys as the edit itself reads them.
  const bool back = event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
  const bool forward = event->matches(QKeySequence::Delete);
  if (!back && !forward) return false;
  const QTextCursor caret = textCursor();
  if (caret.hasSelection()) return false;
  const QTextBlock here = caret.block();
  QTextCursor letter(document());
  if (back) {
    if (!caret.atBlockStart() || !goesOnFromBefore(here)) return false;
    // The letter before is the last one of the nearest row before that holds any (a row
    // emptied by edits holds none).
    QTextBlock row = here.previous();
    while (row.length() <= 1 && goesOnFromBefore(row)) row = row.previous();
    if (row.length() <= 1) return false;
    letter.setPosition(row.position() + row.length() - 1);
    letter.deletePreviousChar();
  } else {
    if (!caret.atBlockEnd() || !joinsNext(here)) return false;
    QTextBlock row = here.next();
    while (row.length() <= 1 && joinsNext(row)) row = row.next();
    if (row.length() <= 1) return false;
    letter.setPosition(row.position());
    letter.deleteChar();
  }
  ensureCursorVisible();
  return true;
}

void RowsTextEdit::keyPressEvent(QKeyEvent* event) {
  if (removeAcrossRows(event)) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

}  // namespace gui
