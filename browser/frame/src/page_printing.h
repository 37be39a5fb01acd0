// Printing the browser's current page: print (57607, Ctrl+P), print direct (57608) and print
// preview (57609) over the program's one printer, whose settings stay between commands.
#pragma once
#include "gui/print/print.h"

class QWidget;

namespace browser {

class CyubPage;

// What the page prints: a SCADA page the picture its window paints (controls included), a
// text page its whole text in the edit window's font, an HTML page its document through the
// web engine's own printing. Null when the page has nothing to print (no window yet, a page
// of the embedded-browser engine).
gui::print::Pages pagesOf(CyubPage& page);

// Runs print command `command` on the page; dialogs are modal over `window`. Nothing without
// a page or with another command.
void printPage(CyubPage* page, int command, QWidget* window);

}  // namespace browser
