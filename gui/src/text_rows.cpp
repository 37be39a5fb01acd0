// Rows of long lines in a plain-text edit window.
#include "gui/text_rows.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace gui {
namespace {

// A row's place and whether it goes on from the row before, in its paragraph's format.
constexpr int kRowPlaceProperty = QTextFormat::UserProperty + 40;
constexpr int kRowGoesOnProperty = QTextFormat::UserProperty + 41;

bool lowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

void RowFolder::putRowUnit(char16_t unit, std::u16string& out, std::vector<RowMark>& marks,
                           std::size_t& block) {
  if (column_ >= rowUnits_ && !lowSurrogate(unit)) {
    out += u'\n';
    ++block;
    column_ = 0;
    marks.push_back({block, ++places_, true});
  }
  out += unit;
  ++column_;
}

void RowFolder::fold(std::u16string_view text, std::u16string& out, std::vector<RowMark>& marks,
                     std::vector<std::size_t>* lineEnds) {
  out.reserve(out.size() + held_.size() + text.size() + text.size() / rowUnits_ + 1);
  std::size_t block = 0;
  for (const char16_t unit : text) {
    if (unit == u'\n') {
      out += held_;
      held_.clear();
      out += u'\n';
      if (lineEnds != nullptr) lineEnds->push_back(block);
      ++block;
      column_ = 0;
      cut_ = false;
      continue;
    }
    if (cut_) {
      putRowUnit(unit, out, marks, block);
      continue;
    }
    held_ += unit;
    if (held_.size() <= longLine_) continue;
    // Too long to lay out: the line goes out as rows, from its first (which starts in the
    // paragraph the held units would have gone to).
    cut_ = true;
    column_ = 0;
    marks.push_back({block, ++places_, false});
    for (const char16_t rowUnit : held_) putRowUnit(rowUnit, out, marks, block);
    held_.clear();
  }
  // Nothing is held of a long line: its rows go out as they come.
}

void RowFolder::finish(std::u16string& out) {
  out += held_;
  held_.clear();
  held_.shrink_to_fit();
}

void markRows(QTextDocument& document, int firstBlock, const std::vector<RowMark>& marks) {
  QTextBlock block = document.findBlockByNumber(firstBlock);
  std::size_t at = 0;
  for (const RowMark& mark : marks) {
    for (; at < mark.block && block.isValid(); ++at) block = block.next();
    if (!block.isValid()) return;
    QTextBlockFormat format;
    format.setProperty(kRowPlaceProperty, mark.place);
    // Set either way: a paragraph made from the text inserted took the format of the one it
    // was inserted into.
    format.setProperty(kRowGoesOnProperty, mark.goesOn);
    QTextCursor(block).mergeBlockFormat(format);
  }
}

bool joinsNext(const QTextBlock& block) {
  const QTextBlock next = block.next();
  if (!next.isValid()) return false;
  const QTextBlockFormat there = next.blockFormat();
  return there.boolProperty(kRowGoesOnProperty) &&
         there.intProperty(kRowPlaceProperty) > block.blockFormat().intProperty(kRowPlaceProperty);
}

QString unfoldedText(const QTextDocument& document) {
  QString text;
  text.reserve(document.characterCount());
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    text += block.text();
    if (block.next().isValid() && !joinsNext(block)) text += u'\n';
  }
  return text;
}

QString unfoldedSelection(const QTextCursor& cursor) {
  const QTextDocument* document = cursor.document();
  if (document == nullptr || !cursor.hasSelection()) return {};
  const int start = cursor.selectionStart(), end = cursor.selectionEnd();
  QString text;
  for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() <= end;
       block = block.next()) {
    const int from = std::max(start, block.position()) - block.position();
    const int to = std::min(end, block.position() + block.length() - 1) - block.position();
    if (to > from) text += block.text().mid(from, to - from);
    // The paragraph's end is selected too: its line end, unless its line goes on.
    if (end > block.position() + block.length() - 1 && !joinsNext(block)) text += u'\n';
  }
  return text;
}

}  // namespace gui
