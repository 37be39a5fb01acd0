// The view's windows and desktops: creation, sizing, making, selecting and closing desktops,
// and finding pages and desktops by control id.
#include "browser/view/browser_view.h"

#include <QResizeEvent>

#include "browser/desktop/strip_dress.h"
#include "browser/core/frame_model.h"
#include "browser/core/gbk_texts.h"
#include "gui/message_box.h"
#include "gui/qt_window.h"
#include "objmodel/named_call.h"
#include "platform/gbk.h"
#include "platform/ospath.h"
#include "browser/pages/page_site.h"
#include "browser/pages/text_page.h"
#include "browser/tabstrip/tab_strip_widget.h"

namespace browser {
namespace {

// The one view the program has: the constructor sets it, and the destructor clears it only while
// it still points at the view being destroyed. browserView() therefore returns null before any
// view is made and after it is gone.
CyubBrowserView* theView = nullptr;

// The desktop strip's look, under the web root.
constexpr char kDesktopStripLook[] = "/yubBrowserData/SCADA/system/tabDesktops.sca";

// The title as a strip tab holds it: at most the strip's bytes, never half a double-byte
// character.
std::string tabTitle(const std::string& title) {
  // Example with a strip limit of 4 bytes: a lead byte with its partner, then three single bytes.
  // end goes 2, 3, 4, and the next single byte would make 5, so the loop stops at 4.
  std::size_t end = 0;
  while (end < title.size()) {
    // Titles are texts pages and scripts made: cut by the script language's rule.
    const std::size_t step = platform::gbk::isScriptLeadByte(title[end]) ? 2 : 1;
    // The check comes before end moves, so a double-byte character that would cross the limit is
    // dropped whole.
    if (end + step > tabstrip::kMaxTextBytes) break;
    end += step;
  }
  // A lead byte as the title's last byte pushes end one past the size; the min caps it at the
  // title's length.
  return title.substr(0, std::min(end, title.size()));
}

}  // namespace

CyubBrowserView* browserView() { return theView; }

CyubBrowserView::CyubBrowserView(QWidget* parent, ViewFrame* frame)
    : QWidget(parent), frame_(frame) {
  // The strips and page windows are windows of the window layer, so they need a parent that
  // has a window handle: one plain child filling the view.
  client_ = gui::Window::create(0, 0, {0, 0, width(), height()}, 0, nullptr);
  // The client fills the view here, and resizeEvent keeps it filling the view after each resize.
  if (QWidget* client = gui::qtWidget(client_.handle())) {
    client->setParent(this);
    client->setGeometry(rect());
    client->show();
  }
  // The view registers itself both as the view browserView() returns and as the page site; the
  // destructor undoes each only if it still names this view.
  theView = this;
  setPageSite(this);
}

CyubBrowserView::~CyubBrowserView() {
  frame_ = nullptr;  // the frame is going too: nothing more is shown in it
  // frame_ is already null here, so the title and status refreshes that closing triggers do not
  // reach the frame.
  closeAllDesktops();
  // The strip is deleted before the client window it is parented to; with no strip, deleting null
  // does nothing.
  delete strip_.data();
  client_.destroy();
  if (pageSite() == this) setPageSite(nullptr);
  if (theView == this) theView = nullptr;
}

// Any earlier strip is deleted first, so create can run again. The look is loaded and the user
// reset only when there is a frame.
bool CyubBrowserView::create() {
  delete strip_.data();
  strip_ = new tabstrip::TabStripWidget(gui::qtWidget(client_.handle()), kDesktopStripId, this,
                                        objmodel::runtimeEntry());
  if (frame_ != nullptr) strip_->loadLook(kDesktopStripLook);
  strip_->setGeometry(0, 0, width(), kStripHeight);
  dressStrip(*strip_);
  strip_->show();
  if (frame_ != nullptr) frame_->model().resetUser(frame_->model().userName());
  return true;
}

void CyubBrowserView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (QWidget* client = gui::qtWidget(client_.handle())) client->setGeometry(rect());
  if (strip_) {
    strip_->setGeometry(0, 0, width(), kStripHeight);
    strip_->update();
  }
  // After every desktop resizes, the current desktop's current page is selected again, but only
  // when that page exists.
  for (auto& desktop : desktops_) desktop->resize();
  if (CyubDesktop* desktop = currentDesktop(); desktop != nullptr && desktop->page(desktop->currentPage()))
    desktop->selectPage(desktop->currentPage());
}

// ---- desktops -----------------------------------------------------------------------------

CyubDesktop* CyubBrowserView::newDesktop(const std::string& title, const std::string& key) {
  // Tags come from a counter that only grows, so a closed desktop's tag is never handed out again.
  // tags_ runs parallel to desktops_, index for index.
  const uint32_t tag = nextTag_++;
  // The strip tab gets the title cut to the strip's byte limit, while the desktop keeps the full
  // title.
  if (strip_) strip_->model().insertItem(strip_->model().count(), tabTitle(title), tag);
  desktops_.push_back(std::make_unique<CyubDesktop>(title, key, this));
  tags_.push_back(tag);
  CyubDesktop* made = desktops_.back().get();
  // The desktop's windows are made as children of the client window.
  made->createWnd(client_.handle());
  const int last = desktopCount() - 1;
  // The new desktop is selected in the strip and made current, which shows it and hides every
  // other desktop.
  if (strip_) strip_->model().setCurSel(last);
  setCurrentDesktop(last);
  return made;
}

