// What a page shows in its area when it cannot show its content: a note with a heading, the
// path or address it was asked for and the reason, in the page's own font, lying over the
// place of the page's window (the parent's client area from the fitted top down). The page
// keeps its tab and title; the note follows the page's showing, hiding and fitting. GUI
// thread only.
#pragma once
#include <QLabel>
#include <QPointer>
#include <cstdint>
#include <string>

class QFont;

namespace browser {

// 无法显示此页面: the note's heading.
inline constexpr char kFailureHeading[] = "\xce\xde\xb7\xa8\xcf\xd4\xca\xbe\xb4\xcb\xd2\xb3\xc3\xe6";
// 找不到这个文件。
inline constexpr char kFileMissingText[] =
    "\xd5\xd2\xb2\xbb\xb5\xbd\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xa1\xa3";
// 无法读取这个文件。
inline constexpr char kFileUnreadableText[] =
    "\xce\xde\xb7\xa8\xb6\xc1\xc8\xa1\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xa1\xa3";

class FailureNote {
public:
  FailureNote() = default;
  ~FailureNote();
  FailureNote(const FailureNote&) = delete;
  FailureNote& operator=(const FailureNote&) = delete;

  // Shows the note in the parent window (GBK texts): the heading, the path, the reason. The
  // font is the page's (null: the parent's). Replaces an earlier note.
  void set(int32_t parentWindow, const std::string& path, const std::string& reason,
           const QFont* font);
  // The note goes; nothing when there is none.
  void clear();
  bool shown() const;
  // What the note says (GBK), lines joined by "\n"; empty when there is none.
  const std::string& text() const { return text_; }
  // Follows the page: shown on top of its siblings, or hidden.
  void show(bool visible);
  // Over the parent's client area from `top` pixels down.
  void fit(int top);
  QLabel* label() const { return label_.data(); }

private:
  int32_t parent_ = 0;
  QPointer<QLabel> label_;
  std::string text_;
};

// What can be said of a page file (a page path) that gave nothing: missing, unreadable, or
// empty when it can be read.
std::string fileProblemOf(const std::string& pagePath);

}  // namespace browser
