// Rows of long lines in a plain-text edit window.
#include "gui/text_rows.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace gui {
namespace {

// A row's place and whether it goes on from the row before, in its paragraph's format.
constexpr int kRowPlaceProperty = QTextFormat::UserProperty + 40;
constexpr int kRowGoesOnProperty = QTextFormat::UserProperty + 41;

bool lowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

void RowFolder::fold(std::u16string_view text, std::u16string& out, std::vector<RowMark>& marks,
                     std::vector<std::size_t>* lineEnds) {
  out.reserve(out.size() + text.size() + text.size() / rowUnits_ + 1);
  std::size_t block = 0;
  for (const char16_t unit : text) {
    if (unit == u'\n') {
      out += u'\n';
      if (lineEnds != nullptr) lineEnds->push_back(block);
      ++block;
      column_ = 0;
      cut_ = false;
      continue;
    }
    if (column_ >= rowUnits_ && !lowSurrogate(unit)) {
      if (!cut_) marks.push_back({block, ++places_, false});
      cut_ = true;
      out += u'\n';
      ++block;
      column_ = 0;
      marks.push_back({block, ++places_, true});
    }
    out += unit;
    ++column_;
  }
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

}  // namespace gui
