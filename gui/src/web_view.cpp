// The web view factory slot: the window layer hands out views without knowing any engine.
#include "gui/web_view.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/dylib.h"
#include "platform/ospath.h"

namespace gui {
namespace {
std::atomic<WebViewFactory> gFactory{nullptr};

// The web engine's view, from yubGuiWeb.so beside this library, loaded with the first view.
using EngineFactory = WebView* (*)(int32_t parent, int id, uint32_t style, WebViewEvents* events);

EngineFactory loadEngine() noexcept {
  static std::once_flag once;
  static EngineFactory factory = nullptr;
  std::call_once(once, [] {
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&loadEngine), &self) == 0 || self.dli_fname == nullptr)
      return;
    // The loader names this library by its operating-system path; libraries are opened by
    // their system path.
    std::string path = platform::fromOsPath(self.dli_fname);
    const std::size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) +
           "/yubGuiWeb.so";
    // Loaded for the process's life: views and the engine's threads live on.
    void* library = platform::openLibrary(path);
    if (library != nullptr)
      factory = reinterpret_cast<EngineFactory>(
          platform::findSymbol(library, "YUB_createQtWebView"));
  });
  return factory;
}

std::unique_ptr<WebView> engineOnDemand(int32_t parent, int id, uint32_t style,
                                        WebViewEvents* events) {
  EngineFactory factory = loadEngine();
  return std::unique_ptr<WebView>(factory != nullptr ? factory(parent, id, style, events)
                                                     : nullptr);
}

}  // namespace

void useQtWebViewOnDemand() noexcept { setWebViewFactoryIfNone(&engineOnDemand); }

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
