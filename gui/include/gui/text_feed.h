// A text put into a plain-text edit window bit by bit while the program answers: the first
// screen at once, the rest at the event loop's turns, each turn short. This is the one way
// the program's edits take a text that may be long (the text page, the page editor's source,
// the script tool's panes). The text comes from a source that converts it part by part as
// the feed asks for it (FeedSource; coded_text.h for a file's bytes), so no whole text is
// converted before the first screen shows; long lines go in as rows (text_rows.h), so that
// no turn lays out more than a bounded piece. While the text goes in, the window is
// read-only (its text may be read: moved through, selected and copied) and Esc in it stops
// the feed: the part that is in stays, read-only, and is never the whole text. What the
// window holds is read back with gui::unfoldedText. GUI thread only.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBlockFormat>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/export.h"
#include "gui/rows_edit.h"
#include "gui/text_rows.h"

class QEvent;

namespace gui {

// What a feed puts in at once (the first screen, and more), and at most in one step of a
// turn: UTF-16 units, or bytes of a coded text.
inline constexpr std::size_t kFeedFirstUnits = 64 * 1024;
inline constexpr std::size_t kFeedStepUnits = 256 * 1024;

// A part of a fed text as the edit holds it.
struct FeedPart {
  std::u16string text;  // lines ended by '\n'
  // Formats merged into the paragraph that ends a line of the part (a long line's last row),
  // by the line's number in the part (the '\n's before it).
  std::vector<std::pair<std::size_t, QTextBlockFormat>> lineFormats;
};

// Where a fed text comes from.
class GUI_API FeedSource {
public:
  virtual ~FeedSource() = default;
  // Appends to `part` the text's next part, of about `size` units (or bytes: the source
  // says what it counts); nothing once atEnd, at least one character before.
  virtual void next(std::size_t size, FeedPart& part) = 0;
  virtual bool atEnd() const = 0;
  // The share of the text given out, 0 to 100.
  virtual int percent() const = 0;
};

// A text the program holds already as UTF-16 (lines ended by '\n').
class GUI_API HeldText final : public FeedSource {
public:
  explicit HeldText(QString text) : text_(std::move(text)) {}
  void next(std::size_t units, FeedPart& part) override;
  bool atEnd() const override { return at_ >= text_.size(); }
  int percent() const override;

private:
  QString text_;
  qsizetype at_ = 0;
};

class GUI_API TextFeed final : public QObject {
public:
  // Replaces the edit's text with the source's: the first part at once with the caret at
  // the start, the rest later. `done` is told once, when the whole text is in (true: the
  // window is editable again, as it was, and unmodified) or when Esc or stop() stopped the
  // feed (false). Nothing of the loading is an edit to undo.
  TextFeed(RowsTextEdit& edit, std::unique_ptr<FeedSource> source,
           std::function<void(bool whole)> done = {});
  // The same for a text held already.
  TextFeed(RowsTextEdit& edit, QString text, std::function<void(bool whole)> done = {});
  ~TextFeed() override;
  TextFeed(const TextFeed&) = delete;
  TextFeed& operator=(const TextFeed&) = delete;

  // True while the rest of the text is still to go in.
  bool feeding() const { return feeding_; }
  // True once the feed was stopped before the whole text was in.
  bool stopped() const { return stopped_; }
  // The share of the text in the window, 0 to 100.
  int percent() const { return source_->percent(); }
  // The source, for what it found on the way (kept while the feed is).
  FeedSource& source() const { return *source_; }
  // Stops the feed (nothing when it is not feeding).
  void stop();
  // Told after each turn that leaves more to go in (the share in the window changed).
  void setProgressListener(std::function<void()> listener) { progress_ = std::move(listener); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void put(std::size_t size);
  void turn();
  void finish(bool whole);

  QPointer<RowsTextEdit> edit_;
  std::unique_ptr<FeedSource> source_;
  RowFolder rows_;
  bool readOnly_ = false;  // the edit's own state, given back at the end
  bool feeding_ = false;
  bool stopped_ = false;
  std::function<void(bool)> done_;
  std::function<void()> progress_;
};

}  // namespace gui
