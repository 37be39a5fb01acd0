// Printing a web view through the web engine's own printing. The window layer answers it,
// so a program that can print web pages does not link the engine: a web view exists only
// once the engine (yubGuiWeb.so) is loaded, and the print goes through that loaded library.
#pragma once
#include <cstdint>

#include "gui/export.h"

class QPrinter;

namespace gui {

// Prints the document of the web view whose window is `webViewWindow` on the printer, the
// engine laying out its pages; returns when the engine has finished. False when the engine
// was never loaded, the window holds no web view, the view has no document yet, or the
// engine reports a failure.
GUI_API bool printWebView(int32_t webViewWindow, QPrinter& printer);

}  // namespace gui
