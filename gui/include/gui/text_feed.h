// A text put into a plain-text edit window bit by bit while the program answers: the first
// screen at once, the rest at the event loop's turns, each turn short; long lines go in as
// rows (text_rows.h), so that no turn lays out more than a bounded piece. While the text
// goes in, the window is read-only (its text may be read: moved through, selected and copied)
// and Esc in it stops the feed: the part that is in stays, read-only, and is never the whole
// text. What the window holds is read back with gui::unfoldedText. GUI thread only.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

#include "gui/export.h"
#include "gui/rows_edit.h"
#include "gui/text_rows.h"

class QEvent;

namespace gui {

// UTF-16 units put in at once, and at most in one step of a turn.
inline constexpr qsizetype kFeedFirstUnits = 64 * 1024;
inline constexpr qsizetype kFeedStepUnits = 256 * 1024;

class GUI_API TextFeed final : public QObject {
public:
  // Replaces the edit's text with `text` (lines ended by '\n'): the first part at once with
  // the caret at the start, the rest later. `done` is told once, when the whole text is in
  // (true: the window is editable again, as it was, and unmodified) or when Esc or stop()
  // stopped the feed (false). Nothing of the loading is an edit to undo.
  TextFeed(RowsTextEdit& edit, QString text, std::function<void(bool whole)> done = {});
  ~TextFeed() override;
  TextFeed(const TextFeed&) = delete;
  TextFeed& operator=(const TextFeed&) = delete;

  // True while the rest of the text is still to go in.
  bool feeding() const { return feeding_; }
  // True once the feed was stopped before the whole text was in.
  bool stopped() const { return stopped_; }
  // The share of the text in the window, 0 to 100.
  int percent() const;
  // Stops the feed (nothing when it is not feeding).
  void stop();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void put(qsizetype units);
  void turn();
  void finish(bool whole);

  QPointer<RowsTextEdit> edit_;
  QString text_;
  qsizetype at_ = 0;
  RowFolder rows_;
  bool readOnly_ = false;  // the edit's own state, given back at the end
  bool feeding_ = false;
  bool stopped_ = false;
  std::function<void(bool)> done_;
};

}  // namespace gui
