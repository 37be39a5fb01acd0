// Installing the HTML page kind into the page holders, with the frame's settings it reads,
// and the embedded-browser window's request for a new page.
#pragma once
#include <functional>
#include <string>

#include "objmodel/value.h"

namespace browser {

class FrameModel;

// What HTML pages read of the frame, asked each time it is needed (the frame may change
// them while the browser runs). A missing function reads as 0 or "" (no frame).
struct HtmlPageSettings {
  std::function<int()> defaultBrowserType;  // the engine of a new page
  std::function<int()> htmlSwitchMode;      // how a hidden web view steps aside
  std::function<std::string()> userName;    // whose "ldl" folder LDL pages read
};

// The main program's one call: the HTML page kind installed for page holders
// (setHtmlPageKind), reading "defaultBrowserType", "HtmlSwitchCtrlMode" and the user from the
// frame, which must outlive the pages; and the QtWebEngine web view as the window layer's web
// view unless one is installed.
void installHtmlPages(const FrameModel& frame);
// The same with settings of the caller's (tests); installs no web view.
void installHtmlPages(HtmlPageSettings settings);
// The kind removed again: holders asked for HTML pages then hold none.
void uninstallHtmlPages();
const HtmlPageSettings& htmlPageSettings();

// The view's answer to an embedded-browser window that asks for a new page: the window's
// "getNewPageUrl"; a non-empty address becomes the deferred page command {"name": "newPage",
// "arg0": address} handed to `push` (the frame's queue). False, nothing pushed, without a
// window object or an address.
bool queueNewPageFromCefWnd(YUB_X& windowObject, const std::function<void(YUB_X&)>& push);

}  // namespace browser
