// The web view factory slot: the window layer hands out views without knowing any engine.
#include "gui/web_view.h"

#include "gui/web_print.h"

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

// The engine library beside this one, by its operating-system path; empty when unknown.
std::string engineOsPath() {
  Dl_info self{};
  if (::dladdr(reinterpret_cast<void*>(&engineOsPath), &self) == 0 || self.dli_fname == nullptr)
    return {};
  std::string path = self.dli_fname;
  const std::size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) +
         "/yubGuiWeb.so";
}

EngineFactory loadEngine() noexcept {
  static std::once_flag once;
  static EngineFactory factory = nullptr;
  std::call_once(once, [] {
    const std::string osPath = engineOsPath();
    if (osPath.empty()) return;
    // The loader names this library by its operating-system path; libraries are opened by
    // their system path. Loaded for the process's life: views and the engine's threads live
    // on.
    void* library = platform::openLibrary(platform::fromOsPath(osPath));
    if (library != nullptr)
      factory = reinterpret_cast<EngineFactory>(
          platform::findSymbol(library, "YUB_createQtWebView"));
  });
  return factory;
}

// The engine's print when the engine is loaded already (by this process's first web view,
// or linked in); null otherwise: without the engine there is no web view to print, and
// asking must not load it.
using EnginePrint = bool (*)(int32_t webViewWindow, QPrinter* printer);
EnginePrint loadedEnginePrint() noexcept {
  const std::string osPath = engineOsPath();
  if (osPath.empty()) return nullptr;
  void* library = ::dlopen(osPath.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto print = reinterpret_cast<EnginePrint>(::dlsym(library, "YUB_printQtWebView"));
  ::dlclose(library);  // only the count RTLD_NOLOAD added: the engine stays loaded
  return print;
}

std::unique_ptr<WebView> engineOnDemand(int32_t parent, int id, uint32_t style,
                                        WebViewEvents* events) {
  EngineFactory factory = loadEngine();
  return std::unique_ptr<WebView>(factory != nullptr ? factory(parent, id, style, events)
                                                     : nullptr);
}

}  // namespace

void useQtWebViewOnDemand() noexcept { setWebViewFactoryIfNone(&engineOnDemand); }

bool printWebView(int32_t webViewWindow, QPrinter& printer) {
  EnginePrint print = loadedEnginePrint();
  return print != nullptr && print(webViewWindow, &printer);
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
