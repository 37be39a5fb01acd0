// The print commands of the page editor.
#include "pageeditor/page_printing.h"

#include <QPrinter>
#include <QTabBar>
#include <QWidget>

#include "gui/qt_interop.h"
#include "pageeditor/page_view.h"

namespace pageeditor {

namespace {

// The view's pane that its selected tab shows (the tab bar aside).
QWidget* shownPane(PageView& view) {
  QWidget* area = view.widget();
  if (area == nullptr) return nullptr;
  for (QWidget* child : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child != view.tabs() && !child->isHidden()) return child;
  return nullptr;
}

}  // namespace

gui::print::Pages pagesOf(PageView& view) {
  return gui::print::widgetPages(shownPane(view));
}

void printCommand(int command, PageView* view, QWidget* window) {
  gui::print::Printing& printing = gui::print::Printing::ofProgram();
  if (command == 57606) {
    printing.setup(window);
    return;
  }
  if (view == nullptr) return;
  printing.setDocumentName(gui::qtText(view->document()->title));
  if (command == 57607) printing.print(pagesOf(*view), window);
  if (command == 57609) printing.preview(pagesOf(*view), window);
}

}  // namespace pageeditor
