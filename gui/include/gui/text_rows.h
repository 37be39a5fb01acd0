// Long lines in a plain-text edit window, shown as rows of bounded length. A text edit lays
// out each of its paragraphs whole: one line of megabytes would take seconds and gigabytes
// to lay out, and again after every piece added to it. So a line longer than a row goes into
// the window as several paragraphs (rows) of at most kRowUnits UTF-16 units, and each row
// carries in its paragraph format which line it belongs to and its place in it; the rows of
// one line join without a line end when the window's text is read back (unfoldedText), so a
// file's text is never changed by its rows.
//
// The marks survive editing. Every row has a place, increasing through the text, and each row
// but a line's first says it goes on from the row before; a paragraph goes on from the one
// before it when it says so and its place is later. A paragraph split by Enter or a paste
// gives both halves the same place: the line end the user typed is kept. Paragraphs merged by
// deleting what lies between them keep the first one's format, whose place is earlier than
// the next row's: the rest of the last line still goes on. Undo restores the formats with the
// text.
#pragma once
#include <QString>
#include <cstddef>
#include <string_view>
#include <vector>

#include "gui/export.h"

class QPlainTextEdit;
class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace gui {

// The longest row, in UTF-16 units (a surrogate pair is never cut: a row may hold one more).
inline constexpr std::size_t kRowUnits = 1024;

// A row of a long line: its paragraph, counted from the one the folded text goes on (0); its
// place (from 1, increasing through what one folder folds); whether it goes on from the row
// before (every row but the line's first).
struct RowMark {
  std::size_t block = 0;
  int place = 0;
  bool goesOn = false;
};

// Plain logic: cuts lines ended by '\n' into rows, a text given in pieces (a piece may end
// in the middle of a line, which the next piece goes on).
class GUI_API RowFolder {
public:
  explicit RowFolder(std::size_t rowUnits = kRowUnits) : rowUnits_(rowUnits) {}
  // Appends `text` to `out` with a '\n' after each full row that its line goes on from;
  // each row of a line longer than a row gets a mark (the line's first row too, also when
  // it came in an earlier piece). `lineEnds`, when given, gets for each '\n' of `text` the
  // paragraph (counted as for marks) that it ends.
  void fold(std::u16string_view text, std::u16string& out, std::vector<RowMark>& marks,
            std::vector<std::size_t>* lineEnds = nullptr);

private:
  std::size_t rowUnits_;
  std::size_t column_ = 0;  // units of the current row so far
  bool cut_ = false;        // the current line is cut into rows
  int places_ = 0;          // the rows marked so far
};

// Puts the marks into the document's paragraphs, counted from paragraph `firstBlock` (merged
// into their formats: other properties stay).
GUI_API void markRows(QTextDocument& document, int firstBlock, const std::vector<RowMark>& marks);

// True when the paragraph's line goes on in the next paragraph (no line end between them).
GUI_API bool joinsNext(const QTextBlock& block);

// The document's text with each line whole: paragraphs joined by '\n' except the rows of one
// line.
GUI_API QString unfoldedText(const QTextDocument& document);

// The selection's text with each line whole (as unfoldedText).
GUI_API QString unfoldedSelection(const QTextCursor& cursor);

// Copy and Cut in the edit (however asked for) put the selection on the clipboard with each
// line whole, as unfoldedText reads it.
GUI_API void copyLinesWhole(QPlainTextEdit& edit);

}  // namespace gui
