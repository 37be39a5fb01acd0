// The process's page site and HTML page kind.
#include "browser/pages/page_site.h"

namespace browser {
namespace {

PageSite* site = nullptr;
HtmlPageKind* html = nullptr;

}  // namespace

PageSite* pageSite() { return site; }
void setPageSite(PageSite* s) { site = s; }

int firstFreePageCtrlId(int first) {
  int id = first;
  while (site != nullptr && site->pageOwnsCtrlId(id)) ++id;
  return id;
}

HtmlPageKind* htmlPageKind() { return html; }
void setHtmlPageKind(HtmlPageKind* kind) { html = kind; }

}  // namespace browser
