// The text page: an "edit:" command's file shown in a multi-line edit window, editable and
// written back on save. A file is read in one encoding (UTF-8, with or without its mark, or
// GBK, the system's own: see fileIsUtf8) and written back in that encoding only, each line
// with its own line end (CR LF, LF or a lone CR; a line split by Enter keeps its end in both
// halves, one added after the last line end takes the file's most common end: text_form.h). A file is saved only when it was read whole and its bytes
// survive the trip through the edit window unchanged, and only when its encoding can hold
// every character of the text; otherwise the save says why, so a save never replaces a file
// with an error text or a lossy copy (platform::replaceFile: a failed save leaves the file as
// it was). A file of ASCII text (or an empty one), read as GBK, that gets a character GBK
// cannot hold is saved as UTF-8 from then on when the user says so (its bytes so far are the
// same in both). A file read as GBK although it is also valid UTF-8 is made invalid UTF-8 by
// a save only when the user says so (asked once a page), and a file another program changed
// after it was read is
// overwritten only when the user says so. Unsaved edits mark the tab ("*" before the title)
// and are asked about before the page closes or is read again (refresh). A large file shows
// its first screen at once; the rest goes into the window bit by bit while the program
// answers, its progress in the status bar, and Esc in the page stops it (the page then shows
// a part and is never saved). GUI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gui/coded_text.h"
#include "gui/text_feed.h"
#include "objmodel/value.h"
#include "browser/pages/failure_note.h"
#include "browser/pages/page.h"
#include "browser/pages/text_form.h"

