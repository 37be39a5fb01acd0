// The HTML page's logic on the fake web view, in page holders over the real runtime and
// modules, with and without a stand-in embedded-browser module.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <filesystem>

#include "gui/lock_retry.h"
#include "gui/qt_window.h"
#include "gui/testing/fake_web_view.h"
#include "browser/html/html_page.h"
#include "browser/html/html_pages.h"
#include "browser/pages/testing/pages_fixture.h"
#include "platform/debug.h"
#include "yubtest/lock_holder.h"

namespace {

using browser::CyubPage_HTML;
using gui::testing::FakeWebView;

// A window's rectangle as "x,y,width,height"; "none" for a dead window.
std::string rectOf(const gui::Window& window) {
  const std::optional<gui::WindowRect> r = window.rect();
  if (!r) return "none";
  return std::to_string(r->x) + "," + std::to_string(r->y) + "," + std::to_string(r->width) +
         "," + std::to_string(r->height);
}

class HtmlPageTest : public pages_test::PagesTest {
protected:
  void SetUp() override {
    if (withCef_) {
      tree.write("bin/.keep", "");
      std::filesystem::create_symlink(FAKE_CEF_FOLDER "/yubCefClient.so",
                                      tree.path("bin/yubCefClient.so"));
    }
    PagesTest::SetUp();
    browser::installHtmlPages(browser::HtmlPageSettings{[this] { return defaultEngine; },
                                                        [this] { return switchMode; },
                                                        [] { return std::string("ann"); }});
  }
  void TearDown() override {
    browser::uninstallHtmlPages();
    PagesTest::TearDown();
  }

  // A new HTML page holder in the view, and its HTML page.
  CyubPage_HTML& newHtml() {
    browser::CyubPage& holder = newPage(browser::kPageHtml);
    auto* page = dynamic_cast<CyubPage_HTML*>(holder.htmlPage());
    EXPECT_NE(page, nullptr);
    return *page;
  }
  static FakeWebView& fakeOf(CyubPage_HTML& page) {
    return *static_cast<FakeWebView*>(page.webView());
  }
  static YUB_X post(const std::string& cmd, const std::string& form, const std::string& note) {
    YUB_X value = command(cmd, note);
    YUB_X name("post"), data(form);
    Wrapper_YUB_IContainer(value).set(&name, &data);
    return value;
  }
  // The lines the stand-in embedded-browser windows wrote, in order.
  std::vector<std::string> cefCalls() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::string& text = debug_.text();
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      if (line.rfind("cef ", 0) == 0) lines.push_back(line.substr(4));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }

  FakeWebView::Installed fakes_;
  platform::DebugCapture debug_;
  bool withCef_ = false;
  int defaultEngine = 0;
  int switchMode = 0;
};

class HtmlPageWithCefTest : public HtmlPageTest {
protected:
  HtmlPageWithCefTest() { withCef_ = true; }
};

TEST_F(HtmlPageTest, FormDataIsPostedWithTheFormHeadersAndEmptyDataIsAGet) {
  CyubPage_HTML& page = newHtml();
  FakeWebView& view = fakeOf(page);
  EXPECT_TRUE(view.silent());
  EXPECT_EQ(view.window().id(), 1000);

  YUB_X form = post("http://127.0.0.1/form", "a=1&b=%D6%D0", "");
  EXPECT_TRUE(page.openCmd(form));
  ASSERT_EQ(view.posts.size(), 1u);
  EXPECT_EQ(view.posts[0].url, "http://127.0.0.1/form");
  EXPECT_EQ(view.posts[0].body, "a=1&b=%D6%D0");
  ASSERT_EQ(view.posts[0].headers.size(), 2u);
  EXPECT_EQ(view.posts[0].headers[0].name + ": " + view.posts[0].headers[0].value,
            "Content-Type: application/x-www-form-urlencoded");
  EXPECT_EQ(view.posts[0].headers[1].name + ": " + view.posts[0].headers[1].value,
            "Cache-Control: no-cache");

  YUB_X empty = post("HTTPS://example.test/", "", "");
  YUB_X text("file:///tmp/a.html");
  YUB_X other("ftp://example.test/");
  EXPECT_TRUE(page.openCmd(empty));
  EXPECT_TRUE(page.openCmd(text));
  EXPECT_FALSE(page.openCmd(other));
  EXPECT_EQ(view.posts.size(), 1u);
  EXPECT_EQ(view.navigations, (std::vector<std::string>{"http://127.0.0.1/form",
                                                        "HTTPS://example.test/",
                                                        "file:///tmp/a.html"}));
  EXPECT_EQ(page.lastAddress(), "file:///tmp/a.html");
}

