// A web view: a child window that shows web pages. The interface is Qt-free; the one real
// implementation (QtWebEngine, yubGuiWeb) and test doubles install a factory here, so the
// window layer itself never loads a web engine. Texts are GBK, like every text of the layer.
// GUI thread only.
//
// A web view never opens a window of its own: a page's request for a new window (a link with
// a target, window.open) goes to WebViewEvents::onNewWindowRequested and nothing else
// happens; only the owner decides what the address means.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/export.h"
#include "gui/window.h"

namespace gui {

struct WebHeader {
  std::string name;
  std::string value;
};

// What the owner of a web view hears. Called on the GUI thread.
class WebViewEvents {
public:
  virtual ~WebViewEvents() = default;
  virtual void onLoadStarted(std::string_view gbkUrl) { (void)gbkUrl; }
  virtual void onLoadFinished(bool ok) { (void)ok; }
  virtual void onUrlChanged(std::string_view gbkUrl) { (void)gbkUrl; }
  virtual void onTitleChanged(std::string_view gbkTitle) { (void)gbkTitle; }
  // The page asked for a new window on the address; `userInitiated` when a user's click or
  // key asked for it. No window has been opened.
  virtual void onNewWindowRequested(std::string_view gbkUrl, bool userInitiated) {
    (void)gbkUrl, (void)userInitiated;
  }
};

class GUI_API WebView {
public:
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;
  // Destroys the view's window.
  virtual ~WebView();

  // The view's window: a child of the parent it was made for, with its control id and
  // style words; moved, shown and found among the parent's children like any window.
  Window window() const { return host_; }
  int32_t handle() const { return host_.handle(); }
  bool show(bool visible) { return host_.show(visible); }
  bool move(WindowRect rect) { return host_.move(rect); }

  // Loads the address (a URL; a bare path or host name is taken as a user would type it).
  // False for an empty address.
  virtual bool navigate(std::string_view gbkUrl) = 0;
  // Loads the address with a POST of `body` (its bytes as given, never converted) and the
  // extra headers.
  virtual bool navigatePost(std::string_view gbkUrl, std::string_view body,
                            const std::vector<WebHeader>& headers) = 0;
  // Shows the HTML text as the document, its links and resources taken relative to the base
  // address. False for an empty base.
  virtual bool setHtml(std::string_view gbkHtml, std::string_view gbkBaseUrl) = 0;
  // True once the view has a document: a load started or HTML was set.
  virtual bool hasDocument() const = 0;
  virtual bool back() = 0;
  virtual bool forward() = 0;
  virtual bool reload() = 0;
  // The address shown and the page's title; empty before anything loaded. A page without a
  // title of its own has none here (an engine that shows the address as the title in that
  // case answers empty). Addresses, here and in the events, lose no character: one that GBK
  // lacks comes percent-encoded, so the address opens the same page again.
  virtual std::string url() const = 0;
  virtual std::string title() const = 0;
  // Silent: the page shows no JavaScript dialog (alert, confirm and prompt answer as
  // dismissed) and writes no console output.
  virtual void setSilent(bool on) = 0;
  virtual bool silent() const = 0;

protected:
  explicit WebView(Window host) : host_(host) {}
  Window host_;
};

// Makes a view as a child of `parent` with the id and style words (WS_VISIBLE shows it,
// WS_DISABLED disables it); `events` (not owned, may be null) must outlive it. Null when no
// factory is installed or the parent is no window.
using WebViewFactory = std::unique_ptr<WebView> (*)(int32_t parent, int id, uint32_t style,
                                                    WebViewEvents* events);
// Installs the factory (null removes it) and answers the one it replaces.
GUI_API WebViewFactory setWebViewFactory(WebViewFactory factory) noexcept;
// Installs the factory only while none is installed; true when it is installed now.
GUI_API bool setWebViewFactoryIfNone(WebViewFactory factory) noexcept;
GUI_API std::unique_ptr<WebView> createWebView(int32_t parent, int id, uint32_t style,
                                               WebViewEvents* events);
// Installs, unless a factory is installed, the QtWebEngine view of yubGuiWeb.so (beside this
// library), which is loaded only when the first view is made: programs that never show a
// web page never load the engine's libraries. Without that library no view is made.
GUI_API void useQtWebViewOnDemand() noexcept;

}  // namespace gui