// Desktops are matched by key, not by title; a missing desktop is made with the name as both its
// title and its key.
void CyubBrowserView::openDesktop(const std::string& name) {
  auto find = [&] {
    for (int i = 0; i < desktopCount(); ++i)
      if (desktops_[std::size_t(i)]->key() == name) return i;
    return -1;
  };
  int index = find();
  if (index < 0) {
    newDesktop(name, name);
    // Searching again gives the new desktop's index; if it still is not found, nothing is
    // selected.
    index = find();
    if (index < 0) return;
  }
  // Selection happens only when a strip exists and has a tab at that index. Without a strip, an
  // existing desktop is not made current here, although a new one was already made current by
  // newDesktop.
  if (strip_ && index < strip_->model().count()) {
    strip_->model().setCurSel(index);
    setCurrentDesktop(index);
  }
}

void CyubBrowserView::setCurrentDesktop(int index) {
  // current_ is set without a range check. An index outside 0 to count-1 hides every desktop.
  current_ = index;
  for (int i = 0; i < desktopCount(); ++i) desktops_[std::size_t(i)]->show(i == index);
  // Title, address and status all come from currentPage(), so they are refreshed after every
  // change of current desktop.
  titlesFollowCurrentPage();
}

void CyubBrowserView::titlesFollowCurrentPage() {
  if (frame_ != nullptr) frame_->refreshTitleAndAddress();
  statusFollowsCurrentPage();
}

void CyubBrowserView::statusFollowsCurrentPage() {
  const CyubPage* shown = currentPage();
  // With no current page, the frame's status text is cleared.
  if (frame_ != nullptr) frame_->setStatusText(shown != nullptr ? shown->statusText() : "");
}

CyubPage* CyubBrowserView::findPageById(int32_t id) {
  // Desktops are searched in strip order, and the first page with the id is returned.
  for (auto& desktop : desktops_)
    for (int i = 0; i < desktop->pageCount(); ++i)
      if (CyubPage* page = desktop->page(i); page->pageId() == id) return page;
  return nullptr;
}

bool CyubBrowserView::setPageStatusText(const std::string& text) {
  // The status goes to the loading page if there is one, otherwise to the current page. The
  // frame's status bar changes only when that page is the one shown. False means no page could
  // take it.
  CyubPage* page = findPageById(CyubPage::loadingPageId());
  if (page == nullptr) page = currentPage();
  if (page == nullptr) return false;
  page->setStatusText(text);
  if (page == currentPage() && frame_ != nullptr) frame_->setStatusText(text);
  return true;
}

CyubDesktop* CyubBrowserView::currentDesktop() { return desktop(current_); }

CyubPage* CyubBrowserView::currentPage() {
  CyubDesktop* shown = currentDesktop();
  return shown != nullptr ? shown->page(shown->currentPage()) : nullptr;
}

bool CyubBrowserView::mayCloseDesktop(int index) {
  CyubDesktop* asked = desktop(index);
  // No desktop at the index, or one without unsaved edits, may close without asking.
  if (asked == nullptr || !asked->hasUnsavedEdits()) return true;
  // A desktop with edits is brought to the front in both the strip and the view before
  // mayCloseAllPages decides.
  if (index != current_) {
    if (strip_) strip_->model().setCurSel(index);
    setCurrentDesktop(index);
  }
  return asked->mayCloseAllPages();
}

bool CyubBrowserView::mayCloseAllDesktops() {
  // This stops at the first desktop that refuses; desktops asked before it may have been made
  // current along the way.
  for (int i = 0; i < desktopCount(); ++i)
    if (!mayCloseDesktop(i)) return false;
  return true;
}

bool CyubBrowserView::closeDesktop(int index) {
  if (!mayCloseDesktop(index)) return false;
  // The strip tab goes first. Then desktops_ and tags_ lose the same index, so they stay parallel.
  if (strip_) strip_->model().deleteItem(index);
  if (index >= 0 && index < desktopCount()) {
    std::unique_ptr<CyubDesktop> gone = std::move(desktops_[std::size_t(index)]);
    desktops_.erase(desktops_.begin() + index);
    tags_.erase(tags_.begin() + index);
    // The pages are destroyed while the desktop still exists, before the unique_ptr deletes it.
    gone->destroyPages();
    gone.reset();  // its strip goes with it
  }
  // current_ is clamped to the last remaining tab. Example: closing the current third of three
  // desktops moves current_ from 2 to 1. Closing the only desktop makes it -1, and then only the
  // titles are refreshed.
  const int tabs = strip_ ? strip_->model().count() : desktopCount();
  if (current_ >= tabs) current_ = tabs - 1;
  if (current_ >= 0 && current_ < desktopCount()) {
    if (strip_) strip_->model().setCurSel(current_);
    setCurrentDesktop(current_);
  } else {
    titlesFollowCurrentPage();
  }
  return true;
}

