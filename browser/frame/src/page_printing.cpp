// The print commands on the current page.
#include "page_printing.h"

#include <QPrinter>

#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "gui/web_print.h"
#include "browser/html/html_page.h"
#include "browser/pages/page_holder.h"
#include "browser/pages/scada_page.h"
#include "browser/pages/text_page.h"

namespace browser {

// Every case that finds no page object, and any page type not listed, returns empty Pages; SCADA
// and text pages both print through the Qt widget of their window handle.
gui::print::Pages pagesOf(CyubPage& page) {
  switch (page.getType()) {
    case kPageScada:
      if (CyubPage_SCADA* scada = page.scadaPage())
        return gui::print::widgetPages(gui::qtWidget(scada->windowHandle()));
      return {};
    case kPageText:
      if (CyubPage_TXT* text = page.textPage())
        return gui::print::widgetPages(gui::qtWidget(text->windowHandle()));
      return {};
    case kPageHtml: {
      auto* html = dynamic_cast<CyubPage_HTML*>(page.htmlPage());
      if (html == nullptr || html->webView() == nullptr) return {};
      // Only the web view's integer handle is captured, so the returned printer callback keeps no
      // pointer to the page or its view.
      const int32_t window = html->webView()->handle();
      return [window](QPrinter& printer) { return gui::printWebView(window, printer); };
    }
    default:
      return {};
  }
}

void printPage(CyubPage* page, int command, QWidget* window) {
  if (page == nullptr) return;
  gui::print::Printing& printing = gui::print::Printing::ofProgram();
  // The document name is set before the command is looked at, so an unknown command still renames
  // the program's printing object while printing nothing.
  printing.setDocumentName(gui::qtText(page->shownTitle().text));
  const gui::print::Pages pages = pagesOf(*page);
  switch (command) {
    case 57607: printing.print(pages, window); break;
    case 57608: printing.printDirect(pages, window); break;
    case 57609: printing.preview(pages, window); break;
    default: break;
  }
}

}  // namespace browser
