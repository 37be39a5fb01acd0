// Printing in the page editor: print (57607, Ctrl+P), print preview (57609) and print setup
// (57606) over the program's one printer.
#pragma once
#include "gui/print/print.h"

class QWidget;

namespace pageeditor {

class PageView;

// What a view prints: the pane of its selected tab, the design or preview window as the
// picture it paints, the source as its whole text in the edit's font. Null without a pane.
gui::print::Pages pagesOf(PageView& view);

// Runs print command `command` on the view (may be null: only print setup needs none);
// dialogs are modal over `window`.
void printCommand(int command, PageView* view, QWidget* window);

}  // namespace pageeditor
