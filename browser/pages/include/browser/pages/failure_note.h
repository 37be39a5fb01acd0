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

#include "platform/file_probe.h"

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

// 页面文件有 N 字节，超过一个页面可容纳的 M MiB，没有载入。: the reason for a page file past
// the budget of a page text (N and M filled in by fileReasonText).
inline constexpr char kFileTooLargeBefore[] = "\xd2\xb3\xc3\xe6\xce\xc4\xbc\xfe\xd3\xd0 ";
inline constexpr char kFileTooLargeMiddle[] =
    " \xd7\xd6\xbd\xda\xa3\xac\xb3\xac\xb9\xfd\xd2\xbb\xb8\xf6\xd2\xb3\xc3\xe6\xbf\xc9\xc8\xdd\xc4\xc9\xb5\xc4 ";
inline constexpr char kFileTooLargeAfter[] = " MiB\xa3\xac\xc3\xbb\xd3\xd0\xd4\xd8\xc8\xeb\xa1\xa3";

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

// The reason the note gives for what one look at a page's file found (objmodel::probePageFile):
// missing (also a path naming no file), unreadable (a folder, FIFO, device or socket too), or
// past the budget of a page text with its size; empty when the file is fine.
std::string fileReasonText(const platform::FileProbe& probe);

}  // namespace browser
