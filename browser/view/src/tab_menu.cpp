// The tab context menu of the strips, and the outside programs it starts.
#include "browser/view/tab_menu.h"

#include <QPoint>

#include "browser/core/gbk_texts.h"
#include "gui/menu.h"
#include "gui/qt_window.h"
#include "browser/html/html_page.h"
#include "browser/html/html_pages.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/stubs.h"
#include "browser/pages/scada_page.h"
#include "platform/command_line.h"
#include "platform/ospath.h"
#include "program_lines.h"
#include "browser/view/program_watch.h"
#include "browser/tabstrip/tab_strip_widget.h"
#include "browser/view/browser_view.h"

namespace browser {
namespace {

// The entries' texts (GBK).
constexpr struct {
  int id;
  const char* text;
} kLabels[] = {
    // 新建默认桌面, 新开默认画面
    {kTabNewDesktop, "\xD0\xC2\xBD\xA8\xC4\xAC\xC8\xCF\xD7\xC0\xC3\xE6"},
    {kTabNewPage, "\xD0\xC2\xBF\xAA\xC4\xAC\xC8\xCF\xBB\xAD\xC3\xE6"},
    // 关闭当前桌面, 关闭非当前桌面
    {kTabCloseDesktop, "\xB9\xD8\xB1\xD5\xB5\xB1\xC7\xB0\xD7\xC0\xC3\xE6"},
    {kTabCloseOtherDesktops, "\xB9\xD8\xB1\xD5\xB7\xC7\xB5\xB1\xC7\xB0\xD7\xC0\xC3\xE6"},
    // 关闭当前画面, 关闭非当前画面
    {kTabClosePage, "\xB9\xD8\xB1\xD5\xB5\xB1\xC7\xB0\xBB\xAD\xC3\xE6"},
    {kTabCloseOtherPages, "\xB9\xD8\xB1\xD5\xB7\xC7\xB5\xB1\xC7\xB0\xBB\xAD\xC3\xE6"},
    // 用IE打开当前页面, 用Chrome打开当前页面, 用FireFox打开当前页面
    {kTabOpenInIE, "\xD3\xC3IE\xB4\xF2\xBF\xAA\xB5\xB1\xC7\xB0\xD2\xB3\xC3\xE6"},
    {kTabOpenInChrome, "\xD3\xC3" "Chrome\xB4\xF2\xBF\xAA\xB5\xB1\xC7\xB0\xD2\xB3\xC3\xE6"},
    {kTabOpenInFireFox, "\xD3\xC3" "FireFox\xB4\xF2\xBF\xAA\xB5\xB1\xC7\xB0\xD2\xB3\xC3\xE6"},
    // 用IE,Chrome,FireFox打开当前页面
    {kTabOpenInAllBrowsers,
     "\xD3\xC3IE,Chrome,FireFox\xB4\xF2\xBF\xAA\xB5\xB1\xC7\xB0\xD2\xB3\xC3\xE6"},
    // 切换为Chrome浏览器内核, 切换为IE浏览器内核
    {kTabSwitchToEmbedded,
     "\xC7\xD0\xBB\xBB\xCE\xAA" "Chrome\xE4\xAF\xC0\xC0\xC6\xF7\xC4\xDA\xBA\xCB"},
    {kTabSwitchToWebBrowser, "\xC7\xD0\xBB\xBB\xCE\xAAIE\xE4\xAF\xC0\xC0\xC6\xF7\xC4\xDA\xBA\xCB"},
    // 用Notepad++ 编辑当前yubx页面
    {kTabEditLocalPageWithNotepad,
     "\xD3\xC3Notepad++ \xB1\xE0\xBC\xAD\xB5\xB1\xC7\xB0yubx\xD2\xB3\xC3\xE6"},
    // 用可视化工具  编辑当前Scada页面
    {kTabEditWithScadaTool,
     "\xD3\xC3\xBF\xC9\xCA\xD3\xBB\xAF\xB9\xA4\xBE\xDF  "
     "\xB1\xE0\xBC\xAD\xB5\xB1\xC7\xB0Scada\xD2\xB3\xC3\xE6"},
    // 用Notepad++  编辑当前Scada页面, 用Notepad++  编辑当前Scada页面(scax)
    {kTabEditScadaWithNotepad,
     "\xD3\xC3Notepad++  \xB1\xE0\xBC\xAD\xB5\xB1\xC7\xB0Scada\xD2\xB3\xC3\xE6"},
    {kTabEditScadaSourceWithNotepad,
     "\xD3\xC3Notepad++  \xB1\xE0\xBC\xAD\xB5\xB1\xC7\xB0Scada\xD2\xB3\xC3\xE6(scax)"},
};

const char* labelOf(int id) {
  for (const auto& label : kLabels)
    if (label.id == id) return label.text;
  return "";
}

gui::MenuLine item(int id) { return gui::MenuLine{false, id, labelOf(id)}; }
gui::MenuLine separator() { return gui::MenuLine{true, 0, {}}; }

// The page's HTML page when the holder is one (its engine and address known).
CyubPage_HTML* htmlOf(CyubPage* page) {
  return page != nullptr && page->getType() == kPageHtml
             ? dynamic_cast<CyubPage_HTML*>(page->htmlPage())
             : nullptr;
}

// The page's SCADA page file, "" when it is no SCADA page or has none.
std::string scadaFileOf(CyubPage* page) {
  return page != nullptr && page->scadaPage() != nullptr ? page->scadaPage()->filePath()
                                                         : std::string();
}

}  // namespace

std::vector<gui::MenuLine> tabMenuLines(const TabMenuContext& c) {
  if (c.hitPart == tabstrip::kPartNone)
    return {item(c.desktopStrip ? kTabNewDesktop : kTabNewPage)};
  if (c.hitPart < 0) return {};
  if (c.desktopStrip) return {item(kTabCloseDesktop), item(kTabCloseOtherDesktops)};
  std::vector<gui::MenuLine> lines{item(kTabClosePage), item(kTabCloseOtherPages)};
  if (c.pageKind == kPageHtml) {
    lines.insert(lines.end(),
                 {separator(), item(kTabOpenInIE), item(kTabOpenInChrome), item(kTabOpenInFireFox),
                  separator(), item(kTabOpenInAllBrowsers), separator(),
                  item(c.engine == 0 ? kTabSwitchToEmbedded : kTabSwitchToWebBrowser)});
    if (c.localServerPage)
      lines.insert(lines.end(), {separator(), item(kTabEditLocalPageWithNotepad)});
  } else if (c.pageKind == kPageScada) {
    lines.insert(lines.end(), {separator(), item(kTabEditWithScadaTool),
                               item(kTabEditScadaWithNotepad),
                               item(kTabEditScadaSourceWithNotepad)});
  }
  return lines;
}

void CyubBrowserView::popTabMenu(const tabstrip::TabNotification& note) {
  tabstrip::TabStripWidget* strip = nullptr;
  CyubDesktop* owner = nullptr;
  if (note.senderId == kDesktopStripId) {
    strip = strip_.data();
  } else if ((owner = findDesktopByCtrlId(note.senderId)) != nullptr) {
    strip = owner->strip();
  }
  if (strip == nullptr) return;
  // What the click concerns, by identity: the menu runs events, and a page's timer or a
  // queued command may open or close pages and desktops meanwhile.
  const CyubDesktop* clickedDesktop = owner == nullptr ? desktop(note.item) : nullptr;
  const CyubPage* clickedPage = owner != nullptr ? owner->page(note.item) : nullptr;
  const int32_t clickedPageId = clickedPage != nullptr ? clickedPage->pageId() : 0;
  TabMenuContext context;
  context.desktopStrip = note.senderId == kDesktopStripId;
  context.hitPart = note.item;
  if (note.item >= 0) {
    // Selected in the strip only: the desktop and page shown stay as they are.
    strip->model().setCurSel(note.item, true);
    if (CyubPage* page = currentPage()) {
      context.pageKind = page->getType();
      if (CyubPage_HTML* html = htmlOf(page)) {
        context.engine = html->engine();
        context.localServerPage = html->isLocalServerPage();
      }
    }
  }
  const std::vector<gui::MenuLine> lines = tabMenuLines(context);
  if (lines.empty()) return;
  const QPoint at = strip->mapToGlobal(QPoint(note.point[0], note.point[1]));
  const int chosen = gui::popupMenu(gui::windowHandleOf(strip), {at.x(), at.y()}, lines);
  TabMenuTarget target;
  target.stripId = note.senderId;
  target.desktopIndex = indexOfDesktop(clickedDesktop);
  if (owner != nullptr && indexOfDesktop(owner) >= 0) {
    target.owner = owner;
    for (int i = 0; clickedPageId != 0 && i < owner->pageCount(); ++i)
      if (owner->page(i)->pageId() == clickedPageId) target.pageIndex = i;
  }
  runTabMenuEntry(chosen, target);
  // The right click selected its tab in the strip only: once the menu is gone (dismissed, or
  // its entry done), every strip shows as selected the desktop and pages that are shown.
  stripsFollowShownPages();
}

void CyubBrowserView::stripsFollowShownPages() {
  if (strip_ != nullptr && current_ >= 0 && current_ < strip_->model().count() &&
      strip_->model().curSel() != current_) {
    strip_->model().setCurSel(current_, true);
    strip_->update();
  }
  for (const auto& desktop : desktops_) {
    tabstrip::TabStripWidget* pages = desktop->strip();
    const int shown = desktop->currentPage();
    if (pages == nullptr || shown < 0 || shown >= pages->model().count() ||
        pages->model().curSel() == shown)
      continue;
    pages->model().setCurSel(shown, true);
    pages->update();
  }
}

int CyubBrowserView::indexOfDesktop(const CyubDesktop* wanted) const {
  for (int i = 0; wanted != nullptr && i < desktopCount(); ++i)
    if (desktops_[std::size_t(i)].get() == wanted) return i;
  return -1;
}

// Each entry that concerns the current page finds it again: the menu may have run events.
void CyubBrowserView::runTabMenuEntry(int id, const TabMenuTarget& target) {
  switch (id) {
    case kTabNewDesktop:
      newDesktop(texts::kDefaultDesktopTitle, "default");
      break;
    case kTabNewPage:
      if (target.owner != nullptr) target.owner->openFile(texts::kHomePage);
      break;
    case kTabCloseDesktop:
      lastCtrlId_ = kDesktopStripId;
      if (target.desktopIndex >= 0) closeDesktop(target.desktopIndex);
      break;
    case kTabCloseOtherDesktops:
      if (target.desktopIndex >= 0) closeOtherDesktops(target.desktopIndex);
      break;
    case kTabClosePage:
      lastCtrlId_ = target.stripId;
      if (target.owner != nullptr && target.pageIndex >= 0)
        target.owner->closePage(target.pageIndex);
      break;
    case kTabCloseOtherPages:
      if (target.owner != nullptr && target.pageIndex >= 0)
        target.owner->closeOtherPages(target.pageIndex);
      break;
    case kTabOpenInIE:
      openInBrowser("iexplore.exe");
      break;
    case kTabOpenInFireFox:
      openInBrowser("FireFox.exe");
      break;
    case kTabOpenInChrome:
      openInBrowser("Chrome.exe");
      break;
    case kTabOpenInAllBrowsers:
      for (const char* program : {"iexplore.exe", "Chrome.exe", "FireFox.exe"})
        openInBrowser(program);
      break;
    case kTabEditWithScadaTool:
      editWithScadaTool();
      break;
    case kTabSwitchToEmbedded:
      if (CyubPage_HTML* html = htmlOf(currentPage())) html->switchToEmbedded();
      break;
    case kTabSwitchToWebBrowser:
      if (CyubPage_HTML* html = htmlOf(currentPage())) html->switchToWebBrowser();
      break;
    case kTabEditScadaWithNotepad:
      editScadaWithNotepad();
      break;
    case kTabEditScadaSourceWithNotepad:
      editScadaSourceWithNotepad();
      break;
    case kTabEditLocalPageWithNotepad:
      editLocalPageWithNotepad();
      break;
    default:
      break;  // dismissed
  }
}

// ---- outside programs ---------------------------------------------------------------------

void CyubBrowserView::queueNewPageFromCefWnd(YUB_X& windowObject) {
  if (frame_ == nullptr) return;
  browser::queueNewPageFromCefWnd(windowObject,
                                  [this](YUB_X& command) { frame_->pushAsyncCmd(command); });
}

void CyubBrowserView::openInBrowser(const std::string& program) {
  CyubPage* page = currentPage();
  if (page == nullptr || page->getType() != kPageHtml) return;
  std::string url;
  page->getUrl(url);
  // The address comes from web content: quoted, so the program's command line reads it back
  // as one argument whatever blanks or quotes it holds.
  const std::string quoted = sys::quoteCommandArgument(url, true);
  const std::string lead = kNotOpenedWithText + program + kNotOpenedWithEndText;
  if (!openWatched(program, quoted, this, [this, lead](const ProgramFailure& failure, bool opener) {
        programFailed(lead + programFailureText(failure, opener));
      }))
    programNotStarted(program);
}

void CyubBrowserView::programNotStarted(const std::string& program) {
  if (frame_ != nullptr)
    frame_->setStatusText(texts::kProgramNotStartedText + platform::shownPath(program));
}

void CyubBrowserView::editWithScadaTool() {
  const std::string file = scadaFileOf(currentPage());
  if (frame_ == nullptr || file.empty()) return;
  std::string path = file;
  for (char& c : path)
    if (c == '/') c = '\\';
  const std::string program = programs::programFolder() + "/yubSCADA_Tool.exe";
  if (!startProgramWatched(program, {path}, this, [this](const ProgramFailure& failure) {
        programFailed(kEditorFailedText + programFailureText(failure, false));
      }))
    programNotStarted(program);
}

// Notepad++ is a launcher that hands the file to the desktop's opener and ends as the opener
// does: a failure names the user's file and why the opener gave up.
void CyubBrowserView::runNotepad(const std::string& pagePath, const std::string& suffix) {
  std::string root;
  const std::string folder = programs::programFolder();
  if (!objmodel::getParentFolder(root, folder.c_str())) root.clear();
  const std::string program = root + "/npp/notepad++.exe";
  const std::string file = programs::resolvedWithBackslashes(pagePath) + suffix;
  const std::string shown = platform::shownPath(HostFacts().resolvePagePath(pagePath) + suffix);
  if (!startProgramWatched(program, {file}, this, [this, shown](const ProgramFailure& failure) {
        programFailed(kNotOpenedText + shown + kColon + programFailureText(failure, true));
      }))
    programNotStarted(program);
}

void CyubBrowserView::programFailed(const std::string& why) {
  if (frame_ != nullptr) frame_->setStatusText(why);
}

void CyubBrowserView::editScadaWithNotepad() {
  const std::string file = scadaFileOf(currentPage());
  if (frame_ != nullptr && !file.empty()) runNotepad(file, "");
}

void CyubBrowserView::editScadaSourceWithNotepad() {
  const std::string file = scadaFileOf(currentPage());
  if (frame_ != nullptr && !file.empty()) runNotepad(file, "x");
}

// The local server serves its web root: the page's path is a path under the root (as a
// plain relative path it would name a file under the program folder).
void CyubBrowserView::editLocalPageWithNotepad() {
  CyubPage_HTML* html = htmlOf(currentPage());
  std::string path;
  if (frame_ == nullptr || html == nullptr || !html->localServerPath(path)) return;
  runNotepad("/" + path, "");
}

}  // namespace browser
