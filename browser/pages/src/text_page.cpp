// The text page over a multi-line edit control.
#include "browser/pages/text_page.h"

#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "gui/coded_text.h"
#include "gui/control.h"
#include "gui/message_box.h"
#include "gui/qt_window.h"
#include "gui/rows_edit.h"
#include "gui/text_rows.h"
#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "objmodel/page_file.h"
#include "objmodel/paths.h"
#include "browser/pages/page_window.h"
#include "browser/pages/command_value.h"
#include "browser/pages/page_site.h"
#include "platform/file_replace.h"
#include "platform/limits.h"
#include "platform/ospath.h"
#include "platform/codec.h"
#include "platform/whole_file.h"
#include "browser/base/text_match.h"

namespace browser {
namespace {

// The edit window is made this far below the view's top and fitted from kFittedTop.
constexpr int kCreatedTop = 60;
constexpr int kFittedTop = 50;
// "edit://" is skipped whole.
constexpr std::size_t kSchemeAndSlashes = 7;
// Edit styles the window layer reads from the style word.
constexpr uint32_t kAutoVScroll = 0x40, kWantReturn = 0x1000;
// The units of the text given to the converter at once when the file's bytes are made.
constexpr std::size_t kSaveBatch = 64 * 1024;

// A line's end other than the file's common one, kept in its block's format: a block
// format survives the undo of its line's removal and goes with the line's text when the
// line is split (both halves then end alike), so each line keeps its own end.
constexpr int kLineEndProperty = QTextFormat::UserProperty + 1;
// The feed writes a line's end with the numbers the page reads.
static_assert(static_cast<int>(gui::CodedText::End::Lf) == static_cast<int>(LineEnd::Lf) &&
              static_cast<int>(gui::CodedText::End::CrLf) == static_cast<int>(LineEnd::CrLf) &&
              static_cast<int>(gui::CodedText::End::Cr) == static_cast<int>(LineEnd::Cr));

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The system path of a page's file (page path rules).
std::string fullPath(const std::string& path) {
  std::string full;
  objmodel::resolvePagePath(path.c_str(), full);
  return full;
}

// The file's bytes as they are on disk (page path rules), at most a page text's budget;
// false when unreadable.
bool rawFileBytes(const std::string& path, std::string& bytes) {
  std::optional<std::string> os = platform::osPathFor(fullPath(path));
  return os && platform::readWholeFile(*os, bytes, platform::limits::kReaderBytes);
}

// What tells a file's bytes from others: a digest and their count.
std::pair<uint64_t, std::size_t> digestOf(std::string_view bytes) {
  return {std::hash<std::string_view>{}(bytes), bytes.size()};
}

QPlainTextEdit* plainEdit(int32_t edit) {
  return qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit));
}

// The edit window's document, whose modified flag is the page's.
QTextDocument* documentOf(int32_t edit) {
  QPlainTextEdit* lines = plainEdit(edit);
  return lines != nullptr ? lines->document() : nullptr;
}

// The line end of a block: its own, or the file's common one.
LineEnd lineEndOf(const QTextBlock& block, LineEnd common) {
  const QVariant own = block.blockFormat().property(kLineEndProperty);
  return own.isValid() ? static_cast<LineEnd>(own.toInt()) : common;
}

// Why `coding` cannot hold the character at UTF-16 unit `at` of `text` (whose first line is
// line `firstLine` of the file): its code and line.
std::string unheldCharacter(const char* coding, std::u16string_view text, std::size_t at,
                            std::size_t firstLine) {
  char32_t code = at < text.size() ? text[at] : 0;
  if (code >= 0xD800 && code < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
      text[at + 1] < 0xE000)
    code = 0x10000 + ((code - 0xD800) << 10) + (text[at + 1] - 0xDC00);
  std::size_t line = firstLine;
  for (std::size_t i = 0; i < at && i < text.size(); ++i)
    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
      ++line;
  char character[16];
  std::snprintf(character, sizeof character, "U+%04X", static_cast<unsigned>(code));
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, browser::kNotSavedCharFormat, coding, character, line);
  return buffer;
}

}  // namespace

CyubPage_TXT::CyubPage_TXT() = default;

std::string CyubPage_TXT::encodingNote() const {
  if (!read_) return {};
  if (loading())
    return std::string(kLoadingBefore) + std::to_string(feed_->percent()) + kLoadingAfter;
  return std::string(kEncodingLabel) + (form_.utf8 ? "UTF-8" : "GBK") +
         (form_.byteOrderMark ? kByteOrderMarkNote : "") + (stopped_ ? kLoadStoppedNote : "");
}