namespace browser {

// The fixed-pitch faces of text pages, so that columns written with blanks line up: every
// single-byte character (the blank too) one width from the first, every Chinese character
// one width from the second (whose own Latin letters are not all of one width).
inline constexpr char kTextPageFace[] = "DejaVu Sans Mono";
inline constexpr char kTextPageCjkFace[] = "WenQuanYi Micro Hei Mono";
inline constexpr int kTextPageFontPixels = 14;

// 没有保存: the caption of the box that tells why a text page was not saved.
inline constexpr char kNotSavedCaption[] = "\xC3\xBB\xD3\xD0\xB1\xA3\xB4\xE6";
// 这个文件的内容不能原样显示（例如它既不是 GBK 也不是 UTF-8 编码的文本），保存会改变它。
inline constexpr char kNotSavedLossyText[] =
    "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xb5\xc4\xc4\xda\xc8\xdd\xb2\xbb\xc4\xdc\xd4\xad"
    "\xd1\xf9\xcf\xd4\xca\xbe\xa3\xa8\xc0\xfd\xc8\xe7\xcb\xfc\xbc\xc8\xb2\xbb\xca\xc7 GBK "
    "\xd2\xb2\xb2\xbb\xca\xc7 UTF-8 \xb1\xe0\xc2\xeb\xb5\xc4\xce\xc4\xb1\xbe\xa3\xa9\xa3\xac"
    "\xb1\xa3\xb4\xe6\xbb\xe1\xb8\xc4\xb1\xe4\xcb\xfc\xa1\xa3";
// 这个文件是 %s 编码的，存不下文本里的字符 %s（第 %zu 行）。: the file's encoding, the
// character's code ("U+20AC") and its line, for a save the encoding cannot hold.
inline constexpr char kNotSavedCharFormat[] =
    "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xca\xc7 %s \xb1\xe0\xc2\xeb\xb5\xc4\xa3\xac\xb4\xe6"
    "\xb2\xbb\xcf\xc2\xce\xc4\xb1\xbe\xc0\xef\xb5\xc4\xd7\xd6\xb7\xfb %s\xa3\xa8\xb5\xda "
    "%zu \xd0\xd0\xa3\xa9\xa1\xa3";
// 改用 UTF-8 编码保存吗？文件里原有的字符在 UTF-8 里不变。: after kNotSavedCharFormat's text
// when a file of ASCII text read as GBK gets a character GBK cannot hold (确定: saved as
// UTF-8 from then on, 取消: not saved).
inline constexpr char kSaveAsUtf8Text[] =
    "\xb8\xc4\xd3\xc3 UTF-8 \xb1\xe0\xc2\xeb\xb1\xa3\xb4\xe6\xc2\xf0\xa3\xbf\xce\xc4\xbc\xfe"
    "\xc0\xef\xd4\xad\xd3\xd0\xb5\xc4\xd7\xd6\xb7\xfb\xd4\xda UTF-8 \xc0\xef\xb2\xbb\xb1\xe4"
    "\xa1\xa3";
// 改用 UTF-8 保存: its caption.
inline constexpr char kSaveAsUtf8Caption[] = "\xb8\xc4\xd3\xc3 UTF-8 \xb1\xa3\xb4\xe6";
// 这个文件没有读出来，不能保存。
inline constexpr char kNotSavedUnreadText[] =
    "\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xC3\xBB\xD3\xD0\xB6\xC1\xB3\xF6\xC0\xB4\xA3\xAC"
    "\xB2\xBB\xC4\xDC\xB1\xA3\xB4\xE6\xA1\xA3";
// 写入这个文件失败。
inline constexpr char kNotSavedWriteText[] =
    "\xD0\xB4\xC8\xEB\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC\xA1\xA3";

// 这个文件含有编辑框不能原样容纳的字符（零字节或分段符），保存会改变它。
inline constexpr char kNotSavedHeldText[] =
    "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xba\xac\xd3\xd0\xb1\xe0\xbc\xad\xbf\xf2\xb2\xbb\xc4\xdc"
    "\xd4\xad\xd1\xf9\xc8\xdd\xc4\xc9\xb5\xc4\xd7\xd6\xb7\xfb\xa3\xa8\xc1\xe3\xd7\xd6\xbd\xda"
    "\xbb\xf2\xb7\xd6\xb6\xce\xb7\xfb\xa3\xa9\xa3\xac\xb1\xa3\xb4\xe6\xbb\xe1\xb8\xc4\xb1\xe4"
    "\xcb\xfc\xa1\xa3";
// 这个文件没有全部载入（载入被停止了），保存会截掉没有载入的部分。
inline constexpr char kNotSavedPartText[] =
    "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xc3\xbb\xd3\xd0\xc8\xab\xb2\xbf\xd4\xd8\xc8\xeb\xa3\xa8"
    "\xd4\xd8\xc8\xeb\xb1\xbb\xcd\xa3\xd6\xb9\xc1\xcb\xa3\xa9\xa3\xac\xb1\xa3\xb4\xe6\xbb\xe1"
    "\xbd\xd8\xb5\xf4\xc3\xbb\xd3\xd0\xd4\xd8\xc8\xeb\xb5\xc4\xb2\xbf\xb7\xd6\xa1\xa3";
// 这个文件还在载入，载入完以后才能保存。
inline constexpr char kNotSavedLoadingText[] =
    "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xbb\xb9\xd4\xda\xd4\xd8\xc8\xeb\xa3\xac\xd4\xd8\xc8\xeb"
    "\xcd\xea\xd2\xd4\xba\xf3\xb2\xc5\xc4\xdc\xb1\xa3\xb4\xe6\xa1\xa3";
// 这个文件是按 GBK 编码读出的，但它原来的内容也可以读成 UTF-8 编码的文本。按 GBK 保存以后，
// 它就不再是 UTF-8 文本了。仍然按 GBK 保存吗？ (确定: saved, 取消: not saved)
inline constexpr char kNoLongerUtf8Text[] =
    "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xca\xc7\xb0\xb4 GBK \xb1\xe0\xc2\xeb\xb6\xc1\xb3\xf6\xb5"
    "\xc4\xa3\xac\xb5\xab\xcb\xfc\xd4\xad\xc0\xb4\xb5\xc4\xc4\xda\xc8\xdd\xd2\xb2\xbf\xc9\xd2"
    "\xd4\xb6\xc1\xb3\xc9 UTF-8 \xb1\xe0\xc2\xeb\xb5\xc4\xce\xc4\xb1\xbe\xa1\xa3\xb0\xb4 GBK "
    "\xb1\xa3\xb4\xe6\xd2\xd4\xba\xf3\xa3\xac\xcb\xfc\xbe\xcd\xb2\xbb\xd4\xd9\xca\xc7 UTF-8 "
    "\xce\xc4\xb1\xbe\xc1\xcb\xa1\xa3\xc8\xd4\xc8\xbb\xb0\xb4 GBK \xb1\xa3\xb4\xe6\xc2\xf0"
    "\xa3\xbf";
// 按 GBK 保存: its caption.
inline constexpr char kNoLongerUtf8Caption[] = "\xb0\xb4 GBK \xb1\xa3\xb4\xe6";

// 这个页面的文本已修改。是否保存更改？ (是: save, 否: discard, 取消: keep the page open)
inline constexpr char kAskSaveText[] =
    "\xd5\xe2\xb8\xf6\xd2\xb3\xc3\xe6\xb5\xc4\xce\xc4\xb1\xbe\xd2\xd1\xd0\xde\xb8\xc4"
    "\xa1\xa3\xca\xc7\xb7\xf1\xb1\xa3\xb4\xe6\xb8\xfc\xb8\xc4\xa3\xbf";
// 保存更改: its caption.
inline constexpr char kAskSaveCaption[] = "\xb1\xa3\xb4\xe6\xb8\xfc\xb8\xc4";
// 这个文件在打开以后被别的程序改过了。用这里的文本覆盖它吗？ (确定: overwrite, 取消: not saved)
inline constexpr char kChangedElsewhereText[] =
    "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xd4\xda\xb4\xf2\xbf\xaa\xd2\xd4\xba\xf3\xb1\xbb"
    "\xb1\xf0\xb5\xc4\xb3\xcc\xd0\xf2\xb8\xc4\xb9\xfd\xc1\xcb\xa1\xa3\xd3\xc3\xd5\xe2"
    "\xc0\xef\xb5\xc4\xce\xc4\xb1\xbe\xb8\xb2\xb8\xc7\xcb\xfc\xc2\xf0\xa3\xbf";
// 文件已被改过: its caption.
inline constexpr char kChangedElsewhereCaption[] = "\xce\xc4\xbc\xfe\xd2\xd1\xb1\xbb\xb8\xc4\xb9\xfd";
// What a modified page's tab shows before its title.
inline constexpr char kModifiedMark[] = "*";

// 文件编码：, before the encoding's name in the status bar while a text page is shown.
inline constexpr char kEncodingLabel[] = "\xce\xc4\xbc\xfe\xb1\xe0\xc2\xeb\xa3\xba";
// （带字节顺序标记）, after it for a UTF-8 file that starts with the byte-order mark.
inline constexpr char kByteOrderMarkNote[] =
    "\xa3\xa8\xb4\xf8\xd7\xd6\xbd\xda\xcb\xb3\xd0\xf2\xb1\xea\xbc\xc7\xa3\xa9";
// 正在载入这个文件：N%（按 Esc 停止）: the status bar while a large file goes into the window.
inline constexpr char kLoadingBefore[] =
    "\xd5\xfd\xd4\xda\xd4\xd8\xc8\xeb\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xa3\xba";
inline constexpr char kLoadingAfter[] = "%\xa3\xa8\xb0\xb4 Esc \xcd\xa3\xd6\xb9\xa3\xa9";
// （载入已停止，只显示了一部分，不能保存）, after the encoding once Esc stopped the load.
inline constexpr char kLoadStoppedNote[] =
    "\xa3\xa8\xd4\xd8\xc8\xeb\xd2\xd1\xcd\xa3\xd6\xb9\xa3\xac\xd6\xbb\xcf\xd4\xca\xbe\xc1\xcb"
    "\xd2\xbb\xb2\xbf\xb7\xd6\xa3\xac\xb2\xbb\xc4\xdc\xb1\xa3\xb4\xe6\xa3\xa9";

// What is put into the window at once (the first screen, and more): bytes, rounded up to a
// line end (the window's feed puts the rest in at the event loop's turns: gui/text_feed.h).
inline constexpr std::size_t kFirstLoadBytes = gui::kFeedFirstUnits;

class CyubPage_TXT final : public YUB_IPage {
public:
  CyubPage_TXT();
  ~CyubPage_TXT() override;
  CyubPage_TXT(const CyubPage_TXT&) = delete;
  CyubPage_TXT& operator=(const CyubPage_TXT&) = delete;