TEST_F(HtmlPageTest, TitlesFallBackFromTitleToNoteToAddress) {
  CyubPage_HTML& page = newHtml();
  FakeWebView& view = fakeOf(page);
  std::string title = "(unchanged)";
  // Before any document: no tab title; the title is the (empty) address.
  EXPECT_FALSE(page.getTabTitle(title));
  EXPECT_EQ(title, "");
  EXPECT_TRUE(page.getTitle(title));
  EXPECT_EQ(title, "");

  YUB_X plain("http://127.0.0.1/a");
  page.openCmd(plain);
  EXPECT_TRUE(page.getTitle(title));
  EXPECT_EQ(title, "http://127.0.0.1/a");
  EXPECT_TRUE(page.getTabTitle(title));
  EXPECT_EQ(title, "");

  YUB_X noted = command("http://127.0.0.1/b", "\xD6\xF7\xD2\xB3");  // "主页"
  page.openCmd(noted);
  EXPECT_TRUE(page.getTitle(title));
  EXPECT_EQ(title, "\xD6\xF7\xD2\xB3");
  EXPECT_TRUE(page.getTabTitle(title));
  EXPECT_EQ(title, "\xD6\xF7\xD2\xB3");

  view.changeTitle("Page B");
  EXPECT_TRUE(page.getTitle(title));
  EXPECT_EQ(title, "Page B");
  EXPECT_TRUE(page.getTabTitle(title));
  EXPECT_EQ(title, "Page B");
  EXPECT_TRUE(page.getUrl(title));
  EXPECT_EQ(title, "http://127.0.0.1/b");

  // The holder forwards; closing the window forgets the note.
  page.destroyWnd();
  EXPECT_EQ(page.note(), "");
  EXPECT_EQ(page.webView(), nullptr);
}

// An LDL page opened while another page's worker keeps the script lock: its script neither
// waits for the lock nor is lost; the table is written once the lock frees.
TEST_F(HtmlPageTest, AnLdlPageOpenedWhileAWorkerKeepsTheLockIsWrittenOnceItFrees) {
  writeUser("ann", "ldl/demo.yub", "$$me.props = newObject(); $$me.props.name = 'demo';\n");
  CyubPage_HTML& page = newHtml();
  FakeWebView& view = fakeOf(page);
  {
    yubtest::LockHolder worker;
    YUB_X ldl("LDL://query?ID=demo");
    EXPECT_TRUE(page.openCmd(ldl));
    EXPECT_FALSE(worker.guiThreadWaited());
    EXPECT_EQ(view.html, "");
  }
  EXPECT_TRUE(QTest::qWaitFor([] { return gui::pendingRetries() == 0; }, 60000));
  EXPECT_EQ(view.html, "<table border=\"1\"><td>name</td><td>demo</td><tr /></table>");
}

