// The view offscreen with the real SCADA module and tab strips: the control-id plan, desktops
// made, found, dragged and closed in step with their tabs, strip clicks, web-control events,
// queued requests and resizing; one grab of two desktops.
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "browser/desktop/tab_text.h"
#include "gui/chooser.h"
#include "gui/message_box.h"
#include "browser/pages/text_page.h"
#include "view_fixture.h"
#include "yubtest/review_picture.h"

namespace view_test {
namespace {

// 正在加载...
constexpr char kLoading[] = "\xd5\xfd\xd4\xda\xbc\xd3\xd4\xd8...";

class BrowserViewTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    writeWeb("index.sca", pages_test::markedPage("index"));
    writeWeb("p.sca", pages_test::markedPage("p"));
  }
  void open(const std::string& text) {
    YUB_X value(text.c_str());
    bv->openCmd(value, true);
  }
  // Each desktop's key and its tab's text, in order; they must agree in number.
  std::vector<std::string> desktopsAndTabs() {
    std::vector<std::string> out;
    const std::vector<std::string> tabs = desktopTabs();
    EXPECT_EQ(int(tabs.size()), bv->desktopCount());
    for (int i = 0; i < bv->desktopCount() && i < int(tabs.size()); ++i)
      out.push_back(bv->desktop(i)->key() + "=" + tabs[std::size_t(i)]);
    return out;
  }
  tabstrip::TabNotification note(int strip, int code, int item) {
    tabstrip::TabNotification n;
    n.senderId = strip;
    n.code = code;
    n.item = item;
    return n;
  }
};

TEST_F(BrowserViewTest, CreationOpensTheHomePageInTheDefaultDesktop) {
  makeView();
  EXPECT_EQ(browser::browserView(), bv.get());
  EXPECT_EQ(outcome(), "[*|default] SCADA:///index.sca");
  EXPECT_EQ(bv->desktopStrip()->geometry(), QRect(0, 0, 800, 25));
  EXPECT_EQ(bv->desktopStrip()->model().style(), tabstrip::kBrowserStyle);
  bv.reset();
  EXPECT_EQ(browser::browserView(), nullptr);
}

TEST_F(BrowserViewTest, ControlIdsFollowThePlan) {
  makeView();
  EXPECT_TRUE(bv->ownsCtrlId(2000));
  EXPECT_EQ(bv->desktop(0)->stripId(), 2001);
  EXPECT_EQ(bv->findDesktopByCtrlId(2001), bv->desktop(0));
  browser::CyubPage* home = bv->findPageByCtrlId(4000);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->getType(), browser::kPageScada);
  open("SCADA:///p.sca");
  ASSERT_NE(bv->findPageByCtrlId(4001), nullptr);
  EXPECT_EQ(bv->findPageByScadaObj(bv->findPageByCtrlId(4001)->scadaPage()->windowObject().getObject()),
            bv->findPageByCtrlId(4001));
  // A text page takes 4000 once the home page is closed, though 4001 is still in use.
  bv->currentDesktop()->closePage(0);
  open("edit://" + tree.sys("wwwroot/p.sca"));
  ASSERT_NE(bv->findPageByCtrlId(4000), nullptr);
  EXPECT_EQ(bv->findPageByCtrlId(4000)->getType(), browser::kPageText);
  open("http://a/");
  ASSERT_NE(bv->findPageByCtrlId(1000), nullptr);
  EXPECT_EQ(bv->findPageByCtrlId(1000)->getType(), browser::kPageHtml);
  // A second desktop's strip takes the next free id.
  EXPECT_EQ(bv->newDesktop("two", "two")->stripId(), 2002);
}

TEST_F(BrowserViewTest, OpenDesktopComparesKeysWithCase) {
  makeView();
  bv->openDesktop("Work");
  bv->openDesktop("Home");
  bv->openDesktop("Work");
  EXPECT_EQ(bv->desktopCount(), 3);
  EXPECT_EQ(bv->currentDesktopIndex(), 1);
  EXPECT_EQ(bv->desktopStrip()->model().curSel(), 1);
  bv->openDesktop("work");
  EXPECT_EQ(bv->desktopCount(), 4);
  EXPECT_EQ(bv->currentDesktop()->key(), "work");
}

