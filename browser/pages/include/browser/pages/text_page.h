// The text page: an "edit:" command's file shown in a multi-line edit window, editable and
// written back on save. A file is read as UTF-8 when it starts with the UTF-8 byte-order
// mark, or when it is valid UTF-8 with characters beyond ASCII and does not also read as
// GBK Chinese text (see fileIsUtf8); every other file is GBK text, the system's own. It is
// written back in the encoding it was read in (the mark kept). A file is saved only when it
// was read and its bytes survive the trip through the edit window unchanged (one
// line-end convention, no zero byte inside), and only when its encoding can hold every
// character of the text, so a save never replaces a file with an error text or a lossy copy; the
// file's own line ends (CR LF or LF) are written back, and nothing more (platform::
// replaceFile: a failed save leaves the file as it was). A file another program changed
// after it was read is overwritten only when the user says so. Unsaved edits mark the tab
// ("*" before the title) and are asked about before the page closes. GUI thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "objmodel/value.h"
#include "browser/pages/failure_note.h"
#include "browser/pages/page.h"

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
// 这个文件没有读出来，不能保存。
inline constexpr char kNotSavedUnreadText[] =
    "\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xC3\xBB\xD3\xD0\xB6\xC1\xB3\xF6\xC0\xB4\xA3\xAC"
    "\xB2\xBB\xC4\xDC\xB1\xA3\xB4\xE6\xA1\xA3";
// 写入这个文件失败。
inline constexpr char kNotSavedWriteText[] =
    "\xD0\xB4\xC8\xEB\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC\xA1\xA3";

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

// True when a text page reads these bytes (a file's whole content) as UTF-8: they start
// with the byte-order mark; or they are valid UTF-8 holding a character beyond ASCII,
// unless every such character is a two-byte one and the bytes also read as GBK Chinese text
// (every byte beyond ASCII in a pair of the common two-byte area A1-F7 / A1-FE), where a
// short GBK file is the likelier reading. Such a file is still UTF-8 when it reads as Latin
// text (French, Spanish, German ...): every character beyond ASCII is one of the Latin
// letters and signs U+00A0-U+024F (whose UTF-8 pairs all look like common GBK pairs too), and
// the ASCII letters outnumber them, as in every Latin-script language; a GBK Chinese text
// decodes to such letters only by chance, and with hardly any ASCII letters beside them.
bool fileIsUtf8(std::string_view bytes);

class CyubPage_TXT final : public YUB_IPage {
public:
  static constexpr int kFirstCtrlId = 4000;

  CyubPage_TXT() = default;
  ~CyubPage_TXT() override;
  CyubPage_TXT(const CyubPage_TXT&) = delete;
  CyubPage_TXT& operator=(const CyubPage_TXT&) = delete;

  // The edit window's text written to the file (folders made, exactly the text); false
  // without a window, without a file path, when the file may not be saved (see above),
  // when the text holds a character the file's encoding cannot hold, when the write failed
  // (saveProblem says why in both) or when the file changed on disk since it
  // was read and the user chose not to overwrite it (saveProblem empty).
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
  void refresh() override {}
  bool getTitle(std::string& out) override;
  // The title, after kModifiedMark while the text has unsaved edits.
  bool getTabTitle(std::string& out) override;
  bool getUrl(std::string& out) override;
  bool activate(bool) override { return false; }
  // The title as a person reads it: the file's path in this host's form, or the note; for
  // the tab with kModifiedMark while the text has unsaved edits.
  ShownTitle shownTitle() const;
  ShownTitle shownTabTitle() const;

  // The path kept, the file read through "Util::readTextFile" (page path rules) into the
  // edit window. A file that cannot be read leaves the window empty and shows the failure
  // note (the path and why) in its place; such a page is never saved.
  void loadFile(const std::string& path);
  const FailureNote& failure() const { return failure_; }

  int32_t windowHandle() const { return edit_; }
  const std::string& filePath() const { return filePath_; }
  // True while the edit window holds edits that were neither saved nor discarded.
  bool modified() const;
  // Before the page closes: true at once without unsaved edits; otherwise the user is asked
  // (kAskSaveText): 是 saves (a save that fails says why and keeps the page), 否 discards
  // the edits, 取消 keeps the page. True when the page may close. Without a GUI: true.
  bool mayClose();
  // True when the last load read the file and it may be written back.
  bool saveable() const { return saveable_; }
  // True when the last load read the file as UTF-8 (it is written back so).
  bool utf8() const { return utf8_; }
  // What the status bar says of the file while the page is shown: kEncodingLabel and the
  // encoding it was read in and is saved in ("GBK", "UTF-8", kByteOrderMarkNote after a
  // marked one); empty when the file was not read.
  std::string encodingNote() const;
  // Why the last save wrote nothing (GBK: a file that was not read, one that would not
  // survive the edit window unchanged, a character the file's encoding cannot hold, a
  // failed write); empty after a save that wrote.
  const std::string& saveProblem() const { return saveProblem_; }

private:
  // The edit window's text as the file's bytes: its line ends, its encoding, its mark.
  // Unset when the encoding cannot hold a character of the text (*problem says which).
  std::optional<std::string> fileBytes(std::string* problem) const;

  int32_t parent_ = 0;
  int32_t edit_ = 0;  // the edit window's handle; 0 when none
  std::string command_;
  std::string filePath_;
  std::string note_;
  bool saveable_ = false;
  std::string saveProblem_;
  bool lfOnly_ = false;  // the file's line ends are LF, not CR LF
  bool utf8_ = false;    // the file is UTF-8 text, not GBK
  bool byteOrderMark_ = false;  // a UTF-8 file that starts with the byte-order mark
  // The file's bytes as read or last saved: a file that no longer holds them was changed
  // by another program. Unset when the file could not be read.
  std::optional<std::string> onDisk_;
  FailureNote failure_;
};

}  // namespace browser
