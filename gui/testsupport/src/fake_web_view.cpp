/*
 * Web view doubles that create a real window through the window layer and keep a process-wide list
 * of themselves, in construction order, that they leave when destroyed. The Installed guard swaps
 * in makeFake as the web view factory and puts the previous one back when it ends. Navigation
 * calls load nothing: they record the request and update url, title and hasDocument. The page-side
 * calls forward to the owner's events when there are any.
 */
#include "gui/testing/fake_web_view.h"

#include <algorithm>

namespace gui::testing {
namespace {

// A function-local static, made on first use.
std::vector<FakeWebView*>& registry() {
  static std::vector<FakeWebView*> views;
  return views;
}

std::unique_ptr<WebView> makeFake(int32_t parent, int id, uint32_t style,
                                  WebViewEvents* events) {
  // The host window gets the asked parent, id and style, an empty rect and no recorder. If it
  // fails to come up, no fake is made or listed.
  Window host = Window::create(parent, id, {}, style, nullptr);
  if (!host.alive()) return nullptr;
  return std::make_unique<FakeWebView>(host, events);
}

}  // namespace

FakeWebView::FakeWebView(Window host, WebViewEvents* owner) : WebView(host), events(owner) {
  registry().push_back(this);
}

FakeWebView::~FakeWebView() { std::erase(registry(), this); }

const std::vector<FakeWebView*>& FakeWebView::live() { return registry(); }

// previous_ holds whatever factory was set before, so guards must end in the reverse order of
// their creation.
FakeWebView::Installed::Installed() : previous_(setWebViewFactory(&makeFake)) {}
FakeWebView::Installed::~Installed() { setWebViewFactory(previous_); }

void FakeWebView::askNewWindow(const std::string& gbkUrl, bool userInitiated) {
  if (events != nullptr) events->onNewWindowRequested(gbkUrl, userInitiated);
}

// Reports the current address, the one from the last navigate or setHtml.
void FakeWebView::startLoad() {
  if (events != nullptr) events->onLoadStarted(url_);
}

void FakeWebView::changeTitle(const std::string& gbkTitle) {
  title_ = gbkTitle;
  if (events != nullptr) events->onTitleChanged(gbkTitle);
}

void FakeWebView::finishLoad(bool ok) {
  if (events != nullptr) events->onLoadFinished(ok);
}

// An empty address is refused and not recorded. Otherwise it is recorded, becomes the url, and
// clears the title.
bool FakeWebView::navigate(std::string_view gbkUrl) {
  if (gbkUrl.empty()) return false;
  navigations.emplace_back(gbkUrl);
  url_ = gbkUrl;
  title_.clear();
  hasDocument_ = true;
  return true;
}

bool FakeWebView::navigatePost(std::string_view gbkUrl, std::string_view body,
                               const std::vector<WebHeader>& headers) {
  // Goes through navigate, so a POST also appears in navigations, and an empty address records
  // nothing in either list.
  if (!navigate(gbkUrl)) return false;
  posts.push_back({std::string(gbkUrl), std::string(body), headers});
  return true;
}

bool FakeWebView::setHtml(std::string_view gbkHtml, std::string_view gbkBaseUrl) {
  // A base is required. It becomes the url, as with a navigation.
  if (gbkBaseUrl.empty()) return false;
  html = gbkHtml;
  baseUrl = gbkBaseUrl;
  url_ = gbkBaseUrl;
  title_.clear();
  hasDocument_ = true;
  return true;
}

// Back, forward and reload always succeed and leave the url and title as they were.
bool FakeWebView::back() {
  moves.emplace_back("back");
  return true;
}
bool FakeWebView::forward() {
  moves.emplace_back("forward");
  return true;
}
bool FakeWebView::reload() {
  moves.emplace_back("reload");
  return true;
}

}  // namespace gui::testing