TEST_F(BrowserViewTest, LongTitlesGetTheirTabAndTabsStayInStep) {
  makeView();
  // 40 bytes: "ab" and 19 double-byte characters; byte 29 is the first byte of one.
  std::string title = "ab";
  for (int i = 0; i < 19; ++i) title += "\xd6\xd0";
  bv->newDesktop(title, "long");
  bv->newDesktop("c", "c");
  EXPECT_EQ(desktopsAndTabs(),
            (std::vector<std::string>{"default=" + std::string(browser::texts::kDefaultDesktopTitle),
                                      "long=" + title.substr(0, 28), "c=c"}));
  // Dragging the first tab behind the last moves its desktop; the moved one stays current.
  bv->setCurrentDesktop(0);
  bv->desktopStrip()->model().setCurSel(0);
  bv->desktopStrip()->model().moveItem(0, 3);
  EXPECT_EQ(desktopsAndTabs(),
            (std::vector<std::string>{"long=" + title.substr(0, 28), "c=c",
                                      "default=" + std::string(browser::texts::kDefaultDesktopTitle)}));
  EXPECT_EQ(bv->currentDesktopIndex(), 2);
  EXPECT_EQ(bv->currentDesktop()->key(), "default");
  EXPECT_TRUE(bv->currentDesktop()->strip()->isVisible());
  EXPECT_FALSE(bv->desktop(0)->strip()->isVisible());
}

TEST_F(BrowserViewTest, ClosingDesktopsMovesTheCurrentOne) {
  makeView();
  bv->newDesktop("b", "b");
  bv->newDesktop("c", "c");
  bv->setCurrentDesktop(1);
  bv->closeDesktop(1);  // others follow: the next one becomes current
  EXPECT_EQ(bv->currentDesktop()->key(), "c");
  bv->closeDesktop(1);  // the last: the one before
  EXPECT_EQ(bv->currentDesktop()->key(), "default");
  EXPECT_EQ(bv->desktopStrip()->model().curSel(), 0);
  bv->closeDesktop(0);
  EXPECT_EQ(bv->currentDesktop(), nullptr);
  EXPECT_EQ(bv->currentPage(), nullptr);
  bv->goBack();  // nothing to do
  bv->closeCurrentPage();
  bv->openHome();
  EXPECT_EQ(outcome(), "[*|default] SCADA:///index.sca");
}

TEST_F(BrowserViewTest, StripClicksSelectAndClose) {
  makeView();
  bv->newDesktop("b", "b");
  bv->newDesktop("c", "c");
  // A real click on the first tab selects its desktop.
  tabstrip::TabStripWidget* strip = bv->desktopStrip();
  const gui::Rect first = strip->model().item(0).rect;
  QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(first.left + 5, (first.top + first.bottom) / 2));
  EXPECT_EQ(bv->currentDesktopIndex(), 0);
  EXPECT_EQ(strip->model().curSel(), 0);
  // The close button closes the selected desktop.
  bv->onTabNotify(note(2000, tabstrip::kNotifyClick, tabstrip::kPartClose));
  EXPECT_EQ(desktopsAndTabs(), (std::vector<std::string>{"b=b", "c=c"}));
  // Reports of selection, highlight and moves by others are ignored.
  bv->onTabNotify(note(2000, tabstrip::kNotifySelChange, 1));
  EXPECT_EQ(bv->currentDesktopIndex(), 0);
  // On a page strip: a click selects the page, the close button closes the selected one.
  open("http://a/");
  open("http://b/");
  browser::CyubDesktop* desk = bv->currentDesktop();
  bv->onTabNotify(note(desk->stripId(), tabstrip::kNotifyClick, 0));
  EXPECT_EQ(desk->currentPage(), 0);
  bv->onTabNotify(note(desk->stripId(), tabstrip::kNotifyClick, tabstrip::kPartClose));
  EXPECT_EQ(outcome(), "[b|b] http://b/ [c|c]");
  // A queued close runs after the current event.
  bv->postCloseSelectedTab(2000);
  EXPECT_EQ(bv->desktopCount(), 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bv->desktopCount() == 1; }));
}

