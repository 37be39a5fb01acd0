// The web view on QtWebEngine (yubGuiWeb). A separate library, so only the programs that
// show web pages load the engine. As root the engine needs its sandbox off
// (QTWEBENGINE_DISABLE_SANDBOX=1); that is the environment's choice, never made here.
#pragma once
#include <cstdint>
#include <memory>

#include "gui/web_view.h"

namespace gui {

// A QtWebEngine view as a child of `parent` (see WebViewFactory). As root without the sandbox
// switched off in the environment the engine would end the process: null then, and one line
// to the debug output.
GUI_API std::unique_ptr<WebView> createQtWebView(int32_t parent, int id, uint32_t style,
                                                 WebViewEvents* events);
// Installs createQtWebView as the window layer's web view factory unless one is installed.
GUI_API void useQtWebView() noexcept;

}  // namespace gui

// createQtWebView by a name the window layer finds when it loads this library on demand
// (gui::useQtWebViewOnDemand); the caller owns the view.
extern "C" GUI_API gui::WebView* YUB_createQtWebView(int32_t parent, int id, uint32_t style,
                                                      gui::WebViewEvents* events);