  // The edit window's text written to the file (folders made), in the file's encoding with
  // each line's own end; false without a window, without a file path, while the file is
  // still going into the window, when the file may not be saved (see above), when the text
  // holds a character the file's encoding cannot hold (and it is not an ASCII file the user
  // lets become UTF-8), when the write failed (saveProblem says why in these), or when the
  // user chose not to write (a file changed on disk since it was read, a GBK file that would
  // stop being valid UTF-8 or become UTF-8; saveProblem empty).
  bool save() override;
  int getType() override { return kPageText; }
  // Once: the edit window 60 pixels below the parent's top with the first free id from
  // 4000, no wrapping, both scroll bars, Enter inserting a line; shown. True.
  bool createWnd(int32_t parentWindow) override;
  // "edit:" in any case: the command kept and the path after its first seven bytes
  // loaded; true. Anything else: false.
  bool openCmd(YUB_X& command) override;
  bool ownsCtrlId(int id) override;
  void destroyWnd() override;
  void show(bool visible) override;
  void resize() override;
  void goBack() override {}
  void goForward() override {}
  // The file read again (the page holder asks about unsaved edits first); nothing without
  // a file path.
  void refresh() override;
  bool getTitle(std::string& out) override;
  // The title, after kModifiedMark while the text has unsaved edits.
  bool getTabTitle(std::string& out) override;
  bool getUrl(std::string& out) override;
  bool activate(bool) override { return false; }
  // The title as a person reads it: the file's path in this host's form, or the note; for
  // the tab with kModifiedMark while the text has unsaved edits.
  ShownTitle shownTitle() const;
  ShownTitle shownTabTitle() const;