CyubPage_TXT::~CyubPage_TXT() { destroyWnd(); }

bool CyubPage_TXT::createWnd(int32_t parentWindow) {
  if (gui::Window(edit_).alive()) return true;
  parent_ = parentWindow;
  std::optional<gui::WindowRect> client = gui::Window(parentWindow).clientRect();
  gui::WindowRect rect;
  if (client)
    rect = {client->x, client->y + kCreatedTop, client->width,
            client->height > kCreatedTop ? client->height - kCreatedTop : 0};
  using namespace gui::win;
  const uint32_t style = WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                         kAutoVScroll | ES_AUTOHSCROLL | kWantReturn;
  edit_ = gui::Control::create(gui::ControlKind::Edit, style, 0,
                               firstFreePageCtrlId(kFirstLocalPageCtrlId), parentWindow, rect)
              .handle();
  // The page reads its edit's text as Unicode and saves it in the file's own code page
  // (UTF-8 holds every letter), saying at the save what GBK cannot hold.
  gui::Control(edit_).setGbkOnly(false);
  if (QWidget* widget = gui::qtWidget(edit_)) {
    QFont font;
    font.setFamilies({QString::fromLatin1(kTextPageFace), QString::fromLatin1(kTextPageCjkFace)});
    font.setPixelSize(kTextPageFontPixels);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    widget->setFont(font);
  }
  // The tab's mark follows the document's modified flag (set by edits, cleared when the
  // text is loaded, saved or discarded, or undone to what was saved).
  if (QTextDocument* document = documentOf(edit_))
    QObject::connect(document, &QTextDocument::modificationChanged, document, [] {
      if (PageSite* site = pageSite()) site->pageTitleChanged();
    });
  gui::Window(edit_).show(true);
  return true;
}

bool CyubPage_TXT::openCmd(YUB_X& command) {
  CommandParts parts;
  if (!readCommand(command, parts)) return false;
  note_ = parts.note;
  if (!startsWithNoCase(parts.cmd, "edit:")) return false;
  command_ = parts.cmd;
  loadFile(commandTail(parts.cmd, kSchemeAndSlashes));
  return true;
}

void CyubPage_TXT::refresh() {
  if (!filePath_.empty()) loadFile(filePath_);
}

void CyubPage_TXT::loadFile(const std::string& path) {
  feed_.reset();
  coded_ = nullptr;
  if (path != filePath_) gbkAgreed_ = false;
  filePath_ = path;
  read_ = saveable_ = stopped_ = false;
  heldProblem_.clear();
  onDisk_.reset();
  form_ = TextForm();
  failure_.clear();
  auto* lines = dynamic_cast<gui::RowsTextEdit*>(gui::qtWidget(edit_));
  if (lines != nullptr) {
    // Nothing of the loading is an edit to undo.
    lines->document()->setUndoRedoEnabled(false);
    lines->clear();
    lines->setReadOnly(false);
    lines->setRowMargin(false);
  }
  // One look at the file says whether it can be read and, when not, why; only a file found
  // fine is read (a read that still fails, the file changed meanwhile, is unreadable).
  const platform::FileProbe probe = objmodel::probePageFile(path.c_str());
  std::string bytes;
  std::string reason = fileReasonText(probe);
  if (reason.empty() &&
      !platform::readWholeFile(probe.osPath, bytes, platform::limits::kReaderBytes))
    reason = kFileUnreadableText;
  if (!reason.empty()) {
    failure_.set(parent_, platform::shownPath(path), reason,
                 lines != nullptr ? &lines->font() : nullptr);
    failure_.fit(kFittedTop);
    failure_.show(gui::Window(edit_).isVisible());
    if (lines != nullptr) lines->document()->setUndoRedoEnabled(true);
    return;
  }
  read_ = true;
  onDisk_ = digestOf(bytes);
  // The text ends at its first zero byte, as the system reads texts; an older writer ended
  // its files with one, which a save leaves out. Any other zero byte would be lost.
  if (const std::size_t zero = bytes.find('\0'); zero != std::string::npos) {
    if (zero + 1 != bytes.size()) heldProblem_ = kNotSavedHeldText;
    bytes.resize(zero);
  }
  form_ = textFormOf(bytes);
  if (lines == nullptr) return;
  // The window's feed converts the file part by part: the first screen at once, the rest at
  // the event loop's turns (typing waits for it; what is in may be read, selected and copied
  // meanwhile, and Esc stops it). Each line that ends otherwise than the file mostly does
  // keeps its end in its last row's format.
  auto coded = std::make_unique<gui::CodedText>(
      std::move(bytes), form_.utf8 ? platform::CodePage::Utf8 : platform::CodePage::Gbk,
      form_.byteOrderMark ? kByteOrderMark.size() : 0);
  coded->markLineEnds(static_cast<gui::CodedText::End>(form_.lineEnd), kLineEndProperty);
  coded_ = coded.get();
  feed_ = std::make_unique<gui::TextFeed>(*lines, std::move(coded), [this](bool whole) { fed(whole); });
  feed_->setProgressListener([this] { tellStatus(); });
}

