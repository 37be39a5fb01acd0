// The HTML page kind as page holders get it, and its settings.
#include "browser/html/html_pages.h"

#include "browser/core/frame_model.h"
#include "gui/web_view.h"
#include "browser/html/html_page.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "browser/pages/page_site.h"

namespace browser {
namespace {

// The settings shared by every HTML page through htmlPageSettings and read at each use, so a later
// install changes what pages already made read.
HtmlPageSettings settings;

class HtmlKind final : public HtmlPageKind {
public:
  std::unique_ptr<YUB_IPage> make() override {
    // The engine is read when each page is made, so a changed frame setting reaches only pages
    // made afterwards.
    const int engine = settings.defaultBrowserType ? settings.defaultBrowserType() : 0;
    return std::make_unique<CyubPage_HTML>(engine);
  }
  // Only an HTML page on engine 0 takes text: a view without a document is first sent to the start
  // document, then emptied and written; any other page gives false.
  bool writeHtmlText(YUB_IPage& page, const std::string& html) override {
    auto* htmlPage = dynamic_cast<CyubPage_HTML*>(&page);
    if (htmlPage == nullptr || htmlPage->engine() != 0) return false;
    htmlPage->ensureDocument();
    htmlPage->resetDocument();
    return htmlPage->writeHtml(html);
  }
};

HtmlKind kind;

}  // namespace

void installHtmlPages(const FrameModel& frame) {
  // The functions hold the frame by reference, so every later read of the settings needs the frame
  // alive.
  installHtmlPages(HtmlPageSettings{[&frame] { return frame.defaultBrowserType(); },
                                    [&frame] { return frame.htmlSwitchMode(); },
                                    [&frame] { return frame.userName(); }});
  gui::useQtWebViewOnDemand();
}

void installHtmlPages(HtmlPageSettings s) {
  settings = std::move(s);
  setHtmlPageKind(&kind);
}

void uninstallHtmlPages() {
  setHtmlPageKind(nullptr);
  settings = {};
}

const HtmlPageSettings& htmlPageSettings() { return settings; }

bool queueNewPageFromCefWnd(YUB_X& windowObject, const std::function<void(YUB_X&)>& push) {
  std::string address;
  if (!Wrapper_YUB_ICefWnd(windowObject).getNewPageUrl(address) || address.empty()) return false;
  YUB_X command;
  objmodel::sendUtil_assureObject(&command);
  Wrapper_YUB_IContainer object(command);
  YUB_X name("name"), newPage("newPage"), arg("arg0"), url(address);
  object.set(&name, &newPage);
  object.set(&arg, &url);
  // Without a push function the command is built and dropped, yet the answer is still true.
  if (push) push(command);
  return true;
}

}  // namespace browser