void CyubBrowserView::closeOtherDesktops(int keep) {
  // This walks from the last index down, so each close leaves the indexes still to visit, keep
  // among them, unchanged. It stops at the first desktop that may not close.
  for (int i = desktopCount() - 1; i >= 0; --i)
    if (i != keep && !closeDesktop(i)) return;
}

// Unlike closeDesktop, no desktop is asked first: pages are destroyed even with unsaved edits.
void CyubBrowserView::closeAllDesktops() {
  for (auto& desktop : desktops_) desktop->destroyPages();
  desktops_.clear();
  tags_.clear();
  current_ = -1;
  if (strip_) strip_->model().deleteAllItems();
  titlesFollowCurrentPage();
}

void CyubBrowserView::closeSelectedTab(int stripId) {
  // The id says whose close was used. The desktop strip closes its selected desktop; any other
  // strip closes the selected page of the desktop owning that id. lastCtrlId_ is recorded in
  // either case.
  lastCtrlId_ = stripId;
  if (stripId == kDesktopStripId) {
    if (strip_) closeDesktop(strip_->model().curSel());
  } else if (CyubDesktop* owner = findDesktopByCtrlId(stripId); owner != nullptr && owner->strip()) {
    owner->closePage(owner->strip()->model().curSel());
  }
}

void CyubBrowserView::closeCurrentPage() {
  CyubDesktop* shown = currentDesktop();
  if (shown != nullptr && shown->page(shown->currentPage()) != nullptr)
    shown->closePage(shown->currentPage());
}

void CyubBrowserView::saveCurrentPage() {
  CyubPage* page = currentPage();
  // save() true means saved. On failure, only a text page with a stated problem shows a message,
  // with the shown file path above the problem.
  if (page == nullptr || page->save()) return;
  // Pages that keep no file (web and SCADA pages) have nothing to report.
  CyubPage_TXT* text = page->textPage();
  if (text == nullptr || text->saveProblem().empty()) return;
  gui::messageBox(client_.handle(),
                  platform::shownPath(text->filePath()) + "\n" + text->saveProblem(),
                  kNotSavedCaption, gui::MB_OK);
}

bool CyubBrowserView::ownsCtrlId(int id) {
  if (strip_ && id == kDesktopStripId) return true;
  for (auto& desktop : desktops_)
    if (desktop->ownsCtrlId(id)) return true;
  return false;
}

CyubPage* CyubBrowserView::findPageByCtrlId(int id) {
  for (auto& desktop : desktops_)
    if (const int index = desktop->findPageByCtrlId(id); index >= 0) return desktop->page(index);
  return nullptr;
}

CyubDesktop* CyubBrowserView::findDesktopByCtrlId(int id) {
  for (auto& desktop : desktops_)
    if (desktop->ownsCtrlId(id)) return desktop.get();
  return nullptr;
}

CyubPage* CyubBrowserView::findPageByScadaObj(YUB_IEntry* windowObject) {
  for (auto& desktop : desktops_)
    if (CyubPage* found = desktop->findPageByScadaObj(windowObject)) return found;
  return nullptr;
}

// index is overwritten for each desktop tried, so on false it holds the last desktop's answer and
// owner is left as it was.
bool CyubBrowserView::pageOfCtrlId(int id, CyubDesktop*& owner, int& index) {
  for (auto& desktop : desktops_) {
    index = desktop->findPageByCtrlId(id);
    if (index >= 0) return owner = desktop.get(), true;
  }
  return false;
}

// ---- opening in the current desktop -------------------------------------------------------

CyubDesktop* CyubBrowserView::ensureDesktop() {
  // This returns the current desktop, or else a new default desktop, which newDesktop makes
  // current.
  if (CyubDesktop* shown = currentDesktop()) return shown;
  return newDesktop(texts::kDefaultDesktopTitle, texts::kDefaultDesktopKey);
}

void CyubBrowserView::openHome() {
  if (CyubDesktop* shown = ensureDesktop()) shown->openFile(texts::kHomePage);
}

// False only when no desktop could be had; whether the file actually opened is not reported.
bool CyubBrowserView::openFile(const std::string& pagePath) {
  CyubDesktop* shown = ensureDesktop();
  if (shown == nullptr) return false;
  shown->openFile(pagePath);
  return true;
}

void CyubBrowserView::openHtmlText(const std::string& html) {
  if (CyubDesktop* shown = ensureDesktop()) shown->openHtmlText(html);
}

// A page moved in its history shows another address and title: the tab and the main bar
// follow once it is open (a web page tells again when its navigation completes).
void CyubBrowserView::goBack() {
  if (CyubPage* page = currentPage()) {
    page->goBack();
    // The titles are posted for refresh after the page has moved; refresh() below posts nothing.
    postRefreshChangedTitles();
  }
}

void CyubBrowserView::goForward() {
  if (CyubPage* page = currentPage()) {
    page->goForward();
    postRefreshChangedTitles();
  }
}

void CyubBrowserView::refresh() {
  if (CyubPage* page = currentPage()) page->refresh();
}

}  // namespace browser
