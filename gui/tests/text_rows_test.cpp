// Long lines as rows of an edit window: cut into rows of bounded length whatever pieces they
// come in, read back whole, kept whole or broken as the user edits them, copied whole; a text
// fed into a window in parts.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <string>
#include <vector>

#include "gui/text_feed.h"
#include "gui/text_rows.h"

namespace {

// Puts a text into the edit's document in the given pieces, as a loader does: each piece
// folded and inserted at the end, its rows marked.
void load(QPlainTextEdit& edit, const std::vector<std::u16string>& pieces, std::size_t rowUnits) {
  gui::RowFolder folder(rowUnits);
  QTextDocument& document = *edit.document();
  for (const std::u16string& piece : pieces) {
    std::u16string out;
    std::vector<gui::RowMark> marks;
    folder.fold(piece, out, marks);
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

}  // namespace

// One line without a line end, in any pieces: rows of at most the bound, the text read back
// exactly; lines that fit stay one row each; a surrogate pair is never cut.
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
      {"short lines", {u"ab\ncd\n"}, {2, 2, 0}},
      {"long and short lines", {line + u"\nxy\n" + line}, {10, 10, 5, 2, 10, 10, 5}},
      {"a line that ends as its piece does", {line.substr(0, 20), u"\nz"}, {10, 10, 1}},
      {"a piece going on from a cut line, then more lines",
       {line.substr(0, 15), line.substr(15) + u"\nab\n" + line + u"\nc"},
       {10, 10, 5, 2, 10, 10, 5, 1}},
      {"a surrogate pair at the bound", {repeated(9) + pair + u"b"}, {11, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPlainTextEdit edit;
    load(edit, c.pieces, 10);
    std::u16string whole;
    for (const std::u16string& piece : c.pieces) whole += piece;
    EXPECT_EQ(rowLengths(*edit.document()), c.rows);
    EXPECT_EQ(gui::unfoldedText(*edit.document()).toStdU16String(), whole);
  }
}

// The user's edits: Enter or a pasted line end in a row is a line end of the text; deleting
// the break between two rows deletes no character; undo gives the rows back as they were.
TEST(TextRows, EditsOfRowsChangeTheTextAsTheyChangeWhatIsShown) {
  const std::u16string line = repeated(30);
  QPlainTextEdit edit;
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

  // The break between rows deleted from either side, and a selection across rows of two
  // lines: nothing but the selected characters goes.
  for (const bool forward : {false, true}) {
    SCOPED_TRACE(forward ? "Delete" : "Backspace");
    QTextCursor at(document.findBlockByNumber(forward ? 0 : 1));
    at.movePosition(forward ? QTextCursor::EndOfBlock : QTextCursor::StartOfBlock);
    edit.setTextCursor(at);
    QTest::keyClick(&edit, forward ? Qt::Key_Delete : Qt::Key_Backspace);
    EXPECT_EQ(gui::unfoldedText(document), whole);
    edit.undo();
    EXPECT_EQ(gui::unfoldedText(document), whole);
    EXPECT_EQ(document.blockCount(), 3);
  }
  QTextCursor across(document.findBlockByNumber(0));
  across.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
  across.setPosition(document.findBlockByNumber(2).position() + 3, QTextCursor::KeepAnchor);
  across.removeSelectedText();
  EXPECT_EQ(gui::unfoldedText(document), whole.left(5) + whole.mid(23));

  // From a row of one long line into a row of the next: their rest stays one line.
  QPlainTextEdit two;
  load(two, {line + u"\n" + line}, 10);
  QTextCursor span(two.document()->findBlockByNumber(1));
  span.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
  span.setPosition(two.document()->findBlockByNumber(4).position() + 3, QTextCursor::KeepAnchor);
  span.removeSelectedText();
  EXPECT_EQ(gui::unfoldedText(*two.document()), whole.left(15) + whole.mid(13));
}

// Copy and Cut of a selection across rows, by key or by the edit's slots, put the lines on the
// clipboard as the text holds them: no break between the rows of a line, a line end where
// the text has one.
TEST(TextRows, CopyAndCutTakeLinesWhole) {
  const std::u16string line = repeated(25);
  QPlainTextEdit edit;
  load(edit, {line + u"\nxy"}, 10);
  gui::copyLinesWhole(edit);
  const QString whole = QString::fromStdU16String(line);
  QTextCursor cursor(edit.document());
  cursor.setPosition(3);
  cursor.setPosition(edit.document()->findBlockByNumber(3).position() + 1, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  QTest::keySequence(&edit, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), whole.mid(3) + "\nx");
  QGuiApplication::clipboard()->clear();
  edit.copy();  // as a frame's accelerator or the context menu asks
  EXPECT_EQ(QGuiApplication::clipboard()->text(), whole.mid(3) + "\nx");
  QTest::keySequence(&edit, QKeySequence::Cut);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), whole.mid(3) + "\nx");
  EXPECT_EQ(gui::unfoldedText(*edit.document()), whole.left(3) + "y");
}

// A one-line text fed into an edit: its start at once, in bounded rows, while the rest still
// goes in; then all of it, editable again; Esc stops it with a start of the text kept,
// read-only.
TEST(TextRows, AFeedPutsALongLineInInPartsAndEscStopsIt) {
  const QString text = QString::fromStdU16String(repeated(5 * gui::kFeedFirstUnits));
  QPlainTextEdit edit;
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
