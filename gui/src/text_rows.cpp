// Rows of long lines in a plain-text edit window.
#include "gui/text_rows.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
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

// The edit's Copy and Cut with each line whole: keys on the edit, the context menu (asked
// for on the edit by the menu key, on its viewport by the mouse) built as the edit builds it
// with those two items taken over.
class WholeLinesCopy final : public QObject {
public:
  explicit WholeLinesCopy(QPlainTextEdit& edit) : QObject(&edit), edit_(&edit) {
    edit.installEventFilter(this);
    edit.viewport()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Copy)) return copy(false);
      if (key->matches(QKeySequence::Cut)) return copy(true);
    } else if (event->type() == QEvent::ContextMenu) {
      menu(static_cast<QContextMenuEvent*>(event));
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  // True: done here (a selection to copy; nothing to do otherwise either).
  bool copy(bool cut) {
    QTextCursor cursor = edit_->textCursor();
    if (!cursor.hasSelection()) return true;
    QGuiApplication::clipboard()->setText(unfoldedSelection(cursor));
    if (cut && !edit_->isReadOnly()) {
      cursor.removeSelectedText();
      edit_->setTextCursor(cursor);
    }
    return true;
  }

  void menu(QContextMenuEvent* event) {
    QPointer<QMenu> menu = edit_->createStandardContextMenu(edit_->viewport()->mapFromGlobal(event->globalPos()));
    if (menu == nullptr) return;
    for (QAction* action : menu->actions()) {
      const bool cut = action->objectName() == QLatin1String("edit-cut");
      if (!cut && action->objectName() != QLatin1String("edit-copy")) continue;
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      QObject::connect(action, &QAction::triggered, this, [this, cut] { copy(cut); });
    }
    menu->exec(event->globalPos());
    delete menu;
  }

  QPlainTextEdit* edit_;
};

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

void copyLinesWhole(QPlainTextEdit& edit) { new WholeLinesCopy(edit); }

}  // namespace gui