TEST_F(HtmlPageTest, LdlPagesAreWrittenIntoTheDocumentOnEngineZeroOnly) {
  writeUser("ann", "ldl/demo.yub", "$$me.props = newObject(); $$me.props.name = 'demo';\n");
  CyubPage_HTML& page = newHtml();
  FakeWebView& view = fakeOf(page);
  YUB_X web("http://127.0.0.1:90/a.yubx");
  page.openCmd(web);
  EXPECT_EQ(page.lastAddress(), "http://127.0.0.1:90/a.yubx");

  YUB_X ldl("LDL://query?ID=demo");
  EXPECT_TRUE(page.openCmd(ldl));
  EXPECT_EQ(view.html, "<table border=\"1\"><td>name</td><td>demo</td><tr /></table>");
  EXPECT_EQ(view.baseUrl, CyubPage_HTML::startDocumentUrl());
  EXPECT_EQ(CyubPage_HTML::startDocumentUrl(),
            "file://" + tree.path("wwwroot/yubBrowserData/index.html"));
  // Writing HTML forgets the address, so the page is no local server page any more.
  EXPECT_EQ(page.lastAddress(), "");
  EXPECT_FALSE(page.isLocalServerPage());
  // A view that had a document is not sent to the start document first.
  EXPECT_EQ(view.navigations.size(), 1u);
  // Without a title or a note of its own, the tab keeps the page's command as its label.
  std::string tab;
  EXPECT_TRUE(page.getTabTitle(tab));
  EXPECT_EQ(tab, "LDL://query?ID=demo");

  // A fresh view gets the start document before the table.
  CyubPage_HTML& fresh = newHtml();
  YUB_X refused("ldl://query?ID=../demo");
  EXPECT_TRUE(fresh.openCmd(refused));
  EXPECT_EQ(fakeOf(fresh).navigations,
            (std::vector<std::string>{CyubPage_HTML::startDocumentUrl()}));
  EXPECT_EQ(fakeOf(fresh).html, "");
  // The refused name is told in the page's place, not left blank; the next command clears it.
  const std::string& said = fresh.failure().text();
  EXPECT_EQ(said.rfind(std::string(browser::kFailureHeading) + "\nldl://query?ID=../demo\nLDL ", 0),
            0u)
      << said;
  // Shown, the note lies over the page's web view, which showing raises.
  fresh.show(true);
  QLabel* note = fresh.failure().label();
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->isHidden());
  EXPECT_EQ(note->parentWidget()->children().last(), note);
  EXPECT_TRUE(fresh.openCmd(ldl));
  EXPECT_EQ(fresh.failure().text(), "");
  fresh.openCmd(refused);
  fresh.goBack();
  EXPECT_EQ(fresh.failure().text(), "");

  // Engine 1 builds the page and shows nothing.
  defaultEngine = 1;
  CyubPage_HTML& embedded = newHtml();
  EXPECT_EQ(embedded.engine(), 1);
  EXPECT_TRUE(embedded.openCmd(ldl));
  EXPECT_EQ(embedded.webView(), nullptr);
  EXPECT_EQ(FakeWebView::live().size(), 2u);
}

