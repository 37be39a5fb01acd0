// What the main frame and its application object ask of the browser view: the current
// desktop and page, opening commands and desktops, and the page look-ups the deferred page
// commands make. The real view answers through an adapter; tests answer with a recorder.
// GUI thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "objmodel/abi.h"
#include "objmodel/value.h"

namespace browser {

class FrameView {
public:
  virtual ~FrameView() = default;

  // The view's creation, once the frame holds it: the command lists loaded and the default
  // desktop opened on the home page (the frame's user reset).
  virtual void create() = 0;

  // The current page of the current desktop: its title ("getTitle") and address
  // ("getUrl"); false when there is no current desktop or page.
  virtual bool currentPageTitleAndUrl(std::string& title, std::string& url) = 0;
  // The same as a person reads them in the window's title and the address box
  // (CyubPage::shownTitle, shownAddress).
  virtual bool shownPageTitleAndAddress(std::string& title, std::string& address) {
    return currentPageTitleAndUrl(title, address);
  }
  // A status text a script set, given to the page it belongs to (the page loading, else the
  // current one), shown while that page is current; false when there is no page, and the
  // frame shows it itself.
  virtual bool setPageStatusText(const std::string& text) {
    (void)text;
    return false;
  }
  // The current page's id; 0 when there is none.
  virtual int32_t currentPageId() = 0;
  // The current desktop's key; nothing when there is no current desktop.
  virtual std::optional<std::string> currentDesktopKey() = 0;

  virtual void goBack() = 0;
  virtual void goForward() = 0;
  virtual void refresh() = 0;
  // The home page "/index.sca" as a new page of the current desktop (the default desktop
  // made first when there is none).
  virtual void openHome() = 0;

  // A new desktop with the title and key, made current; it opens `firstPage` unless empty.
  virtual void newDesktop(const std::string& title, const std::string& key,
                          const std::string& firstPage) = 0;
  // Selects the desktop with the key (compared with regard to case), made when missing.
  virtual void openDesktop(const std::string& key) = 0;
  // Closes every desktop with its pages.
  virtual void closeAllDesktops() = 0;
  // Before the window closes: pages with unsaved edits ask the user; false when one is to
  // stay (the window then stays open).
  virtual bool mayCloseAllPages() { return true; }

  // Opens a command value (its "cmd", "note" ...) through the address dispatch; programs
  // are started only when allowed (never for addresses chosen by web content).
  virtual void openCmd(YUB_X& command, bool programsAllowed) = 0;
  virtual void openCmdText(const std::string& command, const std::string& note) = 0;
  virtual void openHtmlText(const std::string& html) = 0;
  virtual void openLocalFile(const std::string& path) = 0;

  // The first page over all desktops whose SCADA window object is `scadaWindow` refreshed;
  // false when none matches.
  virtual bool refreshPageOf(YUB_IEntry* scadaWindow) = 0;
  // That page, when it is a SCADA page, loads the file and records "SCADA://" + file in its
  // history; false when none matches or it is no SCADA page.
  virtual bool reloadPageOf(YUB_IEntry* scadaWindow, const std::string& file) = 0;

  // The view's tab texts and the frame's title and address refreshed after the current
  // call returns (a page reported a title change).
  virtual void postRefreshTitles() = 0;
  // When the current page is an HTML page shown by the embedded-browser engine, the view
  // activates it again after the current call returns; otherwise nothing.
  virtual void postActivateCurrentPage() = 0;

  virtual void closeCurrentPage() = 0;
  virtual void nextPage() = 0;
  virtual void previousPage() = 0;
  virtual void saveCurrentPage() = 0;
  virtual void editWithScadaTool() = 0;
  // Print (57607), print direct (57608) or print preview (57609) of the current page.
  virtual void printCurrentPage(int command) { (void)command; }
};

}  // namespace browser