// A page whose script opens another page while it is being opened: each tab shows its own
// page's title, and the page opened last is the one shown.
TEST_F(BrowserViewTest, APageOpeningAnotherWhileOpeningKeepsItsOwnTab) {
  writeWeb("opener.sca", "$$main->onCmd('SCADA:///p.sca');\r\n");
  makeView();
  open("SCADA:///opener.sca");
  EXPECT_EQ(outcome(), "[*|default] SCADA:///index.sca SCADA:///opener.sca SCADA:///p.sca");
  browser::CyubDesktop* desk = bv->currentDesktop();
  std::vector<std::string> tabs;
  for (const auto& item : desk->strip()->model().items()) tabs.push_back(item.text);
  EXPECT_EQ(tabs, (std::vector<std::string>{browser::tabText("index.sca"),
                                            browser::tabText("/opener.sca"),
                                            browser::tabText("/p.sca")}));
  EXPECT_EQ(desk->currentPage(), 2);
  EXPECT_EQ(desk->strip()->model().curSel(), 2);
}

TEST_F(BrowserViewTest, WebControlEventsReachTheirPage) {
  makeView();
  open("http://a/");
  open("http://b/");
  browser::CyubDesktop* desk = bv->currentDesktop();
  bv->webBeforeNavigate(1000);
  EXPECT_EQ(bv->lastCtrlId(), 1000);
  EXPECT_EQ(desk->strip()->model().item(1).text, browser::tabText(kLoading));
  frame->told.clear();
  bv->webNavigateComplete(1000);
  EXPECT_EQ(desk->strip()->model().item(1).text, browser::tabText("//a/"));
  EXPECT_EQ(frame->told, (std::vector<std::string>{"refresh"}));
  // New windows: 4 cancelled, 5 left to the control, others opened without programs.
  recordPrograms();
  EXPECT_TRUE(bv->webNewWindow(1000, browser::kNewWindowCancel, "http://four/"));
  EXPECT_FALSE(bv->webNewWindow(1000, browser::kNewWindowToControl, "http://five/"));
  EXPECT_TRUE(bv->webNewWindow(1000, browser::kNewWindowOther, "system://x.exe"));
  EXPECT_TRUE(bv->webNewWindow(1000, browser::kNewWindowOther, "http://other/"));
  EXPECT_EQ(outcome(), "[*|default] SCADA:///index.sca http://a/ http://b/ http://other/");
}

TEST_F(BrowserViewTest, QueuedTitleRefreshAndResizeActivateTheCurrentPage) {
  makeView();
  open("http://a/");
  browser::CyubDesktop* desk = bv->currentDesktop();
  desk->strip()->model().setItemText(1, "stale");
  frame->told.clear();
  bv->postRefreshTitles();
  EXPECT_EQ(desk->strip()->model().item(1).text, "stale");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->told.empty(); }));
  EXPECT_EQ(frame->told, (std::vector<std::string>{"refresh"}));
  EXPECT_EQ(desk->strip()->model().item(1).text, browser::tabText("//a/"));

  frame->told.clear();
  bv->postActivateCurrentPage();
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->told.size() == 3u; }));
  EXPECT_EQ(frame->told[0], "address http://a/");

  frame->told.clear();
  bv->resize(700, 400);
  EXPECT_EQ(bv->desktopStrip()->width(), 700);
  EXPECT_EQ(desk->strip()->width(), 700);
  EXPECT_EQ(frame->told, (std::vector<std::string>{"address http://a/", "title title of http://a/",
                                                   "status "}));
}

