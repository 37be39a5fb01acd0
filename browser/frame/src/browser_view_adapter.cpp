// The frame's requests carried to the browser view and its pages.
#include "browser/frame/browser_view_adapter.h"

#include "browser/desktop/desktop.h"
#include "browser/frame/main_frame.h"
#include "gui/qt_window.h"
#include "browser/html/html_page.h"
#include "browser/pages/page_holder.h"
#include "page_printing.h"
#include "browser/view/browser_view.h"

namespace browser {
namespace {

// Implements FrameView by forwarding each request to a CyubBrowserView it creates. It also owns
// that view and deletes it when the adapter is destroyed.
class BrowserViewAdapter final : public FrameView {
public:
  BrowserViewAdapter(CMainFrame& frame, QWidget* parent)
      : view_(new CyubBrowserView(parent, &frame)) {}
  // A QPointer reads null once the view has been destroyed elsewhere, for example together with
  // its parent widget. Deleting null does nothing, so the view is never deleted twice.
  ~BrowserViewAdapter() override { delete view_.data(); }

  QWidget* widget() const { return view_.data(); }

  void create() override { view_->create(); }

  // Without a current page both strings are left untouched and false is returned.
  bool currentPageTitleAndUrl(std::string& title, std::string& url) override {
    CyubPage* page = view_->currentPage();
    if (page == nullptr) return false;
    page->getTitle(title);
    page->getUrl(url);
    return true;
  }
  // Unlike currentPageTitleAndUrl, this reads the title text and address the page displays.
  // CMainFrame::refreshTitleAndAddress writes these into the main bar.
  bool shownPageTitleAndAddress(std::string& title, std::string& address) override {
    CyubPage* page = view_->currentPage();
    if (page == nullptr) return false;
    title = page->shownTitle().text;
    address = page->shownAddress();
    return true;
  }
  bool setPageStatusText(const std::string& text) override {
    return view_->setPageStatusText(text);
  }
  // Answers 0 when there is no current page.
  int32_t currentPageId() override {
    CyubPage* page = view_->currentPage();
    return page != nullptr ? page->pageId() : 0;
  }
  // nullopt means there is no current desktop, which keeps it apart from a desktop whose key is
  // empty.
  std::optional<std::string> currentDesktopKey() override {
    CyubDesktop* desktop = view_->currentDesktop();
    if (desktop == nullptr) return std::nullopt;
    return desktop->key();
  }

  void goBack() override { view_->goBack(); }
  void goForward() override { view_->goForward(); }
  void refresh() override { view_->refresh(); }
  void openHome() override { view_->openHome(); }

  // An empty firstPage creates the desktop without opening any file here.
  void newDesktop(const std::string& title, const std::string& key,
                  const std::string& firstPage) override {
    view_->newDesktop(title, key);
    if (!firstPage.empty()) view_->openFile(firstPage);
  }
  void openDesktop(const std::string& key) override { view_->openDesktop(key); }
  void closeAllDesktops() override { view_->closeAllDesktops(); }
  bool mayCloseAllPages() override { return view_->mayCloseAllDesktops(); }

  void openCmd(YUB_X& command, bool programsAllowed) override {
    view_->openCmd(command, programsAllowed);
  }
  void openCmdText(const std::string& command, const std::string& note) override {
    view_->openCmdText(command, note);
  }
  void openHtmlText(const std::string& html) override { view_->openHtmlText(html); }
  void openLocalFile(const std::string& path) override { view_->openLocalFile(path); }

  // False when no page holds this object; otherwise only that page refreshes.
  bool refreshPageOf(YUB_IEntry* scadaWindow) override {
    CyubPage* page = view_->findPageByScadaObj(scadaWindow);
    if (page == nullptr) return false;
    page->refresh();
    return true;
  }
  // Returns false without touching any titles when there is no page or the page is not a
  // kPageScada page. Otherwise the title refresh is posted even if openScadaFile fails, and the
  // load result is returned.
  bool reloadPageOf(YUB_IEntry* scadaWindow, const std::string& file) override {
    CyubPage* page = view_->findPageByScadaObj(scadaWindow);
    if (page == nullptr || page->getType() != kPageScada) return false;
    const bool loaded = page->openScadaFile(file);
    // The page shows another file: its tab, and the frame's title and address, follow; the
    // other tabs keep their texts.
    view_->postRefreshChangedTitles();
    return loaded;
  }

  void postRefreshTitles() override { view_->postRefreshTitles(); }
  // Only a page of the embedded-browser engine (1) needs its activation again.
  void postActivateCurrentPage() override {
    CyubPage* page = view_->currentPage();
    // dynamic_cast yields null for any other page class, so engine() is only asked of a
    // CyubPage_HTML.
    auto* html = page != nullptr ? dynamic_cast<CyubPage_HTML*>(page->htmlPage()) : nullptr;
    if (html != nullptr && page->getType() == kPageHtml && html->engine() == 1)
      view_->postActivateCurrentPage();
  }

  void closeCurrentPage() override { view_->closeCurrentPage(); }
  // Nothing happens without a current desktop, and the same holds for previousPage.
  void nextPage() override {
    if (CyubDesktop* desktop = view_->currentDesktop()) desktop->nextPage();
  }
  void previousPage() override {
    if (CyubDesktop* desktop = view_->currentDesktop()) desktop->previousPage();
  }
  void saveCurrentPage() override { view_->saveCurrentPage(); }
  void editWithScadaTool() override { view_->editWithScadaTool(); }
  // onCommand passes kPrint, kPrintDirect or kPrintPreview here as the command. The current page
  // is passed on even when it is null.
  void printCurrentPage(int command) override {
    printPage(view_->currentPage(), command, view_->window());
  }

private:
  QPointer<CyubBrowserView> view_;
};

}  // namespace

// Converts the parent window handle to a widget and hands the new view widget back through widget.
// CMainFrame::create keeps it as viewWidget_, and layoutClient then positions it below the bars.
std::unique_ptr<FrameView> makeBrowserView(CMainFrame& frame, int32_t parentWindow,
                                           QWidget*& widget) {
  auto adapter = std::make_unique<BrowserViewAdapter>(frame, gui::qtWidget(parentWindow));
  widget = adapter->widget();
  return adapter;
}

}  // namespace browser
