// What pages ask of the browser around them: the frame's script face (given to SCADA pages
// as `$$main`) and whether a control id is taken by a page window. The browser view answers
// it and installs itself as the process's one page site; without one there is no frame and
// no id is taken. Also the slot through which the HTML page kind is supplied.
#pragma once
#include <memory>
#include <string>

#include "objmodel/abi.h"
#include "pages/page.h"

namespace browser {

class PageSite {
public:
  virtual ~PageSite() = default;
  // The frame's `YUB_IEntry` face; null while there is no frame.
  virtual YUB_IEntry* frameFace() = 0;
  // True when a page of any desktop answers ownsCtrlId(id).
  virtual bool pageOwnsCtrlId(int id) = 0;
};

// The process's page site (null: none). GUI thread only.
PageSite* pageSite();
void setPageSite(PageSite* site);

// The first control id from `first` upward that no page window claims. A page whose
// window is not made yet claims nothing, so it never blocks its own id.
int firstFreePageCtrlId(int first);

// The HTML page kind, supplied by the HTML pages' library; while none is installed a
// holder asked for kind 1 holds no implementation.
class HtmlPageKind {
public:
  virtual ~HtmlPageKind() = default;
  // A new HTML page (getType 1).
  virtual std::unique_ptr<YUB_IPage> make() = 0;
  // Shows the HTML text in a page this kind made (engine 0: the document prepared and the
  // text written); false when that page cannot show it.
  virtual bool writeHtmlText(YUB_IPage& page, const std::string& html) = 0;
};

HtmlPageKind* htmlPageKind();
void setHtmlPageKind(HtmlPageKind* kind);

}  // namespace browser
