// The tab context menu of the strips: which entries a right click shows. The view builds the
// menu from these lines and carries out the chosen entry (CyubBrowserView::popTabMenu).
#pragma once
#include <vector>

#include "gui/chooser.h"

namespace browser {

// The entries by their menu ids.
enum TabMenuId : int {
  kTabNewDesktop = 1,
  kTabNewPage = 2,
  kTabCloseDesktop = 3,
  kTabCloseOtherDesktops = 4,
  kTabClosePage = 5,
  kTabCloseOtherPages = 6,
  kTabOpenInIE = 7,
  kTabOpenInFireFox = 8,
  kTabOpenInChrome = 9,
  kTabOpenInAllBrowsers = 10,
  kTabEditWithScadaTool = 11,
  kTabSwitchToEmbedded = 12,
  kTabSwitchToWebBrowser = 13,
  kTabEditScadaWithNotepad = 14,
  kTabEditScadaSourceWithNotepad = 15,
  kTabEditLocalPageWithNotepad = 16,
};

// What the menu depends on: the strip, the hit part of the right click (a tab index, or one
// of the strip's negative parts) and the current page of the current desktop.
struct TabMenuContext {
  bool desktopStrip = false;
  int hitPart = 0;
  int pageKind = 0;             // kPageNone without a current page
  int engine = 0;               // of an HTML page
  bool localServerPage = false; // of an HTML page
};

// The lines in menu order, separators included; empty for a click on a strip button.
std::vector<gui::MenuLine> tabMenuLines(const TabMenuContext& context);

}  // namespace browser
