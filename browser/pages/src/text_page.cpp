// The text page over a multi-line edit control.
#include "browser/pages/text_page.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QWidget>
#include <cstdio>

#include "gui/control.h"
#include "gui/message_box.h"
#include "gui/qt_window.h"
#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "browser/pages/page_window.h"
#include "browser/pages/command_value.h"
#include "browser/pages/page_site.h"
#include "platform/file_replace.h"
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

// True when the file's first line end is a lone LF.
bool firstLineEndIsLf(const std::string& text) {
  const std::size_t lf = text.find('\n');
  return lf != std::string::npos && (lf == 0 || text[lf - 1] != '\r');
}

// The system path of a page's file (page path rules).
std::string fullPath(const std::string& path) {
  std::string full;
  objmodel::resolvePagePath(path.c_str(), full);
  return full;
}

// The file's bytes as they are on disk (page path rules); false when unreadable.
bool rawFileBytes(const std::string& path, std::string& bytes) {
  std::optional<std::string> os = platform::osPathFor(fullPath(path));
  return os && platform::readWholeFile(*os, bytes);
}

// The edit window's document, whose modified flag is the page's.
QTextDocument* documentOf(int32_t edit) {
  auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit));
  return lines != nullptr ? lines->document() : nullptr;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The edit window's text exactly as typed (no-break spaces kept), LF between lines.
std::u16string documentText(int32_t edit) {
  const QTextDocument* document = documentOf(edit);
  if (document == nullptr) return {};
  QString text = document->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text.toStdU16String();
}

// True when every byte beyond ASCII is in a pair of GBK's common two-byte area.
bool readsAsCommonGbk(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) continue;
    if (i + 1 >= bytes.size()) return false;
    const auto trail = static_cast<unsigned char>(bytes[++i]);
    if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return false;
  }
  return true;
}

// Why `coding` cannot hold the character at UTF-16 unit `at` of `text`: its code and line.
std::string unheldCharacter(const char* coding, std::u16string_view text, std::size_t at) {
  char32_t code = at < text.size() ? text[at] : 0;
  if (code >= 0xD800 && code < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
      text[at + 1] < 0xE000)
    code = 0x10000 + ((code - 0xD800) << 10) + (text[at + 1] - 0xDC00);
  std::size_t line = 1;
  for (std::size_t i = 0; i < at && i < text.size(); ++i)
    if (text[i] == u'\n') ++line;
  char character[16];
  std::snprintf(character, sizeof character, "U+%04X", static_cast<unsigned>(code));
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, browser::kNotSavedCharFormat, coding, character, line);
  return buffer;
}

}  // namespace

bool fileIsUtf8(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) return true;
  std::u16string text;
  if (!platform::toUtf16(bytes, platform::CodePage::Utf8, text)) return false;
  bool beyondAscii = false, beyondTwoBytes = false, allLatin = true;
  std::size_t asciiLetters = 0, latin = 0;
  for (const char16_t unit : text) {
    beyondAscii = beyondAscii || unit >= 0x80;
    beyondTwoBytes = beyondTwoBytes || unit >= 0x800;
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')) ++asciiLetters;
    if (unit < 0x80) continue;
    if (unit >= 0xA0 && unit <= 0x24F) ++latin;
    else allLatin = false;
  }
  if (!beyondAscii) return false;
  if (beyondTwoBytes || !readsAsCommonGbk(bytes)) return true;
  return allLatin && asciiLetters > latin;  // Latin text, not Chinese by chance
}

std::string CyubPage_TXT::encodingNote() const {
  if (!onDisk_) return {};
  return std::string(kEncodingLabel) + (utf8_ ? "UTF-8" : "GBK") +
         (byteOrderMark_ ? kByteOrderMarkNote : "");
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
                               firstFreePageCtrlId(kFirstCtrlId), parentWindow, rect)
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

