// A text fed into a plain-text edit in parts.
#include "gui/text_feed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace gui {
namespace {

// How long one turn may hold the event loop.
constexpr qint64 kTurnMilliseconds = 40;

}  // namespace

TextFeed::TextFeed(RowsTextEdit& edit, QString text, std::function<void(bool)> done)
    : edit_(&edit), text_(std::move(text)), done_(std::move(done)) {
  readOnly_ = edit.isReadOnly();
  edit.document()->setUndoRedoEnabled(false);
  edit.clear();
  edit.setRowMargin(false);
  put(kFeedFirstUnits);
  edit.moveCursor(QTextCursor::Start);
  if (at_ >= text_.size()) {
    finish(true);
    return;
  }
  feeding_ = true;
  edit.setReadOnly(true);
  edit.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  edit.installEventFilter(this);
  QTimer::singleShot(0, this, [this] { turn(); });
}

TextFeed::~TextFeed() {
  if (edit_ != nullptr) edit_->removeEventFilter(this);
}

int TextFeed::percent() const {
  return text_.isEmpty() ? 100 : static_cast<int>(at_ * 100 / text_.size());
}

void TextFeed::put(qsizetype units) {
  if (edit_ == nullptr) return;
  qsizetype end = std::min(text_.size(), at_ + units);
  // A surrogate pair goes in whole.
  if (end < text_.size() && text_.at(end).isLowSurrogate()) ++end;
  std::u16string folded;
  std::vector<RowMark> marks;
  rows_.fold(std::u16string_view(reinterpret_cast<const char16_t*>(text_.utf16()) + at_,
                                 static_cast<std::size_t>(end - at_)),
             folded, marks);
  if (end >= text_.size()) rows_.finish(folded);
  if (!marks.empty()) edit_->setRowMargin(true);
  QTextDocument& document = *edit_->document();
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  const int first = cursor.blockNumber();
  cursor.insertText(QString::fromStdU16String(folded));
  markRows(document, first, marks);
  at_ = end;
}

void TextFeed::turn() {
  if (!feeding_ || edit_ == nullptr) return;
  QElapsedTimer clock;
  clock.start();
  do put(kFeedStepUnits);
  while (at_ < text_.size() && clock.elapsed() < kTurnMilliseconds);
  if (at_ >= text_.size()) {
    finish(true);
    return;
  }
  QTimer::singleShot(0, this, [this] { turn(); });
}

void TextFeed::stop() {
  if (!feeding_) return;
  stopped_ = true;
  finish(false);
}

void TextFeed::finish(bool whole) {
  feeding_ = false;
  text_.clear();
  text_.squeeze();
  if (edit_ != nullptr && !whole) {
    // The start of a line held back until its length was known is shown too.
    std::u16string rest;
    rows_.finish(rest);
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromStdU16String(rest));
  }
  if (edit_ != nullptr) {
    edit_->removeEventFilter(this);
    // A stopped part stays read-only: it is never the text.
    if (whole) edit_->setReadOnly(readOnly_);
    edit_->document()->setUndoRedoEnabled(true);
    edit_->document()->setModified(false);
  }
  if (done_) done_(whole);
}

bool TextFeed::eventFilter(QObject* watched, QEvent* event) {
  if (feeding_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    stop();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace gui
