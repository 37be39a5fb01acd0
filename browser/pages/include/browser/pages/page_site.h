// What pages ask of the browser around them: the frame's script face (given to SCADA pages
// as `$$main`) and whether a control id is taken by a page window. The browser view answers
// it and installs itself as the process's one page site; without one there is no frame and
// no id is taken. Also the slot through which the HTML page kind is supplied.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "objmodel/abi.h"
#include "browser/pages/page.h"

namespace browser {

class PageSite {
public:
  virtual ~PageSite() = default;
  // The frame's `YUB_IEntry` face; null while there is no frame.
  virtual YUB_IEntry* frameFace() = 0;
  // True when a page of any desktop answers ownsCtrlId(id).
  virtual bool pageOwnsCtrlId(int id) = 0;
  // A page's tab title changed by itself (a text page gained or lost unsaved edits).
  virtual void pageTitleChanged() {}
  // A page's status text was emptied (CyubPage::clearStatusText).
  virtual void pageStatusChanged() {}

  // ---- events of the web controls of HTML pages (engine 0), by the control's id ----------
  // A navigation begins in the control.
  virtual void webBeforeNavigate(int ctrlId) { (void)ctrlId; }
  // A navigation completed (the address or the document changed).
  virtual void webNavigateComplete(int ctrlId) { (void)ctrlId; }
  // The page asked for a new window on the address (GBK). `flags` are the request's flags
  // (kNewWindowOther when the engine reports none). True: the request is cancelled (the
  // control opens nothing); false: it is left to the control.
  virtual bool webNewWindow(int ctrlId, uint32_t flags, const std::string& url) {
    (void)ctrlId, (void)flags, (void)url;
    return true;
  }
};

// The flags of a new-window request: 4 is cancelled, 5 left to the control; every other value
// (the one a web engine without such flags reports) opens the address as a page.
inline constexpr uint32_t kNewWindowCancel = 4, kNewWindowToControl = 5, kNewWindowOther = 0;

// The process's page site (null: none). GUI thread only.
PageSite* pageSite();
void setPageSite(PageSite* site);

// The first control id from `first` upward that no page window claims. A page whose
// window is not made yet claims nothing, so it never blocks its own id.
int firstFreePageCtrlId(int first);
// Where a local page's window (a SCADA page's or a text page's) looks for its control id:
// the two kinds share one range.
inline constexpr int kFirstLocalPageCtrlId = 4000;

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
