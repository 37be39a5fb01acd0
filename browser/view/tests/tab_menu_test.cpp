// The tab context menu: its entries by strip, hit part and current page, and what the chosen
// entry does, with the real HTML page kind on fake web views, a chooser in the user's place,
// and program starts ("Util::winExec" and the outside programs the view watches) recorded
// instead of made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "gui/chooser.h"
#include "gui/testing/fake_web_view.h"
#include "browser/html/html_page.h"
#include "browser/html/html_pages.h"
#include "platform/ospath.h"
#include "browser/view/tab_menu.h"
#include "view_fixture.h"
#include "yubtest/review_picture.h"

namespace view_test {
namespace {

using gui::testing::FakeWebView;

// Answers every menu with `answer` and keeps the lines it was shown ("" when none was).
class MenuChooser final : public gui::Chooser {
public:
  int choosePopupMenu(const std::vector<gui::MenuLine>& lines, gui::WindowPoint) override {
    shown = describe(lines);
    labels.clear();
    for (const gui::MenuLine& line : lines) labels.push_back(line.label);
    if (meanwhile) meanwhile();
    return answer;
  }
  int chooseDialog(int32_t) override { return 0; }
  int chooseMessageBox(const std::string&, const std::string&, uint32_t) override { return 0; }

  static std::string describe(const std::vector<gui::MenuLine>& lines) {
    std::string out;
    for (const gui::MenuLine& line : lines)
      out += (out.empty() ? "" : " ") + (line.separator ? std::string("-") : std::to_string(line.id));
    return out;
  }
  int answer = 0;
  // What happens while the menu is up (a page's timer, a queued command).
  std::function<void()> meanwhile;
  std::string shown;
  std::vector<std::string> labels;
};

class TabMenuTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    browser::installHtmlPages(browser::HtmlPageSettings{
        [this] { return engine; }, [] { return 0; }, [] { return std::string("oruv"); }});
    previous_ = gui::setChooser(chooser);
    writeWeb("index.sca", pages_test::markedPage("index"));
    if (!startForReal) recordPrograms();
  }
  void TearDown() override {
    gui::setChooser(previous_);
    bv.reset();
    browser::uninstallHtmlPages();
    ViewTest::TearDown();
  }

  void open(const std::string& text) {
    YUB_X value(text.c_str());
    bv->openCmd(value, true);
  }
  // A right click on the strip's hit part, the chooser answering `answer`.
  void rightClick(int strip, int hitPart, int answer) {
    chooser->answer = answer;
    chooser->shown.clear();
    tabstrip::TabNotification n;
    n.senderId = strip;
    n.code = tabstrip::kNotifyRightClick;
    n.item = hitPart;
    bv->onTabNotify(n);
  }
  browser::CyubPage_HTML* currentHtml() {
    browser::CyubPage* page = bv->currentPage();
    return page != nullptr ? dynamic_cast<browser::CyubPage_HTML*>(page->htmlPage()) : nullptr;
  }

  std::shared_ptr<MenuChooser> chooser = std::make_shared<MenuChooser>();
  // Programs are started by the runtime itself, not recorded.
  bool startForReal = false;
  FakeWebView::Installed fakes;
  int engine = 0;

private:
  std::shared_ptr<gui::Chooser> previous_;
};

