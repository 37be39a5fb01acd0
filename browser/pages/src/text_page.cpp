// The text page over a multi-line edit control.
#include "pages/text_page.h"

#include <QFont>
#include <QWidget>

#include "data_files.h"
#include "gui/control.h"
#include "gui/qt_window.h"
#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "pages/page_window.h"
#include "pages/command_value.h"
#include "pages/page_site.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"
#include "text_match.h"

namespace browser {
namespace {

// The edit window is made this far below the view's top and fitted from kFittedTop.
constexpr int kCreatedTop = 60;
constexpr int kFittedTop = 50;
// "edit://" is skipped whole.
constexpr std::size_t kSchemeAndSlashes = 7;
// Edit styles the window layer reads from the style word.
constexpr uint32_t kAutoVScroll = 0x40, kWantReturn = 0x1000;

// CR LF pairs as LF.
std::string toLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// True when the file's first line end is a lone LF.
bool firstLineEndIsLf(const std::string& text) {
  const std::size_t lf = text.find('\n');
  return lf != std::string::npos && (lf == 0 || text[lf - 1] != '\r');
}

// The file's bytes as they are on disk (page path rules); false when unreadable.
bool rawFileBytes(const std::string& path, std::string& bytes) {
  std::string full;
  objmodel::resolvePagePath(path.c_str(), full);
  std::optional<std::string> os = platform::osPathFor(full);
  return os && platform::readWholeFile(*os, bytes);
}

}  // namespace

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
  if (QWidget* widget = gui::qtWidget(edit_)) {
    QFont font;
    font.setFamilies({QString::fromLatin1(kTextPageFace), QString::fromLatin1(kTextPageCjkFace)});
    font.setPixelSize(kTextPageFontPixels);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    widget->setFont(font);
  }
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
  gui::Window edit(edit_);
  edit.setText(text);
  failure_.clear();
  if (!read) {
    std::string reason = fileProblemOf(path);
    if (reason.empty()) reason = kFileUnreadableText;
    QWidget* widget = gui::qtWidget(edit_);
    failure_.set(parent_, path, reason, widget != nullptr ? &widget->font() : nullptr);
    failure_.fit(kFittedTop);
    failure_.show(edit.isVisible());
  }
  // Saving is allowed only when what the window gives back, in the file's own line ends,
  // is the file: text exactly as read, followed by nothing or by the zero byte this page
  // writes.
  saveable_ = false;
  lfOnly_ = firstLineEndIsLf(text);
  std::string raw;
  if (!read || !edit.alive() || !rawFileBytes(path, raw)) return;
  std::string back = edit.text();
  if (lfOnly_) back = toLf(back);
  saveable_ = back == text && (raw == text || raw == text + '\0');
}

bool CyubPage_TXT::save() {
  saveProblem_.clear();
  gui::Window edit(edit_);
  if (!edit.alive() || filePath_.empty()) return false;
  if (!saveable_) {
    saveProblem_ = failure_.shown() ? kNotSavedUnreadText : kNotSavedLossyText;
    return false;
  }
  std::string text = edit.text();
  if (lfOnly_) text = toLf(text);
  if (writeStringToFile(filePath_, text)) return true;
  saveProblem_ = kNotSavedWriteText;
  return false;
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

bool CyubPage_TXT::getUrl(std::string& out) {
  out = command_;
  return true;
}

}  // namespace browser