TEST_F(BrowserViewTest, TwoDesktopsAsAUserSeesThem) {
  makeView();
  open("http://www.example.com/");
  bv->newDesktop("\xb9\xa4\xd7\xf7 Work", "work");  // 工作 Work
  open("https://news.example.org/");
  open("SCADA:///p.sca");
  QApplication::processEvents();
  const QImage image = window->grab().toImage();
  image.save(yubtest::reviewPath("browser_view_two_desktops.png").c_str());
  EXPECT_EQ(image.width(), 800);
  // The desktop strip has two tabs; the current desktop's page strip lies below it.
  EXPECT_EQ(desktopTabs().size(), 2u);
  EXPECT_EQ(bv->currentDesktop()->strip()->geometry(), QRect(0, 25, 800, 25));
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

// The frame's title, address and status text follow the current page: emptied when the last
// page of a desktop closes, refreshed when the current desktop changes or every desktop
// closes.
TEST_F(BrowserViewTest, TheTitleAndAddressFollowTheCurrentPageOrGoEmpty) {
  makeView();
  open("http://a/");
  browser::CyubDesktop* desk = bv->currentDesktop();
  while (desk->pageCount() > 1) bv->closeCurrentPage();
  frame->told.clear();
  bv->closeCurrentPage();
  EXPECT_EQ(frame->told, (std::vector<std::string>{"address ", "title ", "status "}));
  frame->told.clear();
  bv->newDesktop("two", "two");
  EXPECT_EQ(frame->told, (std::vector<std::string>{"refresh", "status "}));
  frame->told.clear();
  bv->closeAllDesktops();
  EXPECT_EQ(frame->told, (std::vector<std::string>{"refresh", "status "}));
}

// h1, then h2 and h3 in the same page; Back shows h2 and the tab and main bar follow it,
// Forward h3 again; the other tabs keep their texts.
TEST_F(BrowserViewTest, BackAndForwardBringTheTabAndMainBarAlong) {
  for (const char* name : {"h1", "h2", "h3"})
    writeWeb(std::string(name) + ".sca", pages_test::markedPage(name));
  makeView();
  open("SCADA:///h1.sca");
  browser::CyubDesktop* desk = bv->currentDesktop();
  browser::CyubPage* page = bv->currentPage();
  for (const char* next : {"SCADA:///h2.sca", "SCADA:///h3.sca"}) {
    YUB_X value(next);
    page->openCmd(value);
  }
  const int tab = desk->currentPage();
  desk->strip()->model().setItemText(tab, "stale");
  // The home page's tab, opened before, keeps the file name it shows.
  const std::string home = desk->strip()->model().item(0).text;
  ASSERT_NE(tab, 0);
  for (const auto& [move, expect] :
       {std::pair{&browser::CyubBrowserView::goBack, "SCADA:///h2.sca"},
        std::pair{&browser::CyubBrowserView::goForward, "SCADA:///h3.sca"}}) {
    SCOPED_TRACE(expect);
    frame->told.clear();
    (bv.get()->*move)();
    std::string url;
    page->getUrl(url);
    EXPECT_EQ(url, expect);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->told.empty(); }));
    EXPECT_EQ(frame->told, (std::vector<std::string>{"refresh"}));
    std::string tabTitle;
    page->getTabTitle(tabTitle);
    EXPECT_EQ(desk->strip()->model().item(tab).text, browser::tabText(tabTitle));
    EXPECT_EQ(desk->strip()->model().item(0).text, home) << "another tab's text";
  }
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

// Answers message boxes at once, keeping what they said.
class BoxChooser final : public gui::Chooser {
public:
  int choosePopupMenu(const std::vector<gui::MenuLine>&, gui::WindowPoint) override { return 0; }
  int chooseDialog(int32_t) override { return gui::IDCANCEL; }
  int chooseMessageBox(const std::string& text, const std::string& caption,
                       uint32_t) override {
    boxes.push_back(caption + "|" + text);
    return gui::IDOK;
  }
  std::vector<std::string> boxes;
};

