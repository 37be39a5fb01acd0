// Long lines as rows of an edit window: cut into rows of bounded length whatever pieces they
// come in when they are too long to lay out, shown whole otherwise, read back whole, kept
// whole or broken as the user edits them, leaving the edit whole however they leave it, marked
// where a row goes on; a text fed into a window in parts.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <string>
#include <vector>

#include "gui/rows_edit.h"
#include "gui/text_feed.h"
#include "gui/text_rows.h"

namespace {

// Puts a text into the edit's document in the given pieces, as a loader does: each piece
// folded and inserted at the end, its rows marked. Lines longer than `longLine` units are cut.
void load(QPlainTextEdit& edit, const std::vector<std::u16string>& pieces, std::size_t rowUnits,
          std::size_t longLine = 12) {
  gui::RowFolder folder(rowUnits, longLine);
  QTextDocument& document = *edit.document();
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    std::u16string out;
    std::vector<gui::RowMark> marks;
    folder.fold(pieces[k], out, marks);
    if (k + 1 == pieces.size()) folder.finish(out);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    const int first = cursor.blockNumber();
    cursor.insertText(QString::fromStdU16String(out));
    gui::markRows(document, first, marks);
  }
}

std::vector<int> rowLengths(const QTextDocument& document) {
  std::vector<int> lengths;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    lengths.push_back(block.length() - 1);
  return lengths;
}

std::u16string repeated(std::size_t units) {
  std::u16string text;
  for (std::size_t i = 0; i < units; ++i) text += static_cast<char16_t>(u'a' + i % 26);
  return text;
}

// The edit with the mime data a selection leaves it with in reach: what Copy, Cut, the X11
// selection and a drag each carry.
class Edit final : public gui::RowsTextEdit {
public:
  QString leaving() const {
    std::unique_ptr<QMimeData> data(createMimeDataFromSelection());
    return data->text();
  }
};

}  // namespace

