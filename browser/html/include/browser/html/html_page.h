// The HTML page: web addresses ("http:", "https:", "file:") and LDL pages ("ldl:") shown by one
// of two engines. Engine 0 is a web view of the window layer (gui::WebView), a child window of
// the browser view whose events the page reports to the view through the page site; engine 1
// is a window of the embedded-browser module ("CEF::newCefWnd"), driven by method name. A new
// page takes the frame's default browser type as its engine; the tab menu can switch a page to
// the other engine. GUI thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "gui/web_view.h"
#include "objmodel/value.h"
#include "browser/pages/failure_note.h"
#include "browser/pages/page.h"

namespace browser {

class CyubPage_HTML final : public YUB_IPage, private gui::WebViewEvents {
public:
  // The first control id a page's web control or embedded window may take.
  static constexpr int kFirstCtrlId = 1000;
  // The local server's address prefix and the extension of its pages.
  static constexpr char kLocalServerPrefix[] = "http://127.0.0.1:90/";
  static constexpr char kLocalPageExtension[] = ".yubx";

  // Engine 0 or 1 (the frame's default browser type; 0 without a frame).
  explicit CyubPage_HTML(int engine);
  ~CyubPage_HTML() override;
  CyubPage_HTML(const CyubPage_HTML&) = delete;
  CyubPage_HTML& operator=(const CyubPage_HTML&) = delete;

  bool save() override { return false; }
  int getType() override { return kPageHtml; }
  // The page's window 60 pixels below the parent's top with the first free id from 1000.
  // Engine 0: the web view, shown and silent. Engine 1: "CEF::newCefWnd", its window made,
  // given the frame's face and shown. True on both (also when nothing could be made); false
  // for any other engine.
  bool createWnd(int32_t parentWindow) override;
  // A text is the address; an object gives "cmd", "note" and "post". Web addresses are
  // navigated to (a POST of "post" when it is not empty); "ldl:" builds the LDL page and, on
  // engine 0, writes it into the document. False for any other address or no command.
  bool openCmd(YUB_X& command) override;
  // Engine 0 only: the web view's id. An embedded window never claims its id.
  bool ownsCtrlId(int id) override;
  // The web view destroyed, the window object released, the note forgotten.
  void destroyWnd() override;
  // Engine 0: per the frame's HTML switch mode, 0 raises or lowers the view in place, any
  // other mode fits a shown view and shrinks a hidden one to an empty rectangle. Engine 1:
  // the embedded window shown or hidden, raised or lowered.
  void show(bool visible) override;
  // The window over the parent's client area from 50 pixels down.
  void resize() override;
  void goBack() override;
  void goForward() override;
  void refresh() override;
  // Engine 0: the document's title, else the note, else the address. Engine 1: the window's.
  bool getTitle(std::string& out) override;
  // Engine 0: the document's title or the note (an LDL page without either: its command);
  // false without a document. Engine 1: as getTitle.
  bool getTabTitle(std::string& out) override;
  bool getUrl(std::string& out) override;
  // Engine 1 with true: the embedded window redrawn and brought to the front. Always true.
  bool activate(bool on) override;

  // Engine 0: the web view loads the address (POST of the form data when there is some),
  // the address kept as the last address. Engine 1: "navigate" to the embedded window.
  void navigate(const std::string& address, const std::string& formData);
  // To engine 1 (nothing when on it): the address read, the web view destroyed, the
  // embedded window made, fitted and sent the address.
  void switchToEmbedded();
  // To engine 0 (nothing when on it): the embedded window's address read, the window object
  // released, the web view made, fitted and sent the address. When the embedded window gives
  // no address (no embedded-browser module), the address the page was last sent on engine 1.
  void switchToWebBrowser();

  // True when the last address is a page of the local server: the prefix in any case and
  // the extension in any case.
  bool isLocalServerPage() const;
  // The last address after the local server's prefix; "" and false when it is no local page.
  bool localServerPath(std::string& out) const;

  // Engine 0 with a document: the text shown as the document (with the local start document
  // as its base) and the last address emptied. False otherwise.
  bool writeHtml(const std::string& html);
  // Engine 0: an empty document.
  void resetDocument();
  // Engine 0 without a document: the local start document loaded.
  void ensureDocument();

  // Engine 0 whose web view could not be made: the note in the page's place tells why.
  const FailureNote& failure() const { return failure_; }
  // Why no web view can be made here, or empty when one can (as root the engine refuses to
  // start with its sandbox, which only the environment switches off).
  static std::string webViewUnavailableReason();

  int engine() const { return engine_; }
  const std::string& lastAddress() const { return lastAddress_; }
  const std::string& note() const { return note_; }
  gui::WebView* webView() { return view_.get(); }
  YUB_X& windowObject() { return window_; }
  // The local start document: "file://" + the parent of the program folder (without its
  // drive) + "/wwwroot/yubBrowserData/index.html".
  static std::string startDocumentUrl();

private:
  // The web view's events, reported to the view by the control's id.
  void onLoadStarted(std::string_view url) override;
  void onLoadFinished(bool ok) override;
  void onUrlChanged(std::string_view url) override;
  void onNewWindowRequested(std::string_view url, bool userInitiated) override;

  int ctrlId() const;
  int32_t embeddedWindow() const;
  void makeWebView(int id, gui::WindowRect rect);
  void makeEmbedded(int id, gui::WindowRect rect);

  int32_t parent_ = 0;
  std::string lastAddress_;
  int engine_ = 0;
  // With a web view: the note of a refused "ldl:" command goes (a new command, a step in
  // the view's history, a reload).
  void forgetRefusal();
  // Writes the LDL page of an "ldl:" command; runs under the script lock (its script runs).
  void openLdl(const std::string& cmd);

  std::unique_ptr<gui::WebView> view_;
  YUB_X window_;
  std::string note_;
  std::string embeddedAddress_;  // the last address sent to the embedded window
  std::string ldlCommand_;       // the "ldl:" command whose page the document shows
  FailureNote failure_;
};

// The address a web view is sent for a page address: a "file:" address of a path with a
// drive ("file:///Z:/home/a.html", the system's form of an absolute path) becomes the
// operating system's file address; any other address is unchanged.
std::string webAddressOf(const std::string& address);

}  // namespace browser
