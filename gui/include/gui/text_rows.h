// Long lines in a plain-text edit window, shown as rows of bounded length. A text edit lays
// out each of its paragraphs whole, and again after every letter typed into it: one line of
// megabytes would take seconds and gigabytes to lay out. So a line too long to lay out
// quickly (longer than kLongLineUnits) goes into the window as several paragraphs (rows) of
// at most kRowUnits UTF-16 units, and each row carries in its paragraph format which line it
// belongs to and its place in it; the rows of one line join without a line end when the
// window's text is read back (unfoldedText), so a file's text is never changed by its rows.
// A shorter line, a minified script's or a line of JSON, stays one paragraph, shown whole.
// The edit that shows rows as such is a RowsTextEdit (rows_edit.h).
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

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace gui {

// The longest row, in UTF-16 units (a surrogate pair is never cut: a row may hold one more).
// A screen of such rows lays out in milliseconds.
inline constexpr std::size_t kRowUnits = 1024;
// The longest line kept whole, in UTF-16 units. Measured with the text page's font (release
// build, offscreen, a loaded 8-core machine): a letter typed into a paragraph costs about
// 3 ms for each 1,024 units of it, a line of 16 Ki units some 50 ms, one of 64 Ki 200 ms
// and one of 256 Ki most of a second; a screen of lines this long still paints within a
// second the first time.
inline constexpr std::size_t kLongLineUnits = 16 * 1024;

// A row of a long line: its paragraph, counted from the one the folded text goes on (0); its
// place (from 1, increasing through what one folder folds); whether it goes on from the row
// before (every row but the line's first).
struct RowMark {
  std::size_t block = 0;
  int place = 0;
  bool goesOn = false;
};

// Plain logic: cuts lines ended by '\n' that are longer than `longLine` units into rows of
// `rowUnits`, a text given in pieces (a piece may end in the middle of a line, which the next
// piece goes on). Whether a line is long is known only once it has more than `longLine`
// units: until then its start is held back, and goes out with its line end, with the piece
// that makes it long, or at finish.
class GUI_API RowFolder {
public:
  explicit RowFolder(std::size_t rowUnits = kRowUnits, std::size_t longLine = kLongLineUnits)
      : rowUnits_(rowUnits), longLine_(longLine < rowUnits ? rowUnits : longLine) {}
  // Appends `text` to `out` (after what was held back of its first line) with a '\n' after
  // each full row that its line goes on from, holding back the start of its last line while
  // that is not known to be long; each row of a long line gets a mark. `lineEnds`, when
  // given, gets for each '\n' of `text` the paragraph (counted as for marks) that it ends.
  void fold(std::u16string_view text, std::u16string& out, std::vector<RowMark>& marks,
            std::vector<std::size_t>* lineEnds = nullptr);
  // The text's end: appends what is held back of its last line.
  void finish(std::u16string& out);
  // Units held back.
  std::size_t held() const { return held_.size(); }

private:
  // Appends a unit of a long line, starting a new row when the current one is full.
  void putRowUnit(char16_t unit, std::u16string& out, std::vector<RowMark>& marks,
                  std::size_t& block);

  std::size_t rowUnits_;
  std::size_t longLine_;
  std::u16string held_;     // the current line so far while it is not known to be long
  std::size_t column_ = 0;  // units of the current row so far (a long line's)
  bool cut_ = false;        // the current line is long: cut into rows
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

}  // namespace gui