// A line longer than the long-line bound (12 here), in any pieces: rows of at most the row
// bound (10), the text read back exactly; lines up to the long-line bound stay one row each,
// also when longer than a row; a surrogate pair is never cut.
TEST(TextRows, ALongLineInAnyPiecesBecomesBoundedRowsAndReadsBackWhole) {
  const std::u16string line = repeated(25);
  const std::u16string pair = u"\U0001F600";
  const struct {
    const char* name;
    std::vector<std::u16string> pieces;
    std::vector<int> rows;
  } cases[] = {
      {"one piece", {line}, {10, 10, 5}},
      {"pieces cut anywhere", {line.substr(0, 3), line.substr(3, 14), line.substr(17)}, {10, 10, 5}},
      {"a line of exactly one row", {line.substr(0, 10)}, {10}},
      {"a line as long as a line may be and stay whole", {line.substr(0, 12)}, {12}},
      {"... in pieces", {line.substr(0, 5), line.substr(5, 7)}, {12}},
      {"one unit more: rows", {line.substr(0, 13)}, {10, 3}},
      {"... the unit in a piece of its own", {line.substr(0, 12), line.substr(12, 1)}, {10, 3}},
      {"whole lines around a long one", {line.substr(0, 11) + u"\n" + line + u"\n" + line.substr(0, 12)},
       {11, 10, 10, 5, 12}},
      {"short lines", {u"ab\ncd\n"}, {2, 2, 0}},
      {"long and short lines", {line + u"\nxy\n" + line}, {10, 10, 5, 2, 10, 10, 5}},
      {"a line that ends as its piece does", {line.substr(0, 20), u"\nz"}, {10, 10, 1}},
      {"a piece going on from a cut line, then more lines",
       {line.substr(0, 15), line.substr(15) + u"\nab\n" + line + u"\nc"},
       {10, 10, 5, 2, 10, 10, 5, 1}},
      {"a surrogate pair at the bound", {repeated(12) + pair + u"b"}, {10, 5}},
      {"a surrogate pair at the row bound", {repeated(9) + pair + repeated(5)}, {11, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::RowsTextEdit edit;
    load(edit, c.pieces, 10);
    std::u16string whole;
    for (const std::u16string& piece : c.pieces) whole += piece;
    EXPECT_EQ(rowLengths(*edit.document()), c.rows);
    EXPECT_EQ(gui::unfoldedText(*edit.document()).toStdU16String(), whole);
  }
}

// The user's edits: Enter or a pasted line end in a row is a line end of the text; undo gives
// the rows back as they were.
TEST(TextRows, EditsOfRowsChangeTheTextAsTheyChangeWhatIsShown) {
  const std::u16string line = repeated(30);
  gui::RowsTextEdit edit;
  edit.document()->setUndoRedoEnabled(false);
  load(edit, {line}, 10);
  edit.document()->setUndoRedoEnabled(true);
  QTextDocument& document = *edit.document();
  const QString whole = QString::fromStdU16String(line);

  QTextCursor cursor(document.findBlockByNumber(1));
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
  edit.setTextCursor(cursor);
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(gui::unfoldedText(document), whole.left(14) + "\n" + whole.mid(14));
  edit.textCursor().insertText("x\ny");
  EXPECT_EQ(gui::unfoldedText(document), whole.left(14) + "\nx\ny" + whole.mid(14));
  edit.undo();
  edit.undo();
  EXPECT_EQ(gui::unfoldedText(document), whole);

  // Enter at a row's end, then Backspace: the text as it was.
  QTextCursor end(document.findBlockByNumber(0));
  end.movePosition(QTextCursor::EndOfBlock);
  edit.setTextCursor(end);
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(gui::unfoldedText(document), whole.left(10) + "\n" + whole.mid(10));
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(gui::unfoldedText(document), whole);

  // A selection across rows of two lines: nothing but the selected characters goes.
  QTextCursor across(document.findBlockByNumber(0));
  across.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
  across.setPosition(document.findBlockByNumber(2).position() + 3, QTextCursor::KeepAnchor);
  across.removeSelectedText();
  EXPECT_EQ(gui::unfoldedText(document), whole.left(5) + whole.mid(23));

  // From a row of one long line into a row of the next: their rest stays one line.
  gui::RowsTextEdit two;
  load(two, {line + u"\n" + line}, 10);
  QTextCursor span(two.document()->findBlockByNumber(1));
  span.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
  span.setPosition(two.document()->findBlockByNumber(4).position() + 3, QTextCursor::KeepAnchor);
  span.removeSelectedText();
  EXPECT_EQ(gui::unfoldedText(*two.document()), whole.left(15) + whole.mid(13));
}

// BackSpace at a row's start and Delete at a row's end remove the letter across the row break,
// as they do anywhere in a line: the break is no character. Rows emptied by edits are passed
// over; at a line's own start or end the keys join or split lines as usual; undo gives the
// letter back; a read-only edit keeps its text.
TEST(TextRows, BackSpaceAndDeleteAtARowsEdgeRemoveALetter) {
  const std::u16string line = repeated(30);  // rows of 10: a..j, k..t, u..d
  const QString whole = QString::fromStdU16String(line);
  const struct {
    const char* name;
    int row;            // the caret's row
    bool atEnd;         // at its end (else its start)
    Qt::Key key;
    int emptied;        // a row emptied before the key (-1: none)
    QString expected;   // the text after the key
    int rows;           // the paragraphs after it
  } cases[] = {
      {"BackSpace at the second row's start", 1, false, Qt::Key_Backspace, -1,
       whole.left(9) + whole.mid(10), 3},
      {"Delete at the first row's end", 0, true, Qt::Key_Delete, -1, whole.left(10) + whole.mid(11), 3},
      {"BackSpace at the last row's start", 2, false, Qt::Key_Backspace, -1,
       whole.left(19) + whole.mid(20), 3},
      {"Delete at the second row's end", 1, true, Qt::Key_Delete, -1, whole.left(20) + whole.mid(21), 3},
      {"BackSpace over an emptied row", 2, false, Qt::Key_Backspace, 1, whole.left(9) + whole.mid(20), 3},
      {"Delete over an emptied row", 0, true, Qt::Key_Delete, 1, whole.left(10) + whole.mid(21), 3},
      {"BackSpace at the line's start: nothing before it", 0, false, Qt::Key_Backspace, -1, whole, 3},
      {"Delete at the line's end: nothing after it", 2, true, Qt::Key_Delete, -1, whole, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::RowsTextEdit edit;
    edit.document()->setUndoRedoEnabled(false);
    load(edit, {line}, 10);
    QTextDocument& document = *edit.document();
    const QString& expected = c.expected;
    if (c.emptied >= 0) {
      QTextCursor row(document.findBlockByNumber(c.emptied));
      row.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      row.removeSelectedText();
      ASSERT_EQ(document.findBlockByNumber(c.emptied).length(), 1);
    }
    edit.document()->setUndoRedoEnabled(true);
    QTextCursor caret(document.findBlockByNumber(c.row));
    if (c.atEnd) caret.movePosition(QTextCursor::EndOfBlock);
    edit.setTextCursor(caret);
    const QString before = gui::unfoldedText(document);
    QTest::keyClick(&edit, c.key);
    EXPECT_EQ(gui::unfoldedText(document), expected);
    EXPECT_EQ(document.blockCount(), c.rows);
    EXPECT_EQ(edit.textCursor().block().blockNumber(), c.row);
    edit.undo();
    EXPECT_EQ(gui::unfoldedText(document), before);
  }

  // Read-only: the text stays.
  gui::RowsTextEdit shown;
  load(shown, {line}, 10);
  shown.setReadOnly(true);
  QTextCursor caret(shown.document()->findBlockByNumber(1));
  shown.setTextCursor(caret);
  QTest::keyClick(&shown, Qt::Key_Backspace);
  EXPECT_EQ(gui::unfoldedText(*shown.document()), whole);
}

// Whatever takes a selection out of the edit (Copy and Cut by key or by the edit's slots, the
// X11 selection, a drag: all are made from the edit's mime data) takes its lines whole: no
// break between the rows of a line, a line end where the text has one.
TEST(TextRows, ASelectionLeavesTheEditWithItsLinesWhole) {
  const std::u16string line = repeated(25);
  const QString whole = QString::fromStdU16String(line);
  Edit edit;
  load(edit, {line + u"\nxy\n" + line}, 10);
  QTextDocument& document = *edit.document();
  const struct {
    const char* name;
    int from, to;  // positions: paragraph and place in it
    int fromAt, toAt;
    QString expected;
  } cases[] = {
      {"within a row", 1, 1, 2, 5, whole.mid(12, 3)},
      {"across the rows of a line", 0, 2, 3, 4, whole.mid(3, 21)},
      {"a row's end to the next row's start", 0, 1, 10, 0, QString()},
      {"into the next line", 1, 3, 4, 1, whole.mid(14) + "\nx"},
      {"everything", 0, 6, 0, 5, whole + "\nxy\n" + whole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTextCursor cursor(&document);
    cursor.setPosition(document.findBlockByNumber(c.from).position() + c.fromAt);
    cursor.setPosition(document.findBlockByNumber(c.to).position() + c.toAt, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    EXPECT_EQ(edit.leaving(), c.expected);
  }
  edit.selectAll();
  EXPECT_EQ(edit.leaving(), whole + "\nxy\n" + whole);

  QTextCursor cursor(&document);
  cursor.setPosition(3);
  cursor.setPosition(document.findBlockByNumber(3).position() + 1, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  QTest::keySequence(&edit, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), whole.mid(3) + "\nx");
  QGuiApplication::clipboard()->clear();
  edit.copy();  // as a frame's accelerator or the context menu asks
  EXPECT_EQ(QGuiApplication::clipboard()->text(), whole.mid(3) + "\nx");
  QTest::keySequence(&edit, QKeySequence::Cut);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), whole.mid(3) + "\nx");
  EXPECT_EQ(gui::unfoldedText(document), whole.left(3) + "y\n" + whole);
}

// A one-line text fed into an edit: its start at once, in bounded rows, while the rest still
// goes in; then all of it, editable again; Esc stops it with a start of the text kept,
// read-only.
TEST(TextRows, AFeedPutsALongLineInInPartsAndEscStopsIt) {
  const QString text = QString::fromStdU16String(repeated(5 * gui::kFeedFirstUnits));
  gui::RowsTextEdit edit;
  std::vector<bool> told;
  auto feed = std::make_unique<gui::TextFeed>(edit, text, [&](bool whole) { told.push_back(whole); });
  ASSERT_TRUE(feed->feeding());
  EXPECT_TRUE(edit.isReadOnly());
  EXPECT_TRUE(text.startsWith(gui::unfoldedText(*edit.document())));
  EXPECT_LT(edit.document()->characterCount(), text.size() / 2);
  EXPECT_LE(edit.document()->firstBlock().length(), static_cast<int>(gui::kRowUnits) + 1);
  QElapsedTimer clock;
  clock.start();
  while (feed->feeding() && clock.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(told, std::vector<bool>{true});
  EXPECT_EQ(gui::unfoldedText(*edit.document()), text);
  EXPECT_FALSE(edit.isReadOnly());
  EXPECT_FALSE(edit.document()->isModified());
  EXPECT_FALSE(edit.document()->isUndoAvailable());

  told.clear();
  feed = std::make_unique<gui::TextFeed>(edit, text, [&](bool whole) { told.push_back(whole); });
  ASSERT_TRUE(feed->feeding());
  QTest::keyClick(&edit, Qt::Key_Escape);
  EXPECT_FALSE(feed->feeding());
  EXPECT_TRUE(feed->stopped());
  EXPECT_EQ(told, std::vector<bool>{false});
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  const QString held = gui::unfoldedText(*edit.document());
  EXPECT_FALSE(held.isEmpty());
  EXPECT_LT(held.size(), text.size());
  EXPECT_TRUE(text.startsWith(held));
  EXPECT_TRUE(edit.isReadOnly());
}

// Lines up to the long-line bound go in whole, a longer one as rows; the margin shows while
// the edit holds rows, and marks each row that goes on from the row before and no other.
TEST(TextRows, AFeedCutsOnlyLinesTooLongToLayOutAndMarksTheRowsThatGoOn) {
  gui::RowsTextEdit edit;
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  edit.resize(480, 600);
  const QString longest(static_cast<qsizetype>(gui::kLongLineUnits), u'x');
  auto feed = std::make_unique<gui::TextFeed>(edit, "ab\n" + longest + "\ncd");
  ASSERT_FALSE(feed->feeding());
  EXPECT_EQ(edit.document()->blockCount(), 3);
  EXPECT_FALSE(edit.rowMargin());

  const QString text = "ab\n" + longest + "y\ncd";
  feed = std::make_unique<gui::TextFeed>(edit, text);
  ASSERT_FALSE(feed->feeding());
  const int rows = static_cast<int>((gui::kLongLineUnits + 1 + gui::kRowUnits - 1) / gui::kRowUnits);
  EXPECT_EQ(edit.document()->blockCount(), rows + 2);
  EXPECT_EQ(gui::unfoldedText(*edit.document()), text);
  ASSERT_TRUE(edit.rowMargin());

  // The margin's pixels beside each paragraph on the screen: a mark beside the rows that go
  // on, none beside a line's first row or a line of its own.
  const QImage picture = edit.grab().toImage();
  const int left = edit.contentsRect().left(), width = edit.rowMarginWidth();
  const QColor ground = edit.palette().color(QPalette::AlternateBase);
  int shownRows = 0;
  for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
    QTextCursor at(block);
    const QRect line = edit.cursorRect(at).translated(edit.viewport()->pos());
    if (line.bottom() >= edit.contentsRect().bottom()) break;
    bool marked = false;
    for (int y = line.top(); y <= line.bottom(); ++y)
      for (int x = left; x < left + width; ++x) marked = marked || picture.pixelColor(x, y) != ground;
    SCOPED_TRACE(block.blockNumber());
    EXPECT_EQ(marked, gui::RowsTextEdit::goesOnFromBefore(block));
    EXPECT_EQ(gui::RowsTextEdit::goesOnFromBefore(block), block.blockNumber() >= 2 && block.blockNumber() <= rows);
    ++shownRows;
  }
  EXPECT_GE(shownRows, 4);

  // A text of whole lines again: no margin.
  feed = std::make_unique<gui::TextFeed>(edit, "ab\ncd");
  EXPECT_FALSE(edit.rowMargin());
  EXPECT_EQ(edit.viewport()->pos().x(), edit.contentsRect().left());
}
