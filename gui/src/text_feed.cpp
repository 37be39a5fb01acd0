// A text fed into a plain-text edit in parts.
#include "gui/text_feed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

namespace gui {
namespace {

// How long one turn may hold the event loop.
constexpr qint64 kTurnMilliseconds = 40;

}  // namespace

void HeldText::next(std::size_t units, FeedPart& part) {
  // At least one unit is taken, even when units is 0. Example: at_ 0, units 3, a five-unit text
  // with a low surrogate at index 3 gives end 4.
  qsizetype end = std::min(text_.size(), at_ + static_cast<qsizetype>(std::max<std::size_t>(units, 1)));
  // A surrogate pair goes in whole.
  if (end < text_.size() && text_.at(end).isLowSurrogate()) ++end;
  part.text.append(reinterpret_cast<const char16_t*>(text_.utf16()) + at_,
                   static_cast<std::size_t>(end - at_));
  at_ = end;
  // Once everything has been handed out, the held text is released, and percent() then reports
  // 100.
  if (atEnd()) {
    text_.clear();
    text_.squeeze();
    at_ = 0;
  }
}

int HeldText::percent() const {
  // 250 units given out of 1000 gives 25.
  return text_.isEmpty() ? 100 : static_cast<int>(at_ * 100 / text_.size());
}

TextFeed::TextFeed(RowsTextEdit& edit, QString text, std::function<void(bool)> done)
    : TextFeed(edit, std::make_unique<HeldText>(std::move(text)), std::move(done)) {}

TextFeed::TextFeed(RowsTextEdit& edit, std::unique_ptr<FeedSource> source,
                   std::function<void(bool)> done)
    : edit_(&edit), source_(std::move(source)), done_(std::move(done)) {
  // The edit's read-only state is saved so that finish can restore it after a whole feed.
  readOnly_ = edit.isReadOnly();
  // Undo stays off while the parts go in, so the fed text cannot be undone; finish turns undo back
  // on.
  edit.document()->setUndoRedoEnabled(false);
  edit.clear();
  edit.setRowMargin(false);
  put(kFeedFirstUnits);
  edit.moveCursor(QTextCursor::Start);
  // When the first part already held everything, finish runs, and done_ is called, before the
  // constructor returns.
  if (source_->atEnd()) {
    finish(true);
    return;
  }
  feeding_ = true;
  edit.setReadOnly(true);
  // While feeding, the user can only select text, and the event filter catches Escape to stop the
  // feed.
  edit.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  edit.installEventFilter(this);
  QTimer::singleShot(0, this, [this] { turn(); });
}

TextFeed::~TextFeed() {
  if (edit_ != nullptr) edit_->removeEventFilter(this);
}

void TextFeed::put(std::size_t size) {
  if (edit_ == nullptr) return;
  FeedPart part;
  source_->next(size, part);
  std::u16string folded;
  std::vector<RowMark> marks;
  std::vector<std::size_t> lineBlocks;
  // Block numbers for line ends are gathered only when the part carries line formats.
  rows_.fold(part.text, folded, marks, part.lineFormats.empty() ? nullptr : &lineBlocks);
  part.text.clear();
  part.text.shrink_to_fit();
  // The last part also flushes any start of a line the folder was still holding back.
  if (source_->atEnd()) rows_.finish(folded);
  if (!marks.empty()) edit_->setRowMargin(true);
  QTextDocument& document = *edit_->document();
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  // first is the block the text is appended to; both marks and lineBlocks count blocks from there.
  const int first = cursor.blockNumber();
  cursor.insertText(QString::fromStdU16String(folded));
  markRows(document, first, marks);
  // Each line's own format goes to the paragraph that ends it.
  QTextBlock place = document.findBlockByNumber(first);
  std::size_t placeAt = 0;
  for (const auto& [line, format] : part.lineFormats) {
    if (line >= lineBlocks.size()) break;
    // place only moves forward, so line formats are applied in line order. A line past those
    // gathered, or a block past the document's end, stops the loop.
    for (; placeAt < lineBlocks[line] && place.isValid(); ++placeAt) place = place.next();
    if (!place.isValid()) break;
    QTextCursor(place).mergeBlockFormat(format);
  }
}

void TextFeed::turn() {
  if (!feeding_ || edit_ == nullptr) return;
  QElapsedTimer clock;
  clock.start();
  // Each turn feeds at least one part, then keeps going until the source ends or 40 ms have
  // passed.
  do put(kFeedStepUnits);
  while (!source_->atEnd() && clock.elapsed() < kTurnMilliseconds);
  if (source_->atEnd()) {
    finish(true);
    return;
  }
  // The next turn is queued before progress_ runs.
  QTimer::singleShot(0, this, [this] { turn(); });
  if (progress_) progress_();
}

void TextFeed::stop() {
  if (!feeding_) return;
  stopped_ = true;
  finish(false);
}

void TextFeed::finish(bool whole) {
  feeding_ = false;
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
    // Once feeding ends the document counts as unmodified, whether the feed finished or was
    // stopped.
    edit_->document()->setModified(false);
  }
  if (done_) done_(whole);
}

bool TextFeed::eventFilter(QObject* watched, QEvent* event) {
  if (feeding_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    stop();
    // Escape is swallowed while feeding; every other event goes on as usual.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace gui
