// Typed text that meets the system's GBK text. What a user types into a box whose text the
// system reads as GBK (an edit brick a script reads, the address and search boxes, a property
// page's box, the page editor's source) must reach the script or the file as typed: a letter
// GBK has no code for (ï, ß, most of Unicode) would otherwise come back as "?" without a
// word. Such a box refuses the letter as it is typed, pasted or dropped, and a short note
// beside the box says which letter and why; what the box holds is always what it shows.
// Text the program puts into a box is its own business and is never refused.
#pragma once
#include <QString>

#include "gui/export.h"
#include "gui/rows_edit.h"

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMimeData;
class QWidget;

namespace gui {

// True when every character of `text` has a GBK code (gbkText gives it back unchanged).
GUI_API bool gbkHolds(const QString& text);
// The characters of `text` that GBK has no code for, each once, in their order (a lone
// surrogate counts as one).
GUI_API QString lettersGbkLacks(const QString& text);

// The note a refusal shows (Chinese): "“ß”不在 GBK 字符集里，不能输入".
GUI_API QString gbkRefusalText(const QString& refused);
// Shows the note for `refused` under `box` for a few seconds (again for a later refusal). The
// note is a window of its own titled with its text, so that a display test can find it.
GUI_API void showGbkRefusal(QWidget* box, const QString& refused);

// Makes a one-line box refuse what GBK cannot hold (a validator; a box with a validator of its
// own, digits only say, keeps it). A program that sets a text holding such letters itself
// (bytes no code page decodes show as U+FFFD) calls allowGbkLacking first, or the box would
// refuse every later edit. The guarded box also holds what it shows: a line break (or another
// control character but the tab) the user brings in becomes the blank the box shows for it;
// the program's text is taken as it is.
GUI_API void keepGbk(QLineEdit* box);
// Lifts keepGbk's refusal: the box takes every letter (its owner reads the text as Unicode
// itself); it still holds one line.
GUI_API void acceptAnyLetter(QLineEdit* box);
// True when keepGbk's refusal is in force on the box.
GUI_API bool keepsGbk(const QLineEdit* box);
// The program is about to set `text`: the letters it holds that GBK lacks stay allowed, each
// as often as `text` holds it, until the user removes them. Any other such letter, and one
// more of the program's own, is refused as it comes in: typing over the program's U+FFFD
// with "ï" is refused as typing "ï" anywhere is.
GUI_API void allowGbkLacking(QLineEdit* box, const QString& text);

// A multi-line box that refuses, by default, what GBK cannot hold: typed keys, input-method
// commits, pastes and drops holding such a letter are refused whole, with the note. Text the
// program sets (setPlainText) is taken as it is. Long lines may be held as rows (rows_edit.h).
class GUI_API GbkPlainTextEdit : public RowsTextEdit {
public:
  explicit GbkPlainTextEdit(QWidget* parent = nullptr) : RowsTextEdit(parent) {}

  // Off: every letter is taken (a text whose owner saves it in another code page).
  void setGbkOnly(bool on) { gbkOnly_ = on; }
  bool gbkOnly() const { return gbkOnly_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

private:
  // True (the note shown) when `text` may not go in.
  bool refuses(const QString& text);
  bool gbkOnly_ = true;
};

}  // namespace gui