void CyubPage_TXT::fed(bool whole) {
  // What the window could not give back as the file held it.
  if (coded_ != nullptr && coded_->lossy()) heldProblem_ = kNotSavedLossyText;
  else if (coded_ != nullptr && coded_->breaksLines()) heldProblem_ = kNotSavedHeldText;
  if (whole) {
    saveable_ = heldProblem_.empty();
  } else {
    // What shows stays read-only: edits to a part could never be saved.
    stopped_ = true;
    saveable_ = false;
  }
  // An opening tells the status itself; a load's end or stop is told here.
  if (feed_ != nullptr) tellStatus();
}

void CyubPage_TXT::stopLoading() {
  if (loading()) feed_->stop();
}

void CyubPage_TXT::tellStatus() {
  if (statusListener_) statusListener_();
}

std::optional<std::string> CyubPage_TXT::fileBytes(std::string* problem) const {
  std::string bytes = form_.byteOrderMark ? std::string(kByteOrderMark) : std::string();
  const QTextDocument* document = documentOf(edit_);
  if (document == nullptr) return bytes;
  const platform::CodePage coding = form_.utf8 ? platform::CodePage::Utf8 : platform::CodePage::Gbk;
  std::u16string batch;
  std::size_t batchLine = 1, line = 1;
  std::string converted;
  auto flush = [&] {
    std::size_t stop = 0;
    if (!platform::fromUtf16(batch, coding, converted, &stop)) {
      if (problem != nullptr)
        *problem = unheldCharacter(form_.utf8 ? "UTF-8" : "GBK", batch, stop, batchLine);
      return false;
    }
    bytes += converted;
    batch.clear();
    batchLine = line;
    return true;
  };
  for (QTextBlock block = document->begin(); block.isValid();) {
    const QString text = block.text();
    batch.append(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    const QTextBlock next = block.next();
    // The rows of a long line join without an end.
    if (next.isValid() && !gui::joinsNext(block)) {
      for (const char c : lineEndBytes(lineEndOf(block, form_.lineEnd))) batch += char16_t(c);
      ++line;
    }
    if (batch.size() >= kSaveBatch && !flush()) return std::nullopt;
    block = next;
  }
  if (!flush()) return std::nullopt;
  return bytes;
}

bool CyubPage_TXT::save() {
  saveProblem_.clear();
  gui::Window edit(edit_);
  if (!edit.alive() || filePath_.empty()) return false;
  if (loading()) saveProblem_ = kNotSavedLoadingText;
  else if (!read_) saveProblem_ = kNotSavedUnreadText;
  else if (stopped_) saveProblem_ = kNotSavedPartText;
  else if (!heldProblem_.empty()) saveProblem_ = heldProblem_;
  else if (!saveable_) saveProblem_ = kNotSavedUnreadText;
  if (!saveProblem_.empty()) return false;
  std::optional<std::string> bytes = fileBytes(&saveProblem_);
  if (!bytes && !form_.utf8 && form_.ascii) {
    // GBK cannot hold a character typed into ASCII text, which reads the same as UTF-8:
    // UTF-8 holds every character, and the file is kept so from then on when the user agrees.
    const std::optional<int> answer = gui::messageBox(
        parent_, platform::shownPath(filePath_) + "\n" + saveProblem_ + "\n" + kSaveAsUtf8Text,
        kSaveAsUtf8Caption, gui::MB_OKCANCEL);
    if (answer && *answer != gui::IDOK) {
      saveProblem_.clear();
      return false;
    }
    form_.utf8 = true;
    form_.alsoUtf8 = false;
    saveProblem_.clear();
    tellStatus();
    bytes = fileBytes(&saveProblem_);
  }
  if (!bytes) return false;
  // Read as GBK, but also valid UTF-8: GBK written into it (a character typed beyond ASCII)
  // ends that, which the user may not want if the file was UTF-8 after all. Once agreed, a
  // later save of the page does not ask again.
  if (form_.alsoUtf8 && !gbkAgreed_ && !validUtf8(*bytes)) {
    const std::optional<int> answer =
        gui::messageBox(parent_, platform::shownPath(filePath_) + "\n" + kNoLongerUtf8Text,
                        kNoLongerUtf8Caption, gui::MB_OKCANCEL);
    if (answer && *answer != gui::IDOK) return false;
    gbkAgreed_ = true;
  }
  // Another program changed (or removed) the file since it was read: overwrite only when
  // the user says so.
  std::string now;
  const bool readNow = rawFileBytes(filePath_, now);
  if (!readNow || !onDisk_ || digestOf(now) != *onDisk_) {
    const std::optional<int> answer = gui::messageBox(
        parent_, platform::shownPath(filePath_) + "\n" + kChangedElsewhereText,
        kChangedElsewhereCaption,
        gui::MB_OKCANCEL);
    if (answer && *answer != gui::IDOK) return false;
  }
  now.clear();
  now.shrink_to_fit();
  platform::WriteOutcome why;
  if (!platform::writeStringToFile(fullPath(filePath_), *bytes, &why)) {
    saveProblem_ = std::string(kNotSavedWriteText) + platform::writeProblemText(why);
    return false;
  }
  onDisk_ = digestOf(*bytes);
  form_.ascii = !beyondAscii(*bytes);
  form_.alsoUtf8 = !form_.utf8 && !form_.ascii && validUtf8(*bytes);
  if (QTextDocument* document = documentOf(edit_)) document->setModified(false);
  return true;
}

bool CyubPage_TXT::modified() const {
  const QTextDocument* document = documentOf(edit_);
  return !loading() && document != nullptr && document->isModified();
}

bool CyubPage_TXT::mayClose() {
  if (!modified()) return true;
  const std::optional<int> answer = gui::messageBox(
      parent_, platform::shownPath(filePath_) + "\n" + kAskSaveText, kAskSaveCaption,
      gui::MB_YESNOCANCEL);
  if (!answer) return true;  // no GUI: nobody to ask
  if (*answer == gui::IDCANCEL) return false;
  if (*answer == gui::IDYES) {
    if (save()) return true;
    if (!saveProblem_.empty())
      gui::messageBox(parent_, platform::shownPath(filePath_) + "\n" + saveProblem_,
                      kNotSavedCaption, gui::MB_OK);
    return false;
  }
  // Discarded: asked once, not again by a later way of closing.
  if (QTextDocument* document = documentOf(edit_)) document->setModified(false);
  return true;
}

bool CyubPage_TXT::ownsCtrlId(int id) {
  gui::Window edit(edit_);
  return edit.alive() && edit.id() == id;
}

void CyubPage_TXT::destroyWnd() {
  feed_.reset();
  coded_ = nullptr;
  failure_.clear();
  gui::Window edit(edit_);
  if (edit.alive()) edit.destroy();
  edit_ = 0;
  note_.clear();
}

void CyubPage_TXT::show(bool visible) {
  pagewindow::show(edit_, visible);
  failure_.show(visible);
}

void CyubPage_TXT::resize() {
  pagewindow::fit(edit_, parent_, kFittedTop);
  failure_.fit(kFittedTop);
}

bool CyubPage_TXT::getTitle(std::string& out) {
  out = filePath_.empty() ? note_ : filePath_;
  return true;
}

bool CyubPage_TXT::getTabTitle(std::string& out) {
  getTitle(out);
  if (modified()) out = kModifiedMark + out;
  return true;
}

ShownTitle CyubPage_TXT::shownTitle() const {
  if (filePath_.empty()) return {{}, note_, false};
  return {{}, platform::shownPath(filePath_), true};
}

ShownTitle CyubPage_TXT::shownTabTitle() const {
  ShownTitle title = shownTitle();
  if (modified()) title.mark = kModifiedMark;
  return title;
}

bool CyubPage_TXT::getUrl(std::string& out) {
  out = command_;
  return true;
}

}  // namespace browser
