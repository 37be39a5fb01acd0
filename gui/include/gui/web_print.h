// Printing a web view through the web engine's own printing (yubGuiWeb).
#pragma once
#include <cstdint>

#include "gui/export.h"

class QPrinter;

namespace gui {

// Prints the document of the web view whose window is `webViewWindow` on the printer, the
// engine laying out its pages; returns when the engine has finished. False when the window
// holds no web view, the view has no document yet, or the engine reports a failure.
GUI_API bool printWebView(int32_t webViewWindow, QPrinter& printer);

}  // namespace gui
