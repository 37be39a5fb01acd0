// The web view factory slot: the window layer hands out views without knowing any engine.
#include "gui/web_view.h"

#include <atomic>

namespace gui {
namespace {
std::atomic<WebViewFactory> gFactory{nullptr};
}

WebView::~WebView() { host_.destroy(); }

WebViewFactory setWebViewFactory(WebViewFactory factory) noexcept {
  return gFactory.exchange(factory);
}

bool setWebViewFactoryIfNone(WebViewFactory factory) noexcept {
  WebViewFactory none = nullptr;
  return gFactory.compare_exchange_strong(none, factory) || none == factory;
}

std::unique_ptr<WebView> createWebView(int32_t parent, int id, uint32_t style,
                                       WebViewEvents* events) {
  WebViewFactory factory = gFactory.load();
  if (factory == nullptr || !Window(parent).alive()) return nullptr;
  return factory(parent, id, style, events);
}

}  // namespace gui
