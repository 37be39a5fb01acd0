// A desktop: one named group of pages in the browser view, with its own page strip. Tab i
// of the strip is page i and the strip's selection is the current page, after every
// operation, dragging a tab included (the view hands the strip's move notification to
// tabMoved). The desktop turns commands into pages: it selects a page that already shows
// the command or appends a page of the kind the scheme asks for. GUI thread only.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objmodel/value.h"
#include "browser/pages/page_holder.h"
#include "browser/pages/page_site.h"
#include "browser/tabstrip/strip_types.h"

namespace tabstrip {
class TabStripWidget;
}

namespace browser {

// What a desktop asks of the view and the frame around it.
class DesktopSite : public PageSite {
public:
  // True when the id is the desktop strip's or any desktop claims it (ownsCtrlId).
  virtual bool ctrlIdTaken(int id) = 0;
  // Who hears the page strip's notifications (the view); may be null.
  virtual tabstrip::TabStripOwner* stripOwner() = 0;
  // While the main frame exists: the look of the strip is read, and the frame shows the
  // current page's address, title and status text (the page's own, CyubPage::statusText).
  virtual bool frameExists() = 0;
  virtual void setAddressText(const std::string& address) = 0;
  virtual void setTitleText(const std::string& title) = 0;
  virtual void setStatusText(const std::string& text) { (void)text; }
};

// The look file of page strips, under the web root.
inline constexpr char kPageStripLook[] = "/yubBrowserData/SCADA/system/tabPages.sca";

class CyubDesktop {
public:
  static constexpr int kFirstStripId = 2001;
  // The strip's band: 25 pixels high, 25 pixels below the view's top.
  static constexpr int kStripTop = 25, kStripHeight = 25;

  CyubDesktop(std::string name, std::string key, DesktopSite* site);
  // Destroys the strip, every page's window, then the pages.
  virtual ~CyubDesktop();
  CyubDesktop(const CyubDesktop&) = delete;
  CyubDesktop& operator=(const CyubDesktop&) = delete;

  // The page strip in the view's window: the first id from 2001 the view reports free, the
  // look (only while the frame exists), the move cursor, the button tips, the font. True.
  bool createWnd(int32_t parentWindow);
  // destroyWnd of every page, the pages deleted, no current page.
  void destroyPages();
  // The strip shown or hidden; every page hidden but, when visible, the current one.
  void show(bool visible);
  // The strip across the view, every page fitted.
  void resize();
  // True for the strip's id or any page's window id.
  virtual bool ownsCtrlId(int id);

  // ---- pages ----------------------------------------------------------------------------
  // Makes index current: the others hidden first, then it shown and the frame shows its
  // address, title and status text, while the desktop is shown (a hidden one only records the index).
  // An index outside the pages hides them all.
  void activatePage(int index);
  // Selects tab index (as a program would) and activates the page; nothing outside.
  void selectPage(int index);
  // Removes tab and page index; the page shown stays current (clamped to the last). A text
  // page with unsaved edits is shown and asks first (CyubPage::mayClose); kept when the user
  // cancels. True when the page went.
  bool closePage(int index);
  // Closes every page but keep, last first, each asking as closePage does; the first one
  // the user keeps ends it.
  void closeOtherPages(int keep);
  // Before the whole desktop goes: every page with unsaved edits is shown in turn and asks.
  // True when all may go (the edits saved or discarded), false at the first one kept.
  bool mayCloseAllPages();
  // True when a page holds unsaved edits.
  bool hasUnsavedEdits();
  // The next (previous) page, wrapping; false without a current page or with one page.
  bool nextPage();
  bool previousPage();
  int findPageByCtrlId(int id);
  // The SCADA page whose window object is the object, or whose page scripts know their
  // window by it (`$$scadaWnd`); null when none.
  CyubPage* findPageByScadaObj(YUB_IEntry* object);

  // ---- tab texts ------------------------------------------------------------------------
  void insertTab(int index, const std::string& text);
  // Each page's tab title (as a person reads it, CyubPage::shownTabTitle) through the
  // tab-text rule, the whole title in the tab's tip when cut short; a page that gives none
  // keeps its text.
  void refreshTabTitles();
  void refreshTabTitle(int index);
  // Only the tabs whose page's title changed since the tab was last written: what follows a
  // change of one page (it moved in its history, loaded another file, gained or lost an
  // unsaved-edits mark) without knowing which. A tab that shows its opener's note (or a
  // file's name) keeps it while its page stays as it was opened.
  void refreshChangedTabTitles();
  void showLoading(int index);
  // The strip moved a tab (its notification 2): the page moves the same way and stays
  // current. Other notifications are ignored.
  void tabMoved(const tabstrip::TabNotification& note);

  // ---- opening --------------------------------------------------------------------------
  // A page whose address is the command (bytes, case kept) is selected; otherwise the
  // scheme (any case) appends a web, LDL, text or SCADA page. False when nothing opened.
  bool openCmd(YUB_X& command);
  // A page file as a new SCADA page, its tab the file's name.
  void openFile(const std::string& path);
  // An HTML text as a new HTML page (three blanks on its tab).
  void openHtmlText(const std::string& html);

  const std::string& name() const { return name_; }
  const std::string& key() const { return key_; }
  int currentPage() const { return current_; }
  int pageCount() const { return int(pages_.size()); }
  CyubPage* page(int index) {
    return index >= 0 && index < pageCount() ? pages_[std::size_t(index)].get() : nullptr;
  }
  // The page strip; null without one, and once the window it was made in is gone (the strip
  // went with it).
  tabstrip::TabStripWidget* strip() const;
  int stripId() const { return stripId_; }

private:
  // A tab with the text at the end, a page of the kind with its window, opened with the
  // command (or the file), the last tab selected and activated.
  CyubPage& appendPage(int kind, const std::string& tab);
  void selectLast();
  void removePage(int index);
  // Shows page index when it has unsaved edits, and asks it (CyubPage::mayClose).
  bool mayClosePage(int index);
  int stripCount() const;
  // Tab index's tip: the whole title when the tab shows it cut short, else none.
  void setTabTip(int index, const ShownTitle& title);
  // The strip deleted while it still exists; none after.
  void deleteStrip();
  // Records the title the page with that id has now as the one its tab was written from.
  void noteTitleWritten(int pageId);

  std::string name_;
  std::string key_;
  DesktopSite* site_;
  // The window the strip and the pages' windows are children of. The strip is its child, so
  // it exists exactly while this handle is alive (the window layer kills the handles of a
  // window before its widgets go): strip_ is only used then.
  int32_t parent_ = 0;
  int stripId_ = 0;
  tabstrip::TabStripWidget* strip_ = nullptr;
  std::vector<std::unique_ptr<CyubPage>> pages_;
  int current_ = -1;
  // By page id: the page's title when its tab text was last written (at its opening, or
  // from the title itself); none when the page gave no title then.
  std::map<int, std::optional<ShownTitle>> writtenTitles_;
  // False between show(false) and show(true): the desktop's pages stay hidden.
  bool shown_ = true;
};

}  // namespace browser
