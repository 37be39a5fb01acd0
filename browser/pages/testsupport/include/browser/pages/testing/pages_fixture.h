// What the page tests share: an installation tree with the real runtime and modules, a view
// window offscreen, and a page site standing in for the browser view (the frame's face and
// the pages whose control ids count as taken).
#pragma once
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "browser/core/testing/browser_fixture.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "host/runtime/runtime_binding.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "browser/pages/page_holder.h"
#include "browser/pages/page_site.h"
#include "browser/pages/scada_page.h"
#include "browser/pages/text_page.h"

namespace pages_test {

// A page of the HTML kind that does nothing: where a test needs a page of that kind and not
// the engine behind it. A test overrides what it watches.
class NullHtmlPage : public browser::YUB_IPage {
public:
  bool save() override { return false; }
  int getType() override { return browser::kPageHtml; }
  bool createWnd(int32_t) override { return true; }
  bool openCmd(YUB_X&) override { return true; }
  bool ownsCtrlId(int) override { return false; }
  void destroyWnd() override {}
  void show(bool) override {}
  void resize() override {}
  void goBack() override {}
  void goForward() override {}
  void refresh() override {}
  bool getTitle(std::string&) override { return false; }
  bool getTabTitle(std::string&) override { return false; }
  bool getUrl(std::string&) override { return false; }
  bool activate(bool) override { return true; }
};

// The frame's face: answers nothing, as a frame that is not asked anything.
class FrameFace final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord*) noexcept override { return 0; }
};

class FakeView final : public browser::PageSite {
public:
  YUB_IEntry* frameFace() override { return hasFrame ? &face : nullptr; }
  bool pageOwnsCtrlId(int id) override {
    return std::any_of(pages.begin(), pages.end(),
                       [id](browser::YUB_IPage* page) { return page->ownsCtrlId(id); });
  }
  // The web controls' events, one line each: "before <id>", "complete <id>",
  // "newWindow <id> <flags> <address>".
  void webBeforeNavigate(int id) override { webEvents.push_back("before " + std::to_string(id)); }
  void webNavigateComplete(int id) override {
    webEvents.push_back("complete " + std::to_string(id));
  }
  bool webNewWindow(int id, uint32_t flags, const std::string& url) override {
    webEvents.push_back("newWindow " + std::to_string(id) + " " + std::to_string(flags) + " " +
                        url);
    return true;
  }
  FrameFace face;
  bool hasFrame = true;
  std::vector<browser::YUB_IPage*> pages;
  std::vector<std::string> webEvents;
};

// A page file whose script records which file ran in the page context's `$$mark`.
inline std::string markedPage(const std::string& mark) {
  return "$$mark = '" + mark + "';\r\n";
}

class PagesTest : public browser_test::BrowserTest {
protected:
  void SetUp() override {
    BrowserTest::SetUp();
    linkLibraries();
    ASSERT_TRUE(runtime.loadRuntimeAndModules(programFolder()));
    ASSERT_TRUE(runtime.moduleSlots()[3].isInt()) << "the SCADA module mounts";
    view = gui::Window::create(0, 0, {0, 0, 640, 480}, gui::win::WS_VISIBLE, nullptr);
    browser::setPageSite(&site);
  }
  void TearDown() override {
    holders.clear();
    browser::setPageSite(nullptr);
    view.destroy();
    runtime.unloadRuntimeAndModules();
    BrowserTest::TearDown();
  }

  // A holder of the kind with its window in the view, known to the site.
  browser::CyubPage& newPage(int kind) {
    holders.push_back(std::make_unique<browser::CyubPage>(kind));
    site.pages.push_back(holders.back().get());
    holders.back()->createWnd(view.handle());
    return *holders.back();
  }
  void closePage(browser::CyubPage& page) {
    site.pages.erase(std::find(site.pages.begin(), site.pages.end(), &page));
    page.destroyWnd();
    holders.erase(std::find_if(holders.begin(), holders.end(),
                               [&](const auto& p) { return p.get() == &page; }));
  }

  // The command object {"cmd": cmd, "note": note}.
  static YUB_X command(const std::string& cmd, const std::string& note = "") {
    YUB_X value;
    objmodel::sendUtil_assureObject(&value);
    Wrapper_YUB_IContainer object(value);
    YUB_X c("cmd"), cv(cmd), n("note"), nv(note);
    object.set(&c, &cv);
    if (!note.empty()) object.set(&n, &nv);
    return value;
  }

  // A member of a SCADA page's context; none when absent.
  static YUB_X contextMember(browser::CyubPage_SCADA& page, const char* name) {
    YUB_X context, key(name), value;
    objmodel::sendCall(page.windowObject().getObject(), "getContext", &context);
    Wrapper_YUB_IContainer(context).get(&key, &value);
    return value;
  }
  static std::string mark(browser::CyubPage_SCADA& page) {
    std::string text;
    contextMember(page, "$$mark").getString(text);
    return text;
  }

  hostkit::RuntimeBinding runtime;
  gui::Window view;
  FakeView site;
  std::vector<std::unique_ptr<browser::CyubPage>> holders;
};

}  // namespace pages_test
