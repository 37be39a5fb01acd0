// A plain-text edit that may hold long lines as rows (text_rows.h) and treats each line as the
// one line it is, whatever the user does with it:
// - every way a selection leaves the edit (Copy and Cut however asked for, the X11 selection a
//   middle click pastes, a drag) carries the lines whole: Qt builds each of them from
//   createMimeDataFromSelection, so that is the one place the rows are joined;
// - BackSpace at a row's start and Delete at a row's end remove the letter before or after, as
//   anywhere else in a line: the break between two rows of a line is no character;
// - a row that goes on from the row before is marked in a narrow margin at the edit's left,
//   shown while the edit holds rows (setRowMargin), so the user sees it is no line break.
// GUI thread only.
#pragma once
#include <QPlainTextEdit>

#include "gui/export.h"

class QMimeData;
class QKeyEvent;
class QPaintEvent;
class QResizeEvent;

namespace gui {

class GUI_API RowsTextEdit : public QPlainTextEdit {
public:
  explicit RowsTextEdit(QWidget* parent = nullptr);

  // Shows (true) or hides the margin that marks the rows going on from the row before. A feed
  // shows it once it puts rows in and hides it when it starts a text.
  void setRowMargin(bool shown);
  bool rowMargin() const { return marginShown_; }
  // The margin's width while shown, in pixels.
  int rowMarginWidth() const;
  // True when the paragraph goes on from the one before it (a row of a long line but its
  // first): what the margin marks.
  static bool goesOnFromBefore(const QTextBlock& block);

protected:
  QMimeData* createMimeDataFromSelection() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // BackSpace at a row's start, Delete at a row's end: the letter across the row break
  // removed; false when the key is no such key there (the edit's own handling then).
  bool removeAcrossRows(QKeyEvent* event);
  void paintMargin(QPaintEvent* event);
  void placeMargin();

  QWidget* margin_ = nullptr;
  bool marginShown_ = false;
  friend class RowMargin;
};

}  // namespace gui
