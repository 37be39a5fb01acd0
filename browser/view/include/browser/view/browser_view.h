// The browser view: the client area under the main frame's bars. It holds the desktop strip
// and the desktops (tab i of the strip is desktop i, dragging included), owns the browser's
// plan of control ids, routes the notifications of the strips and the events of the web
// controls to the desktop and page they concern, and dispatches every address and command
// the browser opens (openCmd). Exactly one view exists; the rest of the browser reaches it
// through browserView(). What a command opens is decided by AddressDecider
// (address_decision.h); the view carries it out. GUI thread only.
//
// Control ids: 100 the SCADA window inside each toolbar bar; 1002-1004 the navigation, main
// and menu bars; web controls of HTML pages the first free id from 1000; the desktop strip
// 2000; page strips the first id from 2001 that neither the desktop strip nor a desktop
// claims; SCADA page windows and the edits of text pages the first free id from 4000 (free:
// no page of any desktop answers to it).
#pragma once
#include <QWidget>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/desktop/desktop.h"
#include "gui/window.h"
#include "objmodel/value.h"
#include "browser/tabstrip/strip_types.h"
#include "browser/tabstrip/tab_strip_widget.h"
#include "browser/view/address_decision.h"

namespace browser {

class FrameModel;

// What the view asks of the main frame. The frame implements it; a view without one (null)
// has no frame: no look files, no blacklist, no stored commands, no search engines.
class ViewFrame {
public:
  virtual ~ViewFrame() = default;
  // The configuration, blacklist, command lists and users.
  virtual FrameModel& model() = 0;
  // The caption and the address box follow the current page.
  virtual void refreshTitleAndAddress() = 0;
  virtual void setAddressText(const std::string& address) = 0;
  virtual void setTitleText(const std::string& title) = 0;
  // The frame's script face, given to SCADA pages as `$$main`; null while there is none.
  virtual YUB_IEntry* face() { return nullptr; }
  // Queues a deferred page command ({"name": "newPage", "arg0": address} …) that the frame
  // runs on a later tick.
  virtual void pushAsyncCmd(YUB_X& command) { (void)command; }
  // The status bar's first pane (GBK).
  virtual void setStatusText(const std::string& text) { (void)text; }
};

class CyubBrowserView final : public QWidget,
                              public DesktopSite,
                              public tabstrip::TabStripOwner {
public:
  static constexpr int kDesktopStripId = 2000;
  static constexpr int kStripHeight = 25;
  // Nested openings (a "cmd:" key naming another, a rewritten "file:" command, a bare word
  // turned into an address) deeper than this open nothing.
  static constexpr int kMaxOpenDepth = 16;

  // Empty: no strip, no desktop. Sets the process's view pointer and page site.
  CyubBrowserView(QWidget* parent, ViewFrame* frame);
  // Every desktop's strip and pages destroyed, the desktops deleted, the strip destroyed;
  // the view pointer and page site cleared.
  ~CyubBrowserView() override;
  CyubBrowserView(const CyubBrowserView&) = delete;
  CyubBrowserView& operator=(const CyubBrowserView&) = delete;

  // The desktop strip over the top 25 pixels (with a frame: its look file), its drag
  // cursor, button tips and font; with a frame, the frame's user reset (command lists
  // loaded, the default desktop opened on the home page). True.
  bool create();

  // ---- desktops -------------------------------------------------------------------------
  // A tab with the title (cut to the strip's 29 bytes, double-byte characters kept whole)
  // at the end, a desktop with its windows, made current.
  CyubDesktop* newDesktop(const std::string& title, const std::string& key);
  // The first desktop whose key is the name (bytes, case kept), made when none; selected.
  void openDesktop(const std::string& name);
  // Every desktop shown when it is index, hidden otherwise; the frame's title and address
  // follow the current page (empty without one).
  void setCurrentDesktop(int index);
  CyubDesktop* currentDesktop();
  CyubPage* currentPage();
  // Tab index deleted; the desktop there (when any) deleted; the current index clamped to
  // the tabs left and that desktop selected. A desktop holding unsaved text-page edits is
  // shown and its pages ask first (CyubDesktop::mayCloseAllPages); it stays when the user
  // keeps one (false).
  bool closeDesktop(int index);
  // Closes every desktop but keep, last first, each asking as closeDesktop does; the first
  // one kept ends it.
  void closeOtherDesktops(int keep);
  // Before the window closes: every page with unsaved edits, desktop by desktop, is shown
  // and asks. True when everything may go; false when the user keeps a page.
  bool mayCloseAllDesktops();
  // Every desktop closed as closing the browser does; no current desktop.
  void closeAllDesktops();
  // The desktop strip's selected desktop, or the selected page of a page strip.
  void closeSelectedTab(int stripId);
  void closeCurrentPage();
  // The current page saved (Ctrl+S); a text page that writes nothing says why in a box.
  void saveCurrentPage();
  bool ownsCtrlId(int id);
  CyubPage* findPageByCtrlId(int id);
  CyubDesktop* findDesktopByCtrlId(int id);
  CyubPage* findPageByScadaObj(YUB_IEntry* windowObject);
  // The page with the id over all desktops; null when none.
  CyubPage* findPageById(int32_t id);
  // A status text a script set ("setStatusbarText"): it belongs to the page whose opening
  // or refresh runs it (CyubPage::loadingPageId), else to the current page, and the frame
  // shows it while that page is current. False when there is no such page.
  bool setPageStatusText(const std::string& text);

  int desktopCount() const { return int(desktops_.size()); }
  CyubDesktop* desktop(int index) {
    return index >= 0 && index < desktopCount() ? desktops_[std::size_t(index)].get() : nullptr;
  }
  tabstrip::TabStripWidget* desktopStrip() const { return strip_.data(); }
  int currentDesktopIndex() const { return current_; }
  // The id of the child whose notification or event is being handled; -1 when none.
  int lastCtrlId() const { return lastCtrlId_; }

  // ---- opening in the current desktop (the default desktop made first when none) -------
  void openHome();
  // A page file as a new SCADA page. False only when no desktop could be made.
  bool openFile(const std::string& pagePath);
  void openHtmlText(const std::string& html);
  // A file chosen on disk (the Open dialog, the command line; a drive path or a page path)
  // opened as its kind: a local-server page on the server when it lies in the web root, else
  // a page saying that the server serves only the web root (naming it); a ".txt" file as a
  // text page; any other through "file://" + path, dispatched. True.
  bool openLocalFile(const std::string& path);
  // The current page's history, then its tab and the frame's title and address (queued);
  // nothing without a page.
  void goBack();
  void goForward();
  void refresh();

  // ---- dispatch -------------------------------------------------------------------------
  // Opens a command value (a text, or a command object with "cmd", "note", "cmds" …) as the
  // address decision (AddressDecider::decide) says. Without programsAllowed nothing it leads
  // to starts a program.
  void openCmd(YUB_X& command, bool programsAllowed);
  // A command object with "cmd" and "note", opened with programs allowed.
  void openCmdText(const std::string& cmd, const std::string& note);
  // The object's "cmds", each opened in index order; needs a current desktop.
  void runCmds(YUB_X& command, bool programsAllowed = true);
  // The console program on the script (a file path): the one way a console script starts,
  // for the bare word and "file:" alike; the program is named in the status bar when it
  // cannot start.
  void runConsole(const std::string& path);
  // An embedded-browser window asks for a new page: its "getNewPageUrl", when not empty,
  // queued with the frame as the deferred command "newPage". Nothing without a frame.
  void queueNewPageFromCefWnd(YUB_X& windowObject);

  // ---- queued on the GUI thread (run after the current event) ---------------------------
  void postCloseSelectedTab(int stripId);
  // The current desktop activates its current page again.
  void postActivateCurrentPage();
  // The current desktop rewrites its tab texts; then the frame its title and address.
  void postRefreshTitles();
  // After one page's title changed (it moved in its history, loaded another file, its edits
  // mark came or went): every desktop rewrites the tabs whose page's title changed, and
  // only those (CyubDesktop::refreshChangedTabTitles); then the frame its title and address.
  void postRefreshChangedTitles();
  // Shows desktop index when it holds unsaved edits, then lets its pages ask.
  bool mayCloseDesktop(int index);

  // ---- the tab context menu and the outside programs it starts ---------------------------
  // A right click on a strip (its notification): a right-clicked tab is selected in its strip
  // only, the menu of tab_menu.h is shown at the click, and the chosen entry carried out.
  void popTabMenu(const tabstrip::TabNotification& note);
  // The current HTML page's address to "Util::shellExecute" with the program name.
  void openInBrowser(const std::string& program);
  // The current SCADA page's file in the page editor.
  void editWithScadaTool();
  // Says in the status bar that the program (a system path or a name) could not be started.
  void programNotStarted(const std::string& program);
  // An outside program started but failed: the status bar says why (GBK).
  void programFailed(const std::string& why);
  // Notepad++ on the current SCADA page's file, resolved as a page path; or on its source
  // (the path with "x" appended: "a.sca" gives "a.scax").
  void editScadaWithNotepad();
  void editScadaSourceWithNotepad();
  // Notepad++ on the web-root file of the current HTML page when it is a local server page.
  void editLocalPageWithNotepad();

  // ---- DesktopSite, PageSite, TabStripOwner ---------------------------------------------
  bool ctrlIdTaken(int id) override { return ownsCtrlId(id); }
  tabstrip::TabStripOwner* stripOwner() override { return this; }
  bool frameExists() override { return frame_ != nullptr; }
  void setAddressText(const std::string& address) override;
  void setTitleText(const std::string& title) override;
  void setStatusText(const std::string& text) override;
  YUB_IEntry* frameFace() override;
  bool pageOwnsCtrlId(int id) override { return findPageByCtrlId(id) != nullptr; }
  void pageTitleChanged() override { postRefreshChangedTitles(); }
  void pageStatusChanged() override { statusFollowsCurrentPage(); }
  void webBeforeNavigate(int ctrlId) override;
  void webNavigateComplete(int ctrlId) override;
  bool webNewWindow(int ctrlId, uint32_t flags, const std::string& url) override;
  void onTabNotify(const tabstrip::TabNotification& note) override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  // The current desktop, the default one ("默认 ", key "default") made when there is none.
  CyubDesktop* ensureDesktop();
  // The frame's title, address and status text from the current page, empty without one.
  void titlesFollowCurrentPage();
  // The frame's status text: the current page's own, empty without one.
  void statusFollowsCurrentPage();
  void stripClicked(const tabstrip::TabNotification& note);
  // What a right click on a strip concerns, found again once the menu closed (pages and
  // desktops may come and go while it is up): -1 and null for what is gone.
  struct TabMenuTarget {
    int stripId = 0;
    CyubDesktop* owner = nullptr;  // the page strip's desktop
    int desktopIndex = -1;         // the right-clicked desktop tab's desktop
    int pageIndex = -1;            // the right-clicked page tab's page, in `owner`
  };
  // Each strip's selected tab set back to the desktop or page it shows.
  void stripsFollowShownPages();
  // The tab menu's entry `id`, chosen for the target.
  void runTabMenuEntry(int id, const TabMenuTarget& target);
  // The desktop's index, -1 when it is no longer one of the view's.
  int indexOfDesktop(const CyubDesktop* desktop) const;
  // Notepad++ on a page path resolved to a file, `suffix` appended.
  void runNotepad(const std::string& pagePath, const std::string& suffix);
  void desktopMoved(const tabstrip::TabNotification& note);
  // The desktop and index of the page whose window has the id; false when none.
  bool pageOfCtrlId(int id, CyubDesktop*& desktop, int& index);
  // The dispatcher's steps after the depth check: the command's text decided on, then
  // carried out.
  void dispatch(YUB_X& command, bool programsAllowed);
  // The decision carried out for the command (null for a file chosen on disk, which decides
  // on no page of the command itself) and its note.
  void carryOut(const AddressDecision& decision, YUB_X* command, const std::string& note,
                bool programsAllowed);
  // A new command object whose "cmd" is the text, opened.
  void openAddress(const std::string& cmd, bool programsAllowed);

  ViewFrame* frame_;
  gui::Window client_;  // the window the strips and page windows are children of
  QPointer<tabstrip::TabStripWidget> strip_;
  std::vector<std::unique_ptr<CyubDesktop>> desktops_;
  // Tab data of each desktop's tab, so that a dragged tab names its desktop.
  std::vector<uint32_t> tags_;
  uint32_t nextTag_ = 1;
  int current_ = -1;
  int lastCtrlId_ = -1;
  int openDepth_ = 0;
};

// The process's one view; null while none exists.
CyubBrowserView* browserView();

}  // namespace browser
