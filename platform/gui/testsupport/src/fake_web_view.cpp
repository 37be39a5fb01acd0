/*
 * Test double for WebView: while an Installed object lives, the web view factory makes
 * FakeWebViews on a plain host window, each listed in a registry from construction to destruction.
 * Tests read the recorded navigations and drive the owner's callbacks by hand.
 */
#include "gui/testing/fake_web_view.h"

#include <algorithm>

namespace gui::testing {
namespace {

std::vector<FakeWebView*>& registry() {
  static std::vector<FakeWebView*> views;
  return views;
}

std::unique_ptr<WebView> makeFake(int32_t parent, int id, uint32_t style,
                                  WebViewEvents* events) {
  // The host gets an empty rect and no events; if the host is dead, as with a bad parent, the
  // factory gives null.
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

FakeWebView::Installed::Installed() : previous_(setWebViewFactory(&makeFake)) {}
// Puts back whatever factory was set before this object was made.
FakeWebView::Installed::~Installed() { setWebViewFactory(previous_); }

void FakeWebView::askNewWindow(const std::string& gbkUrl, bool userInitiated) {
  if (events != nullptr) events->onNewWindowRequested(gbkUrl, userInitiated);
}

void FakeWebView::finishLoad(bool ok) {
  if (events != nullptr) events->onLoadFinished(ok);
}

bool FakeWebView::navigate(std::string_view gbkUrl) {
  // An empty address is refused and not recorded.
  if (gbkUrl.empty()) return false;
  navigations.emplace_back(gbkUrl);
  url_ = gbkUrl;
  return true;
}

bool FakeWebView::navigatePost(std::string_view gbkUrl, std::string_view,
                               const std::vector<WebHeader>&) {
  return navigate(gbkUrl);
}

bool FakeWebView::back() { return true; }
bool FakeWebView::forward() { return true; }
bool FakeWebView::reload() { return true; }

}  // namespace gui::testing
