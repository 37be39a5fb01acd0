// What reaches the view from its children: the strips' notifications, the web controls'
// events, and the requests other parts queue for after the current event.
#include <QMetaObject>

#include "browser/core/frame_model.h"
#include "browser/tabstrip/tab_strip_widget.h"
#include "browser/view/browser_view.h"

namespace browser {

// ---- strips -------------------------------------------------------------------------------

void CyubBrowserView::onTabNotify(const tabstrip::TabNotification& note) {
  // Recorded before the sender is checked, so a notification from an id below kDesktopStripId is
  // ignored but its sender still becomes the last control.
  lastCtrlId_ = note.senderId;
  if (note.senderId < kDesktopStripId) return;
  switch (note.code) {
    case tabstrip::kNotifyClick:
      stripClicked(note);
      break;
    case tabstrip::kNotifyRightClick:
      popTabMenu(note);
      break;
    case tabstrip::kNotifyMoved:
      // Tabs and what they show move together.
      if (note.senderId == kDesktopStripId) {
        desktopMoved(note);
      } else if (CyubDesktop* owner = findDesktopByCtrlId(note.senderId)) {
        owner->tabMoved(note);
      }
      break;
    default:
      break;  // selection and highlight reports: the click already did what they say
  }
}

// The desktop strip and the pages strips share this code path; for the desktop strip, note.item is
// an index into desktops_.
void CyubBrowserView::stripClicked(const tabstrip::TabNotification& note) {
  if (note.senderId == kDesktopStripId) {
    if (!strip_) return;
    // Closing goes by the strip's current selection, not by note.item, whether the close part was
    // hit or a tab was clicked while the pointer was over its close icon.
    if (note.item == tabstrip::kPartClose ||
        (note.item >= 0 && strip_->isOverCloseIcon())) {
      closeDesktop(strip_->model().curSel());
    } else if (note.item >= 0 && note.item < strip_->model().count()) {
      strip_->model().setCurSel(note.item, true);
      setCurrentDesktop(note.item);
    }
    return;
  }
  // Any other sender id is a desktop's pages strip; an unknown id or a desktop without a strip
  // ends here.
  CyubDesktop* owner = findDesktopByCtrlId(note.senderId);
  if (owner == nullptr || owner->strip() == nullptr) return;
  if (note.item == tabstrip::kPartClose || (note.item >= 0 && owner->strip()->isOverCloseIcon()))
    closeSelectedTab(note.senderId);
  else if (note.item >= 0)
    owner->selectPage(note.item);
}

// note.data is the moved tab's tag, so the desktop is found by tag; if the tag appears more than
// once, the last match wins.
void CyubBrowserView::desktopMoved(const tabstrip::TabNotification& note) {
  int from = -1;
  for (int i = 0; i < int(tags_.size()); ++i)
    if (tags_[std::size_t(i)] == note.data) from = i;
  const int to = note.item;
  // desktops_ and tags_ stay parallel, so both are moved the same way. For example, with tags
  // {a,b,c}, data c and item 0: from is 2, and the order becomes c,a,b.
  if (from < 0 || to < 0 || to >= desktopCount()) return;
  std::unique_ptr<CyubDesktop> moved = std::move(desktops_[std::size_t(from)]);
  desktops_.erase(desktops_.begin() + from);
  // After the erase only count-1 entries remain, and to is at most count-1, so inserting there
  // stays in bounds.
  desktops_.insert(desktops_.begin() + to, std::move(moved));
  tags_.erase(tags_.begin() + from);
  tags_.insert(tags_.begin() + to, note.data);
  // The strip selected the moved tab.
  setCurrentDesktop(to);
}

// ---- web controls -------------------------------------------------------------------------

void CyubBrowserView::webBeforeNavigate(int ctrlId) {
  lastCtrlId_ = ctrlId;
  CyubDesktop* owner = nullptr;
  int index = -1;
  // Controls that belong to no page are dropped; otherwise owner and index name the page being
  // navigated.
  if (!pageOfCtrlId(ctrlId, owner, index)) return;
  owner->showLoading(index);
  // Another document: the old one's status text goes with it.
  if (CyubPage* page = owner->page(index)) page->clearStatusText();
}

void CyubBrowserView::webNavigateComplete(int ctrlId) {
  lastCtrlId_ = ctrlId;
  CyubDesktop* owner = nullptr;
  int index = -1;
  if (!pageOfCtrlId(ctrlId, owner, index)) return;
  owner->refreshTabTitle(index);
  if (frame_ != nullptr) frame_->refreshTitleAndAddress();
}

bool CyubBrowserView::webNewWindow(int ctrlId, uint32_t flags, const std::string& url) {
  lastCtrlId_ = ctrlId;
  // Returning true means the control opens no window itself. Returning false lets the control open
  // it. Any other flag opens the address here.
  if (flags == kNewWindowCancel) return true;
  if (flags == kNewWindowToControl) return false;
  // A page's script chose the address: it opens like any address but starts no program.
  openAddress(url, false);
  return true;
}

// ---- the frame ----------------------------------------------------------------------------

void CyubBrowserView::setAddressText(const std::string& address) {
  if (frame_ != nullptr) frame_->setAddressText(address);
}

void CyubBrowserView::setTitleText(const std::string& title) {
  if (frame_ != nullptr) frame_->setTitleText(title);
}

void CyubBrowserView::setStatusText(const std::string& text) {
  if (frame_ != nullptr) frame_->setStatusText(text);
}

// Null when there is no frame, so callers must check the result.
YUB_IEntry* CyubBrowserView::frameFace() { return frame_ != nullptr ? frame_->face() : nullptr; }

// ---- queued requests ----------------------------------------------------------------------

void CyubBrowserView::postCloseSelectedTab(int stripId) {
  // The close runs after the current event has returned, rather than inside the handler that asked
  // for it.
  QMetaObject::invokeMethod(
      this, [this, stripId] { closeSelectedTab(stripId); }, Qt::QueuedConnection);
}

void CyubBrowserView::postActivateCurrentPage() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (CyubDesktop* shown = currentDesktop()) {
          const int index = shown->currentPage();
          // Activating -1 first forces the same index to be activated again even though it is
          // already current. For example, 2 becomes -1 and then 2.
          shown->activatePage(-1);
          shown->activatePage(index);
        }
      },
      Qt::QueuedConnection);
}

void CyubBrowserView::postRefreshTitles() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Only the shown desktop's tabs are refreshed here, whereas postRefreshChangedTitles goes
        // through every desktop.
        if (CyubDesktop* shown = currentDesktop()) shown->refreshTabTitles();
        if (frame_ != nullptr) frame_->refreshTitleAndAddress();
      },
      Qt::QueuedConnection);
}

void CyubBrowserView::postRefreshChangedTitles() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Each desktop refreshes only the titles that changed, and the frame's title and address
        // follow once at the end.
        for (const auto& desktop : desktops_) desktop->refreshChangedTabTitles();
        if (frame_ != nullptr) frame_->refreshTitleAndAddress();
      },
      Qt::QueuedConnection);
}

}  // namespace browser
