// The desktop's windows, pages, selection and tab texts.
#include "browser/desktop/desktop.h"

#include <optional>

#include "browser/desktop/tab_text.h"
#include "browser/desktop/strip_dress.h"
#include "gui/window.h"
#include "browser/pages/scada_page.h"
#include "browser/tabstrip/tab_strip_widget.h"

namespace browser {
namespace {

// 正在加载...: a tab whose page is loading.
constexpr char kLoadingText[] = "\xd5\xfd\xd4\xda\xbc\xd3\xd4\xd8...";

}  // namespace

// No windows exist yet; createWnd makes the strip.
CyubDesktop::CyubDesktop(std::string name, std::string key, DesktopSite* site)
    : name_(std::move(name)), key_(std::move(key)), site_(site) {}

// The strip is deleted first, and only while its parent is alive; then every page's window goes,
// then the pages.
CyubDesktop::~CyubDesktop() {
  deleteStrip();
  for (auto& page : pages_) page->destroyWnd();
  pages_.clear();
  current_ = -1;
}

// Ids are tried from 2001 upwards while the site reports them taken: with 2001 and 2002 taken, the
// strip gets 2003. The result is true even when no strip could be made.
bool CyubDesktop::createWnd(int32_t parentWindow) {
  parent_ = parentWindow;
  stripId_ = kFirstStripId;
  while (site_ != nullptr && site_->ctrlIdTaken(stripId_)) ++stripId_;
  deleteStrip();
  // Without a live parent the desktop has no strip (never a stray top-level one).
  strip_ = newStripIn(parentWindow, stripId_, site_ != nullptr ? site_->stripOwner() : nullptr);
  if (strip_ == nullptr) return true;
  // The look file is read only while the main frame exists.
  if (site_ != nullptr && site_->frameExists()) strip_->loadLook(kPageStripLook);
  // The strip gets its band before it is dressed and shown.
  resize();
  dressStrip(*strip_);
  strip_->show();
  return true;
}

tabstrip::TabStripWidget* CyubDesktop::strip() const {
  // strip_ can point at a widget destroyed with its parent, so the parent's liveness is checked on
  // every use.
  return strip_ != nullptr && gui::Window(parent_).alive() ? strip_ : nullptr;
}

void CyubDesktop::deleteStrip() {
  // When the parent is gone, strip() is null, the delete does nothing and only the pointer is
  // cleared.
  delete strip();
  strip_ = nullptr;
}

// The recorded tab titles are cleared as well, since their page ids are gone.
void CyubDesktop::destroyPages() {
  for (auto& page : pages_) page->destroyWnd();
  pages_.clear();
  writtenTitles_.clear();
  current_ = -1;
}

void CyubDesktop::show(bool visible) {
  // shown_ is recorded first, so a later activatePage on a hidden desktop keeps its pages hidden.
  shown_ = visible;
  if (tabstrip::TabStripWidget* shown = strip()) shown->setVisible(visible);
  for (int i = 0; i < pageCount(); ++i)
    if (!visible || i != current_) pages_[std::size_t(i)]->show(false);
  if (visible && page(current_) != nullptr) page(current_)->show(true);
}

// The strip spans the parent's client width at y 25, 25 high. Width is 0 when the client rect is
// unavailable, and pages are fitted even without a strip.
void CyubDesktop::resize() {
  if (tabstrip::TabStripWidget* shown = strip()) {
    std::optional<gui::WindowRect> client = gui::Window(parent_).clientRect();
    const int width = client ? client->width : 0;
    shown->setGeometry(0, kStripTop, width, kStripHeight);
    shown->update();
  }
  for (auto& page : pages_) page->resize();
}

bool CyubDesktop::ownsCtrlId(int id) {
  if (strip() && id == stripId_) return true;
  for (auto& page : pages_)
    if (page->ownsCtrlId(id)) return true;
  return false;
}

// With no strip this is 0, so selectPage and refreshTabTitle do nothing.
int CyubDesktop::stripCount() const {
  const tabstrip::TabStripWidget* shown = strip();
  return shown != nullptr ? shown->model().count() : 0;
}

// ---- pages --------------------------------------------------------------------------------

void CyubDesktop::activatePage(int index) {
  // current_ is recorded even for an index outside the pages or on a hidden desktop.
  current_ = index;
  for (int i = 0; i < pageCount(); ++i)
    if (i != index) pages_[std::size_t(i)]->show(false);
  CyubPage* shown = page(index);
  // A hidden desktop (another one was made current meanwhile, e.g. by the script of the
  // page being opened) keeps its page hidden and leaves the frame's title alone.
  if (shown == nullptr || !shown_) return;
  shown->show(true);
  if (site_ == nullptr || !site_->frameExists()) return;
  site_->setAddressText(shown->shownAddress());
  site_->setTitleText(shown->shownTitle().text);
  site_->setStatusText(shown->statusText());
}

void CyubDesktop::selectPage(int index) {
  // The bound is the strip's tab count, not the page count.
  if (index < 0 || index >= stripCount()) return;
  strip()->model().setCurSel(index);
  activatePage(index);
}

void CyubDesktop::removePage(int index) {
  // The tab goes first, before the bounds check on the pages.
  if (tabstrip::TabStripWidget* shown = strip()) shown->model().deleteItem(index);
  if (index < 0 || index >= pageCount()) return;
  // The page leaves the vector before its window is destroyed.
  std::unique_ptr<CyubPage> gone = std::move(pages_[std::size_t(index)]);
  pages_.erase(pages_.begin() + index);
  writtenTitles_.erase(gone->pageId());
  gone->destroyWnd();
  gone.reset();
  // The page shown before stays current when a page before it goes.
  if (index < current_) --current_;
  // The clamp uses the tab count. With pages 0 to 2, removing current page 2 gives current 1; with
  // no strip, current becomes -1.
  if (current_ > stripCount() - 1) current_ = stripCount() - 1;
  if (current_ >= 0) {
    selectPage(current_);
  } else if (shown_ && site_ != nullptr && site_->frameExists()) {
    // The last page went: the frame shows no stale address, title or status text.
    site_->setAddressText("");
    site_->setTitleText("");
    site_->setStatusText("");
  }
}

bool CyubDesktop::mayClosePage(int index) {
  CyubPage* asked = page(index);
  // A page without unsaved edits goes without being asked.
  if (asked == nullptr || !asked->hasUnsavedEdits()) return true;
  if (index != current_) selectPage(index);  // the user sees which text is meant
  return asked->mayClose();
}

bool CyubDesktop::closePage(int index) {
  if (!mayClosePage(index)) return false;
  removePage(index);
  return true;
}

void CyubDesktop::closeOtherPages(int keep) {
  // Asking selects the page asked about; the page shown before is shown again after.
  const int shownId = page(current_) != nullptr ? page(current_)->pageId() : -1;
  // Going from the last page down keeps the indices below i valid as pages are removed.
  for (int i = pageCount() - 1; i >= 0; --i)
    if (i != keep && !closePage(i)) break;
  // The page shown before is found again by its id, because removals shift its index.
  for (int i = 0; i < pageCount(); ++i)
    if (pages_[std::size_t(i)]->pageId() == shownId && i != current_) selectPage(i);
}

bool CyubDesktop::mayCloseAllPages() {
  // This stops at the first page kept; pages asked earlier may have been selected in the meantime.
  for (int i = 0; i < pageCount(); ++i)
    if (!mayClosePage(i)) return false;
  return true;
}

bool CyubDesktop::hasUnsavedEdits() {
  for (auto& held : pages_)
    if (held->hasUnsavedEdits()) return true;
  return false;
}

bool CyubDesktop::nextPage() {
  if (page(current_) == nullptr || pageCount() < 2) return false;
  // This wraps around: with 3 pages and current 2, page 0 is selected next.
  selectPage(current_ + 1 < pageCount() ? current_ + 1 : 0);
  return true;
}

bool CyubDesktop::previousPage() {
  if (page(current_) == nullptr || pageCount() < 2) return false;
  selectPage(current_ > 0 ? current_ - 1 : pageCount() - 1);
  return true;
}

int CyubDesktop::findPageByCtrlId(int id) {
  for (int i = 0; i < pageCount(); ++i)
    if (pages_[std::size_t(i)]->ownsCtrlId(id)) return i;
  return -1;
}

CyubPage* CyubDesktop::findPageByScadaObj(YUB_IEntry* object) {
  // Only SCADA pages that have a SCADA page object are checked.
  for (auto& page : pages_)
    if (page->getType() == kPageScada && page->scadaPage() != nullptr &&
        page->scadaPage()->isWindow(object))
      return page.get();
  return nullptr;
}

// ---- tab texts ----------------------------------------------------------------------------

void CyubDesktop::insertTab(int index, const std::string& text) {
  // The tab's data is its page's id (the page is appended with it), so that a moved tab
  // names the page it belongs to.
  const CyubPage* owner = page(index);
  // Without a strip no tab is inserted; the tab's data is 0 when no page exists at index yet.
  if (tabstrip::TabStripWidget* shown = strip()) {
    shown->model().insertItem(index, tabText(text),
                              owner != nullptr ? uint32_t(owner->pageId()) : 0);
    // The tip starts from the raw text, with no mark.
    setTabTip(index, {{}, text, false});
  }
}

void CyubDesktop::refreshTabTitle(int index) {
  CyubPage* shown = page(index);
  if (shown == nullptr || !strip() || index >= stripCount()) return;
  const std::optional<ShownTitle> title = shown->shownTabTitle();
  // The title is recorded even when absent, so refreshChangedTabTitles leaves the tab alone until
  // the title changes.
  writtenTitles_[shown->pageId()] = title;
  if (!title) return;
  strip()->model().setItemText(index, tabText(*title));
  setTabTip(index, *title);
}

void CyubDesktop::refreshChangedTabTitles() {
  for (int i = 0; i < pageCount(); ++i) {
    CyubPage* shown = pages_[std::size_t(i)].get();
    const auto written = writtenTitles_.find(shown->pageId());
    // A page with no recorded title, or whose title differs from the recorded one, gets its tab
    // rewritten.
    if (written == writtenTitles_.end() || written->second != shown->shownTabTitle())
      refreshTabTitle(i);
  }
}

void CyubDesktop::noteTitleWritten(int pageId) {
  for (auto& held : pages_)
    if (held->pageId() == pageId) writtenTitles_[pageId] = held->shownTabTitle();
}

// This calls strip() without a check; its callers check for a strip first.
void CyubDesktop::setTabTip(int index, const ShownTitle& title) {
  // A tab cut short can still be read whole in its tip.
  const std::string whole = title.mark + title.text;
  // Mark plus text longer than 12 bytes gets a tip holding it whole; otherwise the tip is emptied.
  strip()->model().setItemTooltipText(
      whole.size() > std::size_t(kTabTextBytes) ? whole : std::string(), index);
}

void CyubDesktop::refreshTabTitles() {
  for (int i = 0; i < pageCount(); ++i) refreshTabTitle(i);
}

void CyubDesktop::showLoading(int index) {
  if (page(index) == nullptr || !strip() || index >= stripCount()) return;
  // The loading text goes through the same 12-byte tab rule.
  strip()->model().setItemText(index, tabText(kLoadingText));
}

void CyubDesktop::tabMoved(const tabstrip::TabNotification& note) {
  // Only the move notification is handled here.
  if (note.code != tabstrip::kNotifyMoved) return;
  int from = -1;
  for (int i = 0; i < pageCount(); ++i)
    if (uint32_t(pages_[std::size_t(i)]->pageId()) == note.data) from = i;
  // note.item is the tab's new index.
  const int to = note.item;
  if (from < 0 || to < 0 || to >= pageCount()) return;
  std::unique_ptr<CyubPage> moved = std::move(pages_[std::size_t(from)]);
  pages_.erase(pages_.begin() + from);
  pages_.insert(pages_.begin() + to, std::move(moved));
  // The strip selected the moved tab.
  activatePage(to);
}

}  // namespace browser