  // The path kept, the file read (page path rules, at most a page text's budget) into the
  // edit window: kFirstLoadBytes at once, the rest later (loading). A file that cannot be
  // read leaves the window empty and shows the failure note (the path and why) in its
  // place; such a page is never saved.
  void loadFile(const std::string& path);
  const FailureNote& failure() const { return failure_; }
  // True while the file's rest is still going into the window (read-only meanwhile).
  bool loading() const { return feed_ != nullptr && feed_->feeding(); }
  // Stops the loading (Esc in the page): the page keeps what it shows, read-only, and is
  // never saved. Nothing when the page is not loading.
  void stopLoading();
  // Told whenever encodingNote changes other than by an opening (a load's progress, its
  // end, its stop).
  void setStatusListener(std::function<void()> listener) { statusListener_ = std::move(listener); }

  int32_t windowHandle() const { return edit_; }
  const std::string& filePath() const { return filePath_; }
  // True while the edit window holds edits that were neither saved nor discarded.
  bool modified() const;
  // Before the page closes: true at once without unsaved edits; otherwise the user is asked
  // (kAskSaveText): 是 saves (a save that fails says why and keeps the page), 否 discards
  // the edits, 取消 keeps the page. True when the page may close. Without a GUI: true.
  bool mayClose();
  // True when the last load read the file whole and it may be written back.
  bool saveable() const { return saveable_ && !loading(); }
  // True when the last load read the file as UTF-8 (it is written back so).
  bool utf8() const { return form_.utf8; }
  // The file's form as read: encoding and line ends.
  const TextForm& form() const { return form_; }
  // What the status bar says of the file while the page is shown: kEncodingLabel and the
  // encoding it was read in and is saved in ("GBK", "UTF-8", kByteOrderMarkNote after a
  // marked one; kLoadStoppedNote after a stopped load); the progress while it is loading;
  // empty when the file was not read.
  std::string encodingNote() const;
  // Why the last save wrote nothing (GBK: a file that was not read or not read whole, one
  // that would not survive the edit window unchanged, a character the file's encoding cannot
  // hold, a failed write); empty after a save that wrote or one the user declined.
  const std::string& saveProblem() const { return saveProblem_; }

private:
  // The feed's end: the whole file in the window (whole) or a part of it (stopped).
  void fed(bool whole);
  void tellStatus();
  // The edit window's text as the file's bytes: each line with its end, in the file's
  // encoding, its mark. Unset when the encoding cannot hold a character of the text
  // (*problem says which).
  std::optional<std::string> fileBytes(std::string* problem) const;

  int32_t parent_ = 0;
  int32_t edit_ = 0;  // the edit window's handle; 0 when none
  std::string command_;
  std::string filePath_;
  std::string note_;
  TextForm form_;
  bool read_ = false;       // the last load read the file
  bool saveable_ = false;   // ... and it may be written back once it is all in the window
  bool stopped_ = false;    // ... but the user stopped the loading
  // The user let a save of this page's file make it invalid UTF-8: not asked again.
  bool gbkAgreed_ = false;
  std::string heldProblem_;  // why the file would not survive the window (empty: it would)
  std::string saveProblem_;
  // A digest of the file's bytes as read or last saved, and their count: a file that no
  // longer matches was changed by another program. Unset when the file could not be read.
  std::optional<std::pair<uint64_t, std::size_t>> onDisk_;
  // The file on its way into the window (Esc in the window stops it), and its bytes as the
  // feed converts them: what they hold that the window would not give back.
  std::unique_ptr<gui::TextFeed> feed_;
  gui::CodedText* coded_ = nullptr;
  std::function<void()> statusListener_;
  FailureNote failure_;
};

}  // namespace browser