// Ctrl+S on a text page that writes nothing says why (the file left as it was); a page
// that saved, or one that keeps no file, says nothing.
TEST_F(BrowserViewTest, ATextPageThatIsNotSavedSaysWhy) {
  const std::string lossy = "a\xFF\xFF z\r\n";  // no GBK text: it would not read back
  writeWeb("lossy.txt", lossy);
  writeWeb("plain.txt", "plain\r\n");
  auto chooser = std::make_shared<BoxChooser>();
  std::shared_ptr<gui::Chooser> previous = gui::setChooser(chooser);
  makeView();
  const std::string caption = browser::kNotSavedCaption;
  struct Case {
    const char* command;
    std::string box;
  } cases[] = {
      {"edit:///lossy.txt", caption + "|/lossy.txt\n" + browser::kNotSavedLossyText},
      {"edit:///missing.txt", caption + "|/missing.txt\n" + browser::kNotSavedUnreadText},
      {"edit:///plain.txt", ""},
      {"SCADA:///index.sca", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    chooser->boxes.clear();
    open(c.command);
    bv->saveCurrentPage();
    EXPECT_EQ(chooser->boxes,
              c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
  }
  gui::setChooser(previous);
  EXPECT_EQ(tree.read("wwwroot/lossy.txt"), lossy);
  EXPECT_EQ(tree.read("wwwroot/plain.txt"), "plain\r\n");  // nothing added
}

// Answers message boxes from a list (IDCANCEL once it is used up), counting them.
class AnsweringChooser final : public gui::Chooser {
public:
  int choosePopupMenu(const std::vector<gui::MenuLine>&, gui::WindowPoint) override { return 0; }
  int chooseDialog(int32_t) override { return gui::IDCANCEL; }
  int chooseMessageBox(const std::string&, const std::string& caption, uint32_t) override {
    captions.push_back(caption);
    if (answers.empty()) return gui::IDCANCEL;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::vector<int> answers;
  std::vector<std::string> captions;
};

// Every way of closing a text page with unsaved edits asks first: the page's close (Ctrl+F4),
// a page strip's close button, the desktop strip's close button, closing the other desktops,
// the window's close and switching the user. 取消 keeps everything; 否 lets it go. The tab shows the mark.
TEST_F(BrowserViewTest, EveryWayOfClosingAModifiedTextPageAsks) {
  writeWeb("note.txt", "note");
  auto chooser = std::make_shared<AnsweringChooser>();
  std::shared_ptr<gui::Chooser> previous = gui::setChooser(chooser);
  makeView();
  // Each way closes from the desktop it names: the page's own, or the other one (asking
  // then shows the page's desktop first). True when it let the page go.
  const struct {
    const char* way;
    bool fromOther;
    std::function<bool(browser::CyubBrowserView&, browser::CyubDesktop&)> close;
  } ways[] = {
      {"the page's close", false,
       [](auto& view, auto& desk) {
         view.closeCurrentPage();
         return desk.pageCount() == 0;
       }},
      {"the page strip's close button", false,
       [this](auto& view, auto& desk) {
         view.onTabNotify(note(desk.stripId(), tabstrip::kNotifyClick, tabstrip::kPartClose));
         return desk.pageCount() == 0;
       }},
      {"the desktop strip's close button", false,
       [this](auto& view, auto&) {
         const int before = view.desktopCount();
         view.onTabNotify(note(2000, tabstrip::kNotifyClick, tabstrip::kPartClose));
         return view.desktopCount() < before;
       }},
      {"closing the other desktops", true,
       [](auto& view, auto&) {
         view.closeOtherDesktops(view.desktopCount() - 1);
         return view.desktopCount() == 1;
       }},
      {"the window's close", true, [](auto& view, auto&) { return view.mayCloseAllDesktops(); }},
      // Switching the user closes every desktop: kept, the user stays as well.
      {"switching the user", true,
       [this](auto&, auto&) {
         const std::string before = frame->model().userName();
         frame->model().resetUser(before == "guest" ? "oruv" : "guest");
         return frame->model().userName() != before;
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    bv->newDesktop("n", "n");
    open("edit:///note.txt");
    browser::CyubDesktop& desk = *bv->currentDesktop();
    browser::CyubPage* page = desk.page(0);
    ASSERT_NE(page, nullptr);
    auto* edit = qobject_cast<QPlainTextEdit*>(gui::qtWidget(page->textPage()->windowHandle()));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "!");
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.strip()->model().item(0).text[0] == '*'; }))
        << "the tab is marked";
    if (w.fromOther) bv->newDesktop("other", "other");
    const std::string before = outcome();
    chooser->captions.clear();
    chooser->answers = {gui::IDCANCEL};
    EXPECT_FALSE(w.close(*bv, desk));
    EXPECT_EQ(chooser->captions, std::vector<std::string>{browser::kAskSaveCaption});
    EXPECT_EQ(outcome(), before) << "kept";
    EXPECT_EQ(bv->currentDesktop(), &desk) << "the page asked about is shown";
    EXPECT_EQ(bv->currentPage(), page);
    chooser->answers = {gui::IDNO};
    EXPECT_TRUE(w.close(*bv, desk));
    EXPECT_EQ(chooser->captions.size(), 2u);
    EXPECT_EQ(tree.read("wwwroot/note.txt"), "note") << "discarded";
    // What stays open goes before the next way, without a question now.
    while (bv->desktopCount() > 0) bv->closeDesktop(bv->desktopCount() - 1);
    EXPECT_EQ(chooser->captions.size(), 2u) << "not asked again";
  }
  gui::setChooser(previous);
}

}  // namespace
}  // namespace view_test