TEST_F(HtmlPageTest, LocalServerPagesByPrefixAndExtensionInAnyCase) {
  CyubPage_HTML& page = newHtml();
  struct Case {
    const char* address;
    const char* path;  // null: no local server page
  } cases[] = {
      {"http://127.0.0.1:90/", nullptr},
      {"http://127.0.0.1:90/a.yub", nullptr},
      {"http://127.0.0.1:91/a.yubx", nullptr},
      {"http://localhost:90/a.yubx", nullptr},
      {"file:///a.yubx", nullptr},
      {"http://127.0.0.1:90/a.yubx", "a.yubx"},
      {"HTTP://127.0.0.1:90/Dir/Page.YUBX", "Dir/Page.YUBX"},
      {"http://127.0.0.1:90/.yubx", ".yubx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    YUB_X address(c.address);
    page.openCmd(address);
    std::string path = "(unchanged)";
    EXPECT_EQ(page.isLocalServerPage(), c.path != nullptr);
    EXPECT_EQ(page.localServerPath(path), c.path != nullptr);
    EXPECT_EQ(path, c.path ? c.path : "");
  }
}

TEST_F(HtmlPageTest, HiddenViewsStepAsideByTheSwitchMode) {
  CyubPage_HTML& first = newHtml();
  CyubPage_HTML& second = newHtml();
  EXPECT_EQ(fakeOf(second).window().id(), 1001);
  QWidget* widget = gui::qtWidget(first.webView()->handle());
  ASSERT_NE(widget, nullptr);
  first.resize();
  const std::string fitted = "0,50,640,430";
  EXPECT_EQ(rectOf(first.webView()->window()), fitted);

  // Mode 0: hidden in place, below its sibling; shown on top again.
  first.show(false);
  EXPECT_FALSE(widget->isVisible());
  EXPECT_EQ(rectOf(first.webView()->window()), fitted);
  EXPECT_EQ(widget->parentWidget()->children().indexOf(widget), 0);
  first.show(true);
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(widget->parentWidget()->children().back(), widget);

  // Any other mode: shrunk to nothing when hidden, fitted again when shown.
  switchMode = 1;
  first.show(false);
  EXPECT_EQ(rectOf(first.webView()->window()), "0,0,0,0");
  first.show(true);
  EXPECT_EQ(rectOf(first.webView()->window()), fitted);
}

TEST_F(HtmlPageTest, TheViewHearsTheControlsEventsByItsId) {
  CyubPage_HTML& page = newHtml();
  FakeWebView& view = fakeOf(page);
  YUB_X address("http://127.0.0.1/a");
  page.openCmd(address);
  view.startLoad();
  view.finishLoad(true);
  view.askNewWindow("http://127.0.0.1/popup", true);
  EXPECT_EQ(site.webEvents, (std::vector<std::string>{"before 1000", "complete 1000",
                                                      "newWindow 1000 0 http://127.0.0.1/popup"}));

  // Back, forward and refresh go to the control; the holder's history stays.
  browser::CyubPage& holder = *holders.back();
  holder.goBack();
  holder.goForward();
  holder.refresh();
  EXPECT_EQ(view.moves, (std::vector<std::string>{"back", "forward", "reload"}));
}

TEST_F(HtmlPageTest, WithoutTheEmbeddedBrowserSwitchingBackReopensTheAddress) {
  CyubPage_HTML& page = newHtml();
  YUB_X address("http://127.0.0.1/kept");
  page.openCmd(address);
  page.switchToEmbedded();
  EXPECT_EQ(page.engine(), 1);
  EXPECT_EQ(page.webView(), nullptr);
  EXPECT_TRUE(FakeWebView::live().empty());
  EXPECT_FALSE(page.ownsCtrlId(1000));
  std::string text = "(unchanged)";
  EXPECT_FALSE(page.getUrl(text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(page.getTitle(text));
  EXPECT_TRUE(page.activate(true));
  page.show(true);
  page.goBack();

  page.switchToWebBrowser();
  EXPECT_EQ(page.engine(), 0);
  ASSERT_NE(page.webView(), nullptr);
  EXPECT_EQ(fakeOf(page).navigations, (std::vector<std::string>{"http://127.0.0.1/kept"}));
  EXPECT_EQ(rectOf(fakeOf(page).window()), "0,50,640,430");
  EXPECT_TRUE(page.ownsCtrlId(1000));

  // queueNewPageFromCefWnd has nothing to ask.
  YUB_X none;
  int pushed = 0;
  EXPECT_FALSE(browser::queueNewPageFromCefWnd(none, [&](YUB_X&) { ++pushed; }));
  EXPECT_EQ(pushed, 0);
}

TEST_F(HtmlPageWithCefTest, SwitchingEnginesReopensTheSameAddress) {
  ASSERT_TRUE(runtime.moduleSlots()[8].isInt()) << "the stand-in embedded browser mounts";
  CyubPage_HTML& page = newHtml();
  YUB_X address("http://127.0.0.1/same");
  page.openCmd(address);
  debug_.clear();

  page.switchToEmbedded();
  EXPECT_EQ(page.engine(), 1);
  EXPECT_TRUE(FakeWebView::live().empty());
  std::vector<std::string> calls = cefCalls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "createWnd(object)");
  EXPECT_EQ(calls[1], "setYubHandler(object)");
  EXPECT_EQ(calls.back(), "navigate('http://127.0.0.1/same', '')");
  // The window was made with the first free id and the rectangle 60 pixels down, then
  // fitted 50 pixels down; it claims no id.
  const int32_t window = Wrapper_YUB_ICefWnd(page.windowObject()).getWndHandle();
  EXPECT_EQ(gui::Window(window).id(), 1000);
  EXPECT_EQ(rectOf(gui::Window(window)), "0,50,640,430");
  EXPECT_FALSE(page.ownsCtrlId(1000));
  std::string text;
  EXPECT_TRUE(page.getTitle(text));
  EXPECT_EQ(text, "title of http://127.0.0.1/same");
  EXPECT_TRUE(page.getTabTitle(text));
  EXPECT_EQ(text, "title of http://127.0.0.1/same");

  debug_.clear();
  page.activate(true);
  page.refresh();
  EXPECT_EQ(cefCalls(), (std::vector<std::string>{"redrawWnd()", "getWndHandle()",
                                                  "refresh()"}));

  // The window asks for a new page: the frame's queue gets the deferred command.
  YUB_X next("http://127.0.0.1/next");
  objmodel::sendCall(page.windowObject().getObject(), "setNewPageUrl", nullptr, {&next});
  std::string name, arg;
  EXPECT_TRUE(browser::queueNewPageFromCefWnd(page.windowObject(), [&](YUB_X& command) {
    Wrapper_YUB_IContainer(command).getString("name", name);
    Wrapper_YUB_IContainer(command).getString("arg0", arg);
  }));
  EXPECT_EQ(name + " " + arg, "newPage http://127.0.0.1/next");

  // Back to engine 0 at the embedded window's address; the window object is let go.
  YUB_X moved("http://127.0.0.1/moved");
  page.openCmd(moved);
  debug_.clear();
  page.switchToWebBrowser();
  EXPECT_NE(debug_.text().find("cef delete()"), std::string::npos);
  ASSERT_NE(page.webView(), nullptr);
  EXPECT_EQ(fakeOf(page).navigations, (std::vector<std::string>{"http://127.0.0.1/moved"}));
}

}  // namespace

namespace {

// A file address with a drive (the system's form of an absolute path, as the Open dialog and
// the command line give it) reaches the web view as the operating system's file address.
TEST(WebAddress, DriveFormFileAddressesBecomeTheSystemsOwn) {
  const struct {
    const char* address;
    const char* sent;
  } cases[] = {
      {"file://Z:/tmp/a b.html", "file:///tmp/a b.html"},
      {"FILE:///z:\\tmp\\c.htm", "file:///tmp/c.htm"},
      {"file:///tmp/d.html", "file:///tmp/d.html"},  // no drive: as it is
      {"file://", "file://"},
      {"http://Z:/x", "http://Z:/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(browser::webAddressOf(c.address), c.sent);
  }
}

gui::WebViewFactory noWebView = [](int32_t, int, uint32_t,
                                   gui::WebViewEvents*) -> std::unique_ptr<gui::WebView> {
  return nullptr;
};

// A web page whose view cannot be made says so in its place, with the address; its tab and
// the address box name the address.
TEST_F(HtmlPageTest, APageWithoutItsWebViewTellsWhyInItsPlace) {
  const gui::WebViewFactory previous = gui::setWebViewFactory(noWebView);
  CyubPage_HTML& page = newHtml();
  gui::setWebViewFactory(previous);
  ASSERT_EQ(page.webView(), nullptr);
  YUB_X address("http://127.0.0.1:9/");
  EXPECT_TRUE(page.openCmd(address));
  const std::string& text = page.failure().text();
  EXPECT_EQ(text.rfind(std::string(browser::kFailureHeading) + "\nhttp://127.0.0.1:9/\n", 0), 0u)
      << text;
  EXPECT_NE(text.find(CyubPage_HTML::webViewUnavailableReason().empty()
                          ? std::string("\xcd\xf8\xd2\xb3\xd2\xfd\xc7\xe6")  // 网页引擎
                          : CyubPage_HTML::webViewUnavailableReason()),
            std::string::npos);
  std::string tab, url;
  EXPECT_TRUE(page.getTabTitle(tab));
  page.getUrl(url);
  EXPECT_EQ(tab, "http://127.0.0.1:9/");
  EXPECT_EQ(url, "http://127.0.0.1:9/");
  page.destroyWnd();
  EXPECT_FALSE(page.failure().shown());
}

}  // namespace