void CyubPage_TXT::loadFile(const std::string& path) {
  filePath_ = path;
  YUB_X name(path), result;
  const bool read = objmodel::sendRuntime("Util::readTextFile", &result, {&name}) == 1;
  std::string text;
  if (read && result.isString()) result.getString(text);
  std::string raw;
  const bool rawRead = read && rawFileBytes(path, raw);
  // A UTF-8 file is shown from its own bytes (the system's text is GBK, which cannot hold
  // every character), its mark left out of the text.
  utf8_ = rawRead && fileIsUtf8(text);
  byteOrderMark_ = utf8_ && text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  if (byteOrderMark_) text.erase(0, kByteOrderMark.size());
  gui::Window edit(edit_);
  if (!utf8_) {
    edit.setText(text);
  } else if (auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit_))) {
    std::u16string wide;
    platform::toUtf16(text, platform::CodePage::Utf8, wide);
    QString shown = QString::fromStdU16String(wide);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines->setPlainText(shown);
  }
  failure_.clear();
  if (!read) {
    std::string reason = fileProblemOf(path);
    if (reason.empty()) reason = kFileUnreadableText;
    QWidget* widget = gui::qtWidget(edit_);
    failure_.set(parent_, platform::shownPath(path), reason,
                 widget != nullptr ? &widget->font() : nullptr);
    failure_.fit(kFittedTop);
    failure_.show(edit.isVisible());
  }
  // Saving is allowed only when what the window gives back, in the file's own line ends
  // and encoding, is the file: text exactly as read, followed by nothing or by the zero
  // byte this page writes.
  saveable_ = false;
  onDisk_.reset();
  lfOnly_ = firstLineEndIsLf(text);
  if (!rawRead || !edit.alive()) return;
  onDisk_ = raw;
  std::optional<std::string> back = fileBytes(nullptr);
  const std::string mark = byteOrderMark_ ? std::string(kByteOrderMark) : std::string();
  saveable_ = back && *back == mark + text &&
              (raw == mark + text || raw == mark + text + '\0');
}

std::optional<std::string> CyubPage_TXT::fileBytes(std::string* problem) const {
  std::u16string text = documentText(edit_);
  if (!lfOnly_) {
    std::u16string crlf;
    crlf.reserve(text.size());
    for (const char16_t unit : text) {
      if (unit == u'\n') crlf += u'\r';
      crlf += unit;
    }
    text = std::move(crlf);
  }
  std::string bytes;
  std::size_t stop = 0;
  if (!platform::fromUtf16(text, utf8_ ? platform::CodePage::Utf8 : platform::CodePage::Gbk,
                           bytes, &stop)) {
    if (problem != nullptr) *problem = unheldCharacter(utf8_ ? "UTF-8" : "GBK", text, stop);
    return std::nullopt;
  }
  if (byteOrderMark_) bytes.insert(0, kByteOrderMark);
  return bytes;
}

bool CyubPage_TXT::save() {
  saveProblem_.clear();
  gui::Window edit(edit_);
  if (!edit.alive() || filePath_.empty()) return false;
  if (!saveable_) {
    saveProblem_ = failure_.shown() ? kNotSavedUnreadText : kNotSavedLossyText;
    return false;
  }
  std::optional<std::string> bytes = fileBytes(&saveProblem_);
  if (!bytes) return false;
  // Another program changed (or removed) the file since it was read: overwrite only when
  // the user says so.
  std::string now;
  const bool readNow = rawFileBytes(filePath_, now);
  if (!readNow || !onDisk_ || now != *onDisk_) {
    const std::optional<int> answer = gui::messageBox(
        parent_, platform::shownPath(filePath_) + "\n" + kChangedElsewhereText,
        kChangedElsewhereCaption,
        gui::MB_OKCANCEL);
    if (answer && *answer != gui::IDOK) return false;
  }
  const std::string& text = *bytes;
  platform::WriteOutcome why;
  if (!platform::writeStringToFile(fullPath(filePath_), text, &why)) {
    saveProblem_ = std::string(kNotSavedWriteText) + platform::writeProblemText(why);
    return false;
  }
  onDisk_ = text;
  if (QTextDocument* document = documentOf(edit_)) document->setModified(false);
  return true;
}

bool CyubPage_TXT::modified() const {
  const QTextDocument* document = documentOf(edit_);
  return document != nullptr && document->isModified();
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
