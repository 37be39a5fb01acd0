// The HTML brick: a web view inside a page. The brick raises no events of its own; a web
// page's request for a new window goes, unchanged, to the page window, whose decision alone
// acts on it, so web content can never make the host run anything.
#include <string_view>

#include "gui/window_styles.h"
#include "hosted_window.h"
#include "objmodel/named_call.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/hosted_bricks.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/records/ldl_lines.h"

namespace {

constexpr int32_t kFirstId = 1000;  // without a group

ScadaBrick_HTML& htmlOf(YUB_IEntry* self) {
  return *static_cast<ScadaBrick_HTML*>(static_cast<ScadaBrick*>(self));
}

// "navigate"(text): exactly one argument whose text is not empty; `url` stays.
uint8_t navigate(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  ScadaBrick_HTML& brick = htmlOf(self);
  if (!objmodel::argcIs(r, 1) || !objmodel::argsPresent(r)) return 0;
  YUB_IX* value = r->argv[0]->deref();
  std::string address;
  if (value == nullptr || !value->isString() || !value->getString(address) || address.empty())
    return 0;
  if (brick.browser != nullptr) brick.browser->navigate(address);
  return 1;
}

// "getNewURL": the empty text.
uint8_t getNewURL(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->result != nullptr) r->result->setString("");
  return 1;
}

const objmodel::NamedHandler kOwnMethods[] = {
    {"navigate", &navigate},
    {"getNewURL", &getNewURL},
};

}  // namespace

ScadaBrick_HTML::~ScadaBrick_HTML() { browser.reset(); }

uint8_t ScadaBrick_HTML::entry(YUB_CallRecord* record) noexcept {
  static const objmodel::NameTable own({kOwnMethods});
  return dispatchCall(record, ScadaCallRoute{windowNames(), own.get()});
}

gui::Control ScadaBrick_HTML::childControl() const {
  return gui::Control(browser != nullptr ? browser->handle() : 0);
}

void ScadaBrick_HTML::endContent() noexcept {
  browser.reset();
  font.reset();
  browserPage_ = nullptr;
  ScadaBrick::endContent();
}

bool ScadaBrick_HTML::initFromObject(scada::PageWindow* page, const YUB_X& object) {
  return createFromObject(page, page != nullptr ? page->rootGroup() : nullptr, object);
}

bool ScadaBrick_HTML::createFromObject(scada::PageWindow* page, ScadaBrick_Combination* group,
                                       const YUB_X& object) {
  ScadaBrick::initFromObject(page, object);
  YUB_X value;
  if (getProp(value, "url") && value.isString()) value.getString(url);
  createBrowser(page, group);
  return true;
}

void ScadaBrick_HTML::createForTool(scada::PageWindow* page, int32_t x, int32_t y) {
  if (page != nullptr) page->initToolBrickFrame(x, this, y);
  createBrowser(page, page != nullptr ? page->rootGroup() : nullptr);
}

void ScadaBrick_HTML::createBrowser(scada::PageWindow* page, ScadaBrick_Combination* group) {
  // Counted while an earlier view still answers its id.
  const int32_t id = group != nullptr ? group->firstFreeHtmlId() : kFirstId;
  browser.reset();
  browserPage_ = page;
  makeBrowser(page, id);
  // The groups above keep the id this brick answers.
  ScadaBrick_Combination::ctrlIdChanged(this);
}

void ScadaBrick_HTML::makeBrowser(scada::PageWindow* page, int32_t id) {
  if (page == nullptr) return;
  const uint32_t style = gui::win::WS_CHILD | gui::win::WS_VISIBLE |
                         (page->designMode() ? gui::win::WS_DISABLED : 0);
  browser = gui::createWebView(page->windowHandle(), id, style, this);
  if (browser == nullptr) return;
  // Silent: no script dialogs, no console output. (Theater mode has no meaning here.)
  browser->setSilent(true);
  moveChildWindow();
  if (!url.empty()) browser->navigate(url);
}

void ScadaBrick_HTML::onNewWindowRequested(std::string_view address, bool userInitiated) {
  if (browserPage_ != nullptr) browserPage_->requestNewWindow(address, userInitiated);
}

bool ScadaBrick_HTML::writeOwnDesignCode(std::string& out) {
  out += scadaLDL::line("url", url);
  return true;
}

bool ScadaBrick_HTML::getPropText(const char* propName, std::string& out) {
  if (ScadaBrick_BasicWndComponent::getPropText(propName, out)) return true;
  if (propName != nullptr && std::string_view(propName) == "url") {
    out = url;
    return true;
  }
  return ScadaBrick::getPropText(propName, out);
}

int32_t ScadaBrick_HTML::getChildHwnd() { return browser != nullptr ? browser->handle() : 0; }

int32_t ScadaBrick_HTML::getCtrlId() {
  return browser != nullptr ? browser->window().id() : 0;
}

void ScadaBrick_HTML::moveChildWindow() {
  scada_hosted::placeOverContent(*this, getChildHwnd());
}