TEST(TabMenuLines, EntriesByStripHitPartAndCurrentPage) {
  using browser::TabMenuContext;
  struct Case {
    const char* name;
    TabMenuContext context;
    const char* lines;
  } cases[] = {
      {"a button of the strip", {true, tabstrip::kPartClose}, ""},
      {"a scroll button of a page strip", {false, tabstrip::kPartFirst, browser::kPageHtml}, ""},
      {"outside the desktop tabs", {true, tabstrip::kPartNone}, "1"},
      {"outside the page tabs", {false, tabstrip::kPartNone, browser::kPageHtml}, "2"},
      {"a desktop tab", {true, 0, browser::kPageScada}, "3 4"},
      {"a page tab, no page", {false, 1, browser::kPageNone}, "5 6"},
      {"a page tab, text page", {false, 1, browser::kPageText}, "5 6"},
      {"web page, engine 0", {false, 0, browser::kPageHtml, 0, false}, "5 6 - 7 9 8 - 10 - 12"},
      {"local page, engine 1",
       {false, 2, browser::kPageHtml, 1, true},
       "5 6 - 7 9 8 - 10 - 13 - 16"},
      {"SCADA page", {false, 0, browser::kPageScada}, "5 6 - 11 14 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MenuChooser::describe(browser::tabMenuLines(c.context)), c.lines);
  }
}

TEST_F(TabMenuTest, ARightClickedDesktopTabIsTheOneClosed) {
  makeView();
  bv->newDesktop("b", "b");
  bv->newDesktop("c", "c");
  // A click beside the tabs offers a new desktop.
  rightClick(2000, tabstrip::kPartNone, browser::kTabNewDesktop);
  EXPECT_EQ(chooser->shown, "1");
  EXPECT_EQ(chooser->labels[0], "\xD0\xC2\xBD\xA8\xC4\xAC\xC8\xCF\xD7\xC0\xC3\xE6");  // 新建默认桌面
  EXPECT_EQ(bv->desktopCount(), 4);
  EXPECT_EQ(bv->currentDesktopIndex(), 3);
  // Desktop "b" is selected in the strip only, then closed; the one shown stays current.
  rightClick(2000, 1, browser::kTabCloseDesktop);
  EXPECT_EQ(chooser->shown, "3 4");
  EXPECT_EQ(desktopTabs(), (std::vector<std::string>{browser::texts::kDefaultDesktopTitle, "c",
                                                     browser::texts::kDefaultDesktopTitle}));
  // A button of the strip shows no menu.
  rightClick(2000, tabstrip::kPartBack, browser::kTabCloseDesktop);
  EXPECT_EQ(chooser->shown, "");
  EXPECT_EQ(bv->desktopCount(), 3);
  // Closing the others keeps the right-clicked one.
  rightClick(2000, 1, browser::kTabCloseOtherDesktops);
  EXPECT_EQ(desktopTabs(), (std::vector<std::string>{"c"}));
}

TEST_F(TabMenuTest, ClosingTheOtherPagesKeepsTheRightClickedOneAndStartsNothing) {
  makeView();
  for (const char* address : {"http://a/", "http://b/", "http://c/", "http://d/"}) open(address);
  browser::CyubDesktop* desk = bv->currentDesktop();
  ASSERT_EQ(desk->pageCount(), 5);
  rightClick(desk->stripId(), 2, browser::kTabCloseOtherPages);
  EXPECT_EQ(chooser->shown, "5 6 - 7 9 8 - 10 - 12");
  EXPECT_EQ(outcome(), "[*|default] http://b/");
  // A new default page from beside the tabs; then the selected page closed.
  rightClick(desk->stripId(), tabstrip::kPartNone, browser::kTabNewPage);
  EXPECT_EQ(outcome(), "[*|default] http://b/ SCADA:///index.sca");
  rightClick(desk->stripId(), 0, browser::kTabClosePage);
  EXPECT_EQ(outcome(), "[*|default] SCADA:///index.sca");
}

// A right click selects its tab in the strip only; once the menu is dismissed (Escape) the
// strips show the desktop and page that are shown again.
TEST_F(TabMenuTest, ADismissedMenuLeavesTheStripsSelectingWhatIsShown) {
  makeView();
  for (const char* address : {"http://a/", "http://b/", "http://c/"}) open(address);
  browser::CyubDesktop* first = bv->currentDesktop();
  ASSERT_EQ(first->currentPage(), 3);
  rightClick(first->stripId(), 1, 0);
  EXPECT_EQ(chooser->shown, "5 6 - 7 9 8 - 10 - 12");
  EXPECT_EQ(first->currentPage(), 3);
  EXPECT_EQ(first->strip()->model().curSel(), 3);
  bv->newDesktop("two", "two");
  ASSERT_EQ(bv->currentDesktopIndex(), 1);
  rightClick(2000, 0, 0);
  EXPECT_EQ(chooser->shown, "3 4");
  EXPECT_EQ(bv->currentDesktopIndex(), 1);
  EXPECT_EQ(bv->desktopStrip()->model().curSel(), 1);
}

// While the menu is up, pages and desktops may come and go (a page's timer opens a page or a
// desktop, a queued command closes one): the chosen entry still concerns the tab that was
// right-clicked, and nothing when that tab is gone.
TEST_F(TabMenuTest, TheChosenEntryConcernsTheRightClickedTabWhateverHappenedMeanwhile) {
  struct Case {
    const char* name;
    bool desktopStrip;
    int answer;
    std::function<void()> meanwhile;
    const char* expect;
  } cases[] = {
      {"close desktop, a desktop opened meanwhile", true, browser::kTabCloseDesktop,
       [this] { bv->newDesktop("d", "d"); },
       "[*|default] SCADA:///index.sca http://a/ http://b/ [c|c] http://c/ [d|d]"},
      {"close the others, a desktop opened meanwhile", true, browser::kTabCloseOtherDesktops,
       [this] { bv->newDesktop("d", "d"); }, "[b|b]"},
      {"close page, a page opened meanwhile", false, browser::kTabClosePage,
       [this] {
         bv->setCurrentDesktop(0);
         open("http://n/");
       },
       "[*|default] SCADA:///index.sca http://b/ http://n/ [b|b] [c|c] http://c/"},
      {"close page, the page closed meanwhile", false, browser::kTabClosePage,
       [this] { bv->desktop(0)->closePage(1); },
       "[*|default] SCADA:///index.sca http://b/ [b|b] [c|c] http://c/"},
      {"close other pages, another desktop current meanwhile", false,
       browser::kTabCloseOtherPages, [this] { bv->setCurrentDesktop(2); },
       "[*|default] http://a/ [b|b] [c|c] http://c/"},
      {"new page, another desktop current meanwhile", false, browser::kTabNewPage,
       [this] { bv->setCurrentDesktop(2); },
       "[*|default] SCADA:///index.sca http://a/ http://b/ SCADA:///index.sca [b|b] [c|c] "
       "http://c/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bv.reset();
    frame.reset();
    makeView();
    open("http://a/");
    open("http://b/");
    bv->newDesktop("b", "b");
    bv->newDesktop("c", "c");
    open("http://c/");
    // The first desktop shown, its page "http://a/" or its tab "b" right-clicked.
    bv->setCurrentDesktop(0);
    bv->desktopStrip()->model().setCurSel(0);
    chooser->meanwhile = c.meanwhile;
    rightClick(c.desktopStrip ? 2000 : bv->desktop(0)->stripId(), 1, c.answer);
    chooser->meanwhile = nullptr;
    EXPECT_EQ(outcome(), c.expect);
  }
}

TEST_F(TabMenuTest, NotepadAndThePageEditorOnTheHomePage) {
  makeView();
  browser::CyubDesktop* desk = bv->currentDesktop();
  rightClick(desk->stripId(), 0, browser::kTabEditScadaWithNotepad);
  EXPECT_EQ(chooser->shown, "5 6 - 11 14 15");
  rightClick(desk->stripId(), 0, browser::kTabEditScadaSourceWithNotepad);
  rightClick(desk->stripId(), 0, browser::kTabEditWithScadaTool);
  EXPECT_EQ(outcome(),
            "[*|default] SCADA:///index.sca"
            " run: R/npp/notepad++.exe R\\wwwroot\\index.sca"
            " run: R/npp/notepad++.exe R\\wwwroot\\index.scax"
            " run: R/bin/yubSCADA_Tool.exe \\index.sca");
}

// The installation has neither Notepad++ nor the page editor: each entry says so in the
// status bar, naming the program as this system's files are named here.
class MissingProgramTest : public TabMenuTest {
protected:
  MissingProgramTest() { startForReal = true; }
};

TEST_F(MissingProgramTest, AProgramThatCannotBeStartedIsNamedInTheStatusBar) {
  makeView();
  browser::CyubDesktop* desk = bv->currentDesktop();
  frame->told.clear();
  rightClick(desk->stripId(), 0, browser::kTabEditScadaWithNotepad);
  rightClick(desk->stripId(), 0, browser::kTabEditWithScadaTool);
  const std::string root = *platform::toOsPath(tree.sys(""));
  EXPECT_EQ(frame->told,
            (std::vector<std::string>{
                std::string("status ") + browser::texts::kProgramNotStartedText + root +
                    "/npp/notepad++.exe",
                std::string("status ") + browser::texts::kProgramNotStartedText + root +
                    "/bin/yubSCADA_Tool.exe"}));
}

// Notepad++ (a launcher handing the file to the desktop's opener) and the page editor start
// but fail: the status bar says why in Chinese, naming the user's file for Notepad++.
TEST_F(MissingProgramTest, AProgramThatStartsAndFailsSaysWhyInTheStatusBar) {
  const struct {
    int entry;
    const char* program;  // under the installation's root
    int exitCode;
    std::string told;     // after the lead-in
  } cases[] = {
      {browser::kTabEditScadaWithNotepad, "npp/notepad++", 4,
       std::string(browser::kNotOpenedText) + "R/wwwroot/index.sca" + browser::kColon +
           // 桌面没有能打开它的程序，或者打开失败（退出码 4）
           "\xd7\xc0\xc3\xe6\xc3\xbb\xd3\xd0\xc4\xdc\xb4\xf2\xbf\xaa\xcb\xfc\xb5\xc4\xb3\xcc"
           "\xd0\xf2\xa3\xac\xbb\xf2\xd5\xdf\xb4\xf2\xbf\xaa\xca\xa7\xb0\xdc\xa3\xa8"
           "\xcd\xcb\xb3\xf6\xc2\xeb 4\xa3\xa9"},
      {browser::kTabEditScadaSourceWithNotepad, "npp/notepad++", 2,
       std::string(browser::kNotOpenedText) + "R/wwwroot/index.scax" + browser::kColon +
           // 文件不存在（退出码 2）
           "\xce\xc4\xbc\xfe\xb2\xbb\xb4\xe6\xd4\xda\xa3\xa8\xcd\xcb\xb3\xf6\xc2\xeb 2\xa3\xa9"},
      {browser::kTabEditWithScadaTool, "bin/yubSCADA_Tool", 3,
       std::string(browser::kEditorFailedText) + browser::kExitCodeText + "3"},
  };
  makeView();
  const std::string root = *platform::toOsPath(tree.sys(""));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + std::string(" exits ") + std::to_string(c.exitCode));
    const std::string program = tree.write(c.program, "#!/bin/sh\nexit " +
                                                          std::to_string(c.exitCode) + "\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    frame->told.clear();
    rightClick(bv->currentDesktop()->stripId(), 0, c.entry);
    // The file as a Linux user writes it: "R" is the installation's root.
    std::string expected = "status " + c.told;
    if (const std::size_t at = expected.find("R/wwwroot"); at != std::string::npos)
      expected.replace(at, 1, root);
    auto toldIt = [&] {
      for (const std::string& line : frame->told)
        if (line == expected) return true;
      return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(toldIt, 60000)) << "told: " << ::testing::PrintToString(frame->told);
  }
}

// Internet Explorer's stand-in, the desktop's opener, starts and gives up: the status bar says
// why, as the opener's exit code means it.
TEST_F(MissingProgramTest, AnOpenerThatGivesUpOnThePageSaysWhy) {
  tree.write("fakebin/xdg-open", "#!/bin/sh\nexit 3\n");
  std::filesystem::permissions(tree.path("fakebin/xdg-open"), std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  const std::string saved = path != nullptr ? path : "";
  ::setenv("PATH", tree.path("fakebin").c_str(), 1);
  makeView();
  open("http://127.0.0.1/a");
  frame->told.clear();
  rightClick(bv->currentDesktop()->stripId(), 1, browser::kTabOpenInIE);
  // 找不到打开它所需的程序（退出码 3）
  const std::string expected =
      std::string("status ") + browser::kNotOpenedWithText + "iexplore.exe" +
      browser::kNotOpenedWithEndText +
      "\xd5\xd2\xb2\xbb\xb5\xbd\xb4\xf2\xbf\xaa\xcb\xfc\xcb\xf9\xd0\xe8\xb5\xc4\xb3\xcc"
      "\xd0\xf2\xa3\xa8\xcd\xcb\xb3\xf6\xc2\xeb 3\xa3\xa9";
  const bool told = QTest::qWaitFor(
      [&] { return std::find(frame->told.begin(), frame->told.end(), expected) != frame->told.end(); },
      60000);
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(told) << "told: " << ::testing::PrintToString(frame->told);
}

// A "system:" program and a console script (by its bare word or by "file:") whose program
// cannot be started say so in the status bar too.
TEST_F(MissingProgramTest, ProgramsOfCommandsThatCannotBeStartedAreNamed) {
  writeWeb("tool.yubc", "printLn 1;");
  makeView();
  frame->told.clear();
  open("system://C:/nowhere/none.exe");
  open("tool");
  open("file:///tool.yubc");
  const std::string root = *platform::toOsPath(tree.sys(""));
  const std::string console =
      std::string("status ") + browser::texts::kProgramNotStartedText + root + "/bin/yubConsole.exe";
  EXPECT_EQ(frame->told, (std::vector<std::string>{std::string("status ") +
                                                       browser::texts::kProgramNotStartedText +
                                                       "/nowhere/none.exe",
                                                   console, console}));
}

TEST_F(TabMenuTest, WithoutAFrameTheEditorsStayShut) {
  makeView(false);
  bv->openHome();
  rightClick(bv->currentDesktop()->stripId(), 0, browser::kTabEditScadaWithNotepad);
  rightClick(bv->currentDesktop()->stripId(), 0, browser::kTabEditWithScadaTool);
  EXPECT_EQ(chooser->shown, "5 6 - 11 14 15");
  EXPECT_EQ(outcome(), "[*|default] SCADA:///index.sca");
}

TEST_F(TabMenuTest, WebPagesOpenInTheOtherBrowsersInOrder) {
  makeView();
  open("http://127.0.0.1/a?b=1&c=2");
  const int strip = bv->currentDesktop()->stripId();
  rightClick(strip, 1, browser::kTabOpenInAllBrowsers);
  rightClick(strip, 1, browser::kTabOpenInFireFox);
  rightClick(strip, 1, 0);  // dismissed
  EXPECT_EQ(outcome(),
            "[*|default] SCADA:///index.sca http://127.0.0.1/a?b=1&c=2"
            " run: shell iexplore.exe http://127.0.0.1/a?b=1&c=2"
            " run: shell Chrome.exe http://127.0.0.1/a?b=1&c=2"
            " run: shell FireFox.exe http://127.0.0.1/a?b=1&c=2"
            " run: shell FireFox.exe http://127.0.0.1/a?b=1&c=2");
}

// A page's address goes to the other browser quoted, so blanks and quotes in it cannot add
// arguments or options to the browser's command line.
TEST_F(TabMenuTest, AnAddressWithBlanksAndQuotesGoesQuoted) {
  makeView();
  open("http://127.0.0.1/a b\" --x");
  rightClick(bv->currentDesktop()->stripId(), 1, browser::kTabOpenInFireFox);
  EXPECT_EQ(outcome(), "[*|default] SCADA:///index.sca http://127.0.0.1/a b\" --x"
                       " run: shell FireFox.exe \"http://127.0.0.1/a b\\\" --x\"");
}

TEST_F(TabMenuTest, EnginesSwitchFromTheMenuAtTheSameAddress) {
  engine = 1;
  makeView();
  open("http://127.0.0.1/page");
  const int strip = bv->currentDesktop()->stripId();
  ASSERT_NE(currentHtml(), nullptr);
  EXPECT_EQ(currentHtml()->engine(), 1);
  // Engine 1 without the embedded-browser module: back on engine 0 at the same address.
  rightClick(strip, 1, browser::kTabSwitchToWebBrowser);
  EXPECT_EQ(chooser->shown, "5 6 - 7 9 8 - 10 - 13");
  EXPECT_EQ(currentHtml()->engine(), 0);
  ASSERT_NE(currentHtml()->webView(), nullptr);
  EXPECT_EQ(static_cast<FakeWebView*>(currentHtml()->webView())->navigations,
            (std::vector<std::string>{"http://127.0.0.1/page"}));
  rightClick(strip, 1, browser::kTabSwitchToEmbedded);
  EXPECT_EQ(chooser->shown, "5 6 - 7 9 8 - 10 - 12");
  EXPECT_EQ(currentHtml()->engine(), 1);
}

TEST_F(TabMenuTest, LocalServerPagesOpenTheirWebRootFileInNotepad) {
  makeView();
  open("http://127.0.0.1:90/my dir/Page.YUBX");
  const int strip = bv->currentDesktop()->stripId();
  rightClick(strip, 1, browser::kTabEditLocalPageWithNotepad);
  EXPECT_EQ(chooser->shown, "5 6 - 7 9 8 - 10 - 12 - 16");
  EXPECT_EQ(outcome(),
            "[*|default] SCADA:///index.sca http://127.0.0.1:90/my dir/Page.YUBX"
            " run: R/npp/notepad++.exe \"R\\wwwroot\\my dir\\Page.YUBX\"");
}

// An embedded-browser window (here one that only knows the page it wants) asks for a page.
TEST_F(TabMenuTest, EmbeddedWindowsAskForNewPagesThroughTheFrameQueue) {
  struct Window final : YUB_IEntry {
    uint8_t entry(YUB_CallRecord* r) noexcept override {
      if (std::string(r->name) != "getNewPageUrl") return 0;
      if (r->result != nullptr) r->result->setString(url);
      return 1;
    }
    std::string url;
  } window;
  YUB_X object(static_cast<YUB_IEntry*>(&window));
  makeView();
  frame->told.clear();
  bv->queueNewPageFromCefWnd(object);  // no address yet
  window.url = "http://127.0.0.1/next";
  bv->queueNewPageFromCefWnd(object);
  EXPECT_EQ(frame->told, (std::vector<std::string>{"push newPage http://127.0.0.1/next"}));
}

// The real menu as a user sees it: the texts of a web page's entries, readable; dismissed.
TEST_F(TabMenuTest, TheRealMenuShowsItsEntries) {
  gui::setChooser(nullptr);
  makeView();
  open("http://127.0.0.1:90/a.yubx");
  QStringList texts;
  QTimer user;  // plays the user once the menu is up
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    user.stop();
    for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
    menu->grab().save(yubtest::reviewPath("yub_tab_menu.png").c_str());
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  user.start(1);
  tabstrip::TabNotification n;
  n.senderId = bv->currentDesktop()->stripId();
  n.code = tabstrip::kNotifyRightClick;
  n.item = 1;
  n.point[0] = 40;
  n.point[1] = 10;
  bv->onTabNotify(n);
  EXPECT_EQ(texts.size(), 12) << texts.join("|").toStdString();
  // 用Notepad++ 编辑当前yubx页面
  EXPECT_EQ(texts.value(11),
            QString::fromUtf8("\u7528Notepad++ \u7f16\u8f91\u5f53\u524dyubx\u9875\u9762"));
  EXPECT_EQ(outcome(), "[*|default] SCADA:///index.sca http://127.0.0.1:90/a.yubx");
}

}  // namespace
}  // namespace view_test
