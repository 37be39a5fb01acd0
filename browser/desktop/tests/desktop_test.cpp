// Desktops with the real SCADA module and tab strip, offscreen: opening and selecting pages,
// closing, stepping, tab texts, the strip's look, and tabs dragged with their pages.
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <filesystem>
#include <functional>

#include "browser/desktop/desktop.h"
#include "browser/desktop/tab_text.h"
#include "gui/qt_window.h"
#include "browser/pages/text_page.h"
#include "browser/pages/testing/pages_fixture.h"
#include "browser/tabstrip/tab_strip_widget.h"
#include "yubtest/review_picture.h"

namespace pages_test {
namespace {

using browser::CyubDesktop;

// The view as desktops see it: it owns the desktops, answers ids, records what the frame is
// told and routes the page strip's notifications as the view does (a click selects, a move
// moves).
class FakeDesktopView final : public browser::DesktopSite, public tabstrip::TabStripOwner {
public:
  YUB_IEntry* frameFace() override { return frame ? &face : nullptr; }
  bool pageOwnsCtrlId(int id) override {
    for (auto& desktop : desktops)
      if (desktop->findPageByCtrlId(id) >= 0) return true;
    return false;
  }
  bool ctrlIdTaken(int id) override {
    if (id == 2000) return true;
    for (auto& desktop : desktops)
      if (desktop->ownsCtrlId(id)) return true;
    return false;
  }
  tabstrip::TabStripOwner* stripOwner() override { return this; }
  bool frameExists() override { return frame; }
  void setAddressText(const std::string& address) override { told.push_back("address " + address); }
  void setTitleText(const std::string& title) override { told.push_back("title " + title); }

  void onTabNotify(const tabstrip::TabNotification& note) override {
    CyubDesktop* desktop = nullptr;
    for (auto& d : desktops)
      if (d->stripId() == note.senderId) desktop = d.get();
    if (desktop == nullptr) return;
    if (note.code == tabstrip::kNotifyClick && note.item >= 0) desktop->selectPage(note.item);
    if (note.code == tabstrip::kNotifyMoved) desktop->tabMoved(note);
  }

  CyubDesktop& newDesktop(int32_t parent) {
    auto desktop = std::make_unique<CyubDesktop>("desk", "default", this);
    desktop->createWnd(parent);
    desktops.push_back(std::move(desktop));
    return *desktops.back();
  }

  FrameFace face;
  bool frame = true;
  std::vector<std::string> told;
  std::vector<std::unique_ptr<CyubDesktop>> desktops;
};

class DesktopTest : public PagesTest {
protected:
  void SetUp() override {
    PagesTest::SetUp();
    browser::setPageSite(&desks);
    for (const char* name : {"a", "b", "c"})
      writeWeb(std::string(name) + ".sca", markedPage(name));
  }
  void TearDown() override {
    desks.desktops.clear();
    PagesTest::TearDown();
  }

  // The strip's tab texts, trailing blanks removed.
  static std::vector<std::string> tabs(CyubDesktop& desktop) {
    std::vector<std::string> out;
    for (const auto& item : desktop.strip()->model().items()) {
      std::string text = item.text;
      while (!text.empty() && text.back() == ' ') text.pop_back();
      out.push_back(text);
    }
    return out;
  }
  // Each page's file path (SCADA pages), in page order.
  static std::vector<std::string> files(CyubDesktop& desktop) {
    std::vector<std::string> out;
    for (int i = 0; i < desktop.pageCount(); ++i)
      out.push_back(desktop.page(i)->scadaPage()->filePath());
    return out;
  }
  static void expectInStep(CyubDesktop& desktop) {
    EXPECT_EQ(desktop.strip()->model().count(), desktop.pageCount());
    EXPECT_EQ(desktop.strip()->model().curSel(), desktop.currentPage());
    for (int i = 0; i < desktop.pageCount(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(desktop.page(i)->scadaPage() != nullptr &&
                    gui::Window(desktop.page(i)->scadaPage()->windowHandle()).isVisible(),
                i == desktop.currentPage());
    }
  }
  CyubDesktop& threeFiles() {
    CyubDesktop& desktop = desks.newDesktop(view.handle());
    for (const char* file : {"/a.sca", "/b.sca", "/c.sca"}) desktop.openFile(file);
    return desktop;
  }

  FakeDesktopView desks;
};

TEST_F(DesktopTest, TheStripTakesTheFirstFreeIdAndItsBand) {
  CyubDesktop& first = desks.newDesktop(view.handle());
  CyubDesktop& second = desks.newDesktop(view.handle());
  EXPECT_EQ(first.stripId(), 2001);
  EXPECT_EQ(second.stripId(), 2002);
  EXPECT_TRUE(first.ownsCtrlId(2001));
  EXPECT_FALSE(first.ownsCtrlId(2002));
  EXPECT_EQ(first.strip()->geometry(), QRect(0, 25, 640, 25));
  EXPECT_EQ(first.strip()->model().style(), tabstrip::kBrowserStyle);
  EXPECT_EQ(first.currentPage(), -1);
  // The button tips, shown where the buttons are.
  tabstrip::TabStripModel& model = first.strip()->model();
  first.strip()->resize(120, 25);
  for (int i = 0; i < 6; ++i) first.openFile("/a.sca");
  const gui::Rect close = model.buttonHitRect(tabstrip::kPartClose);
  ASSERT_FALSE(close.isEmpty());
  EXPECT_EQ(model.toolTipAt({close.left + 1, close.top + 1}), "\xb9\xd8\xb1\xd5");  // 关闭
}

// The strip lives in the window the desktop was made in: a desktop without a live window has
// none, and one whose window went first has none from then on (never a dangling one).
TEST_F(DesktopTest, TheStripGoesWithItsWindow) {
  CyubDesktop& none = desks.newDesktop(0);
  EXPECT_EQ(none.strip(), nullptr);
  gui::Window window =
      gui::Window::create(view.handle(), 0, {0, 0, 640, 480}, gui::win::WS_VISIBLE, nullptr);
  CyubDesktop& desktop = desks.newDesktop(window.handle());
  ASSERT_NE(desktop.strip(), nullptr);
  EXPECT_TRUE(desktop.ownsCtrlId(desktop.stripId()));
  ASSERT_TRUE(window.destroy());
  EXPECT_EQ(desktop.strip(), nullptr);
  EXPECT_FALSE(desktop.ownsCtrlId(desktop.stripId()));
  desktop.show(false);
  desktop.resize();
  desktop.show(true);
  desktop.selectPage(0);
  desks.desktops.clear();  // deletes no strip twice
}

TEST_F(DesktopTest, OpeningTheSameCommandSelectsTheFirstPage) {
  CyubDesktop& desktop = desks.newDesktop(view.handle());
  YUB_X first = command("SCADA:///a.sca", "A page"), other("SCADA:///b.sca"),
        again("SCADA:///a.sca"), lower("scada:///a.sca");
  ASSERT_TRUE(desktop.openCmd(first));
  EXPECT_EQ(tabs(desktop), (std::vector<std::string>{"A page"}));
  desktop.openCmd(other);
  EXPECT_EQ(desktop.currentPage(), 1);
  EXPECT_TRUE(desktop.openCmd(again));
  EXPECT_EQ(desktop.pageCount(), 2);
  EXPECT_EQ(desktop.currentPage(), 0);
  EXPECT_EQ(desks.told.back(), "title /a.sca");
  EXPECT_EQ(desks.told[desks.told.size() - 2], "address SCADA:///a.sca");
  EXPECT_TRUE(desktop.openCmd(lower)) << "the address regards case, the scheme does not";
  EXPECT_EQ(desktop.pageCount(), 3);
  EXPECT_EQ(desktop.currentPage(), 2);
  expectInStep(desktop);

  YUB_X unknown("mailto:x"), none;
  EXPECT_FALSE(desktop.openCmd(unknown));
  EXPECT_FALSE(desktop.openCmd(none));
  EXPECT_EQ(desktop.pageCount(), 3);
}

TEST_F(DesktopTest, FirstTabTextsByOpener) {
  writeWeb("t.txt", "text");
  CyubDesktop& desktop = desks.newDesktop(view.handle());
  YUB_X text = command("edit:///t.txt", "notes"), plain("SCADA:///a.sca"),
        web("http://example.com/"), ldl = command("ldl://x", "ldl note");
  desktop.openCmd(text);
  desktop.openCmd(plain);
  desktop.openCmd(web);
  desktop.openCmd(ldl);
  desktop.openFile("Z:\\pages\\home.sca");
  desktop.openHtmlText("<p>list</p>");
  // 准备载入... for the web page; the plain SCADA command, without a note, shows the page's
  // title once open rather than a blank tab.
  EXPECT_EQ(tabs(desktop), (std::vector<std::string>{"notes", "/a.sca", "\xd7\xbc\xb1\xb8\xd4\xd8\xc8\xeb...",
                                                     "ldl note", "home.sca", ""}));
  EXPECT_EQ(desktop.strip()->model().item(5).text, "            ");
  EXPECT_EQ(desktop.page(0)->getType(), browser::kPageText);
  EXPECT_EQ(desktop.page(1)->getType(), browser::kPageScada);

  desktop.refreshTabTitles();
  EXPECT_EQ(tabs(desktop)[0], "/t.txt");
  EXPECT_EQ(tabs(desktop)[1], "/a.sca");
  EXPECT_EQ(tabs(desktop)[2], "\xd7\xbc\xb1\xb8\xd4\xd8\xc8\xeb...") << "no HTML page: kept";
  desktop.showLoading(1);
  EXPECT_EQ(desktop.strip()->model().item(1).text, "\xd5\xfd\xd4\xda\xbc\xd3\xd4\xd8... ");
  desktop.showLoading(9);  // outside: nothing
  desktop.refreshTabTitle(-1);
}

// A change of one page (another file loaded in it, a move in its history) rewrites its own
// tab only: the others keep the texts their openers gave them (a note, a file's name),
// however often a change is told. A script's title-change news still rewrites them all.
TEST_F(DesktopTest, AChangedPageRewritesOnlyItsOwnTab) {
  CyubDesktop& desktop = desks.newDesktop(view.handle());
  YUB_X noted = command("SCADA:///a.sca", "A page");
  desktop.openCmd(noted);
  desktop.openFile("/b.sca");
  browser::CyubPage* moving = desktop.page(1);
  const struct {
    const char* step;
    std::function<void()> act;
    std::vector<std::string> tabs;
  } steps[] = {
      {"nothing changed", [] {}, {"A page", "b.sca"}},
      {"another file loaded",
       [&] {
         YUB_X next("SCADA:///c.sca");
         moving->openCmd(next);
       },
       {"A page", "/c.sca"}},
      {"back in its history", [&] { moving->goBack(); }, {"A page", "/b.sca"}},
      {"told again", [] {}, {"A page", "/b.sca"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    desktop.refreshChangedTabTitles();
    EXPECT_EQ(tabs(desktop), s.tabs);
  }
  desktop.refreshTabTitles();
  EXPECT_EQ(tabs(desktop), (std::vector<std::string>{"/a.sca", "/b.sca"}));
}

// Two files of one name in different folders of this host: their tabs tell them apart and
// show Linux paths, cut from the left with the name kept; the tab tip, the window's title
// and the address box show the whole path so, while scripts still read the drive form.
TEST_F(DesktopTest, FilesOfOneNameShowApartAsLinuxPaths) {
  tree.write("x/a.txt", "first");
  tree.write("y/a.txt", "second");
  tree.write("x/p.sca", markedPage("p"));
  CyubDesktop& desktop = desks.newDesktop(view.handle());
  YUB_X first("edit://" + tree.sys("x/a.txt")), second("edit://" + tree.sys("y/a.txt"));
  ASSERT_EQ(tree.sys("x/a.txt").rfind("Z:/", 0), 0u);
  desktop.openCmd(first);
  desktop.openCmd(second);
  desktop.openFile(tree.sys("x/p.sca"));
  desktop.refreshTabTitles();
  // "…" and the path's last ten bytes: "…" + "…/x/a.txt"'s end, "…/y/a.txt"'s end.
  const auto cut = [&](const std::string& relative, std::size_t room) {
    const std::string path = tree.path(relative);
    return "\xa1\xad" + path.substr(path.size() - room);
  };
  const std::vector<std::string> shown = tabs(desktop);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], cut("x/a.txt", 10));
  EXPECT_EQ(shown[1], cut("y/a.txt", 10));
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(shown[2], cut("x/p.sca", 10));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string tip = desktop.strip()->model().item(i).toolTip;
    EXPECT_EQ(tip, tree.path(i == 0 ? "x/a.txt" : i == 1 ? "y/a.txt" : "x/p.sca"));
  }
  desktop.selectPage(1);
  EXPECT_EQ(desks.told.back(), "title " + tree.path("y/a.txt"));
  EXPECT_EQ(desks.told[desks.told.size() - 2], "address edit://" + tree.path("y/a.txt"));
  desktop.selectPage(2);
  EXPECT_EQ(desks.told.back(), "title " + tree.path("x/p.sca"));
  EXPECT_EQ(desks.told[desks.told.size() - 2], "address SCADA://" + tree.path("x/p.sca"));
  std::string title, url;
  desktop.page(1)->getTitle(title);
  desktop.page(1)->getUrl(url);
  EXPECT_EQ(title, tree.sys("y/a.txt")) << "what scripts read keeps the drive form";
  EXPECT_EQ(url, "edit://" + tree.sys("y/a.txt"));

  // Unsaved edits mark the tab before the cut path.
  auto* lines = qobject_cast<QPlainTextEdit*>(
      gui::qtWidget(desktop.page(0)->textPage()->windowHandle()));
  ASSERT_NE(lines, nullptr);
  lines->appendPlainText("more");
  desktop.refreshTabTitle(0);
  EXPECT_EQ(tabs(desktop)[0], "*" + cut("x/a.txt", 9));
  EXPECT_EQ(desktop.strip()->model().item(0).toolTip, "*" + tree.path("x/a.txt"));
}

TEST_F(DesktopTest, ClosingTheOnlyPageLeavesNone) {
  CyubDesktop& desktop = desks.newDesktop(view.handle());
  desktop.openFile("/a.sca");
  gui::Window window(desktop.page(0)->scadaPage()->windowHandle());
  desktop.closePage(desktop.currentPage());
  EXPECT_EQ(desktop.currentPage(), -1);
  EXPECT_EQ(desktop.strip()->model().count(), 0);
  EXPECT_EQ(desktop.pageCount(), 0);
  EXPECT_FALSE(window.alive());
}

TEST_F(DesktopTest, ClosingKeepsTheShownPageCurrent) {
  CyubDesktop& desktop = threeFiles();
  desktop.closePage(2);
  EXPECT_EQ(desktop.currentPage(), 1);
  EXPECT_EQ(files(desktop), (std::vector<std::string>{"/a.sca", "/b.sca"}));
  expectInStep(desktop);
  desktop.openFile("/c.sca");
  desktop.openFile("/a.sca");
  desktop.selectPage(2);
  desktop.closeOtherPages(2);
  EXPECT_EQ(files(desktop), (std::vector<std::string>{"/c.sca"}));
  EXPECT_EQ(desktop.currentPage(), 0);
  expectInStep(desktop);
}

TEST_F(DesktopTest, NextAndPreviousWrap) {
  CyubDesktop& desktop = threeFiles();
  const struct {
    bool next;
    int current;
  } steps[] = {{true, 0}, {true, 1}, {false, 0}, {false, 2}};
  for (const auto& s : steps) {
    EXPECT_TRUE(s.next ? desktop.nextPage() : desktop.previousPage());
    EXPECT_EQ(desktop.currentPage(), s.current);
    expectInStep(desktop);
  }
  desktop.closeOtherPages(0);
  EXPECT_FALSE(desktop.nextPage());
  EXPECT_FALSE(desktop.previousPage());
  desktop.selectPage(5);  // outside: nothing
  EXPECT_EQ(desktop.currentPage(), 0);
}

TEST_F(DesktopTest, ADraggedTabTakesItsPageAlong) {
  CyubDesktop& desktop = threeFiles();
  tabstrip::TabStripModel& model = desktop.strip()->model();
  // A drag of tab 0 past the last tab, as the mouse does it.
  const gui::Rect first = model.item(0).textRect;
  model.leftDown({first.left + 2, 5});
  ASSERT_EQ(desktop.currentPage(), 0) << "the click selected the page";
  model.timer(tabstrip::TabStripModel::kTimerDrag);
  for (int x = first.left; x < model.width() + 5; x += 10) model.mouseMove({x, 5}, true);
  model.leftUp({model.width() + 5, 5});
  EXPECT_EQ(files(desktop), (std::vector<std::string>{"/b.sca", "/c.sca", "/a.sca"}));
  EXPECT_EQ(desktop.currentPage(), 2);
  expectInStep(desktop);

  desktop.refreshTabTitles();
  EXPECT_EQ(tabs(desktop), (std::vector<std::string>{"/b.sca", "/c.sca", "/a.sca"}));
  // A click on tab 0 shows the page under it; closing closes that one.
  const gui::Rect tab0 = model.item(0).textRect;
  model.leftDown({tab0.left + 2, 5});
  model.leftUp({tab0.left + 2, 5});
  EXPECT_EQ(desktop.currentPage(), 0);
  EXPECT_EQ(desks.told.back(), "title /b.sca");
  desktop.closePage(desktop.currentPage());
  EXPECT_EQ(files(desktop), (std::vector<std::string>{"/c.sca", "/a.sca"}));
  EXPECT_EQ(tabs(desktop), (std::vector<std::string>{"/c.sca", "/a.sca"}));
  expectInStep(desktop);

  // A move report naming no page of this desktop changes nothing.
  tabstrip::TabNotification stray;
  stray.code = tabstrip::kNotifyMoved, stray.item = 0, stray.data = 0;
  desktop.tabMoved(stray);
  EXPECT_EQ(files(desktop), (std::vector<std::string>{"/c.sca", "/a.sca"}));
}

TEST_F(DesktopTest, TheDragShowsTheMoveCursor) {
  CyubDesktop& desktop = threeFiles();
  tabstrip::TabStripModel& model = desktop.strip()->model();
  const gui::Rect first = model.item(0).textRect;
  model.leftDown({first.left + 2, 5});
  model.timer(tabstrip::TabStripModel::kTimerDrag);
  ASSERT_TRUE(model.moveCursorShown());
  const QPixmap picture = desktop.strip()->cursor().pixmap();
  ASSERT_EQ(picture.size(), QSize(32, 32));
  EXPECT_EQ(desktop.strip()->cursor().hotSpot(), QPoint(0, 0));
  picture.scaled(128, 128).save(yubtest::reviewPath("yub_drag_move_cursor.png").c_str());
  model.leftUp({first.left + 2, 5});
  EXPECT_FALSE(model.moveCursorShown());
}

TEST_F(DesktopTest, ClosingAPageBeforeTheCurrentKeepsTheShownPage) {
  CyubDesktop& desktop = threeFiles();
  desktop.closePage(0);
  EXPECT_EQ(desktop.currentPage(), 1);
  EXPECT_EQ(desks.told.back(), "title /c.sca");
  expectInStep(desktop);
  desktop.activatePage(-1);
  for (int i = 0; i < desktop.pageCount(); ++i)
    EXPECT_FALSE(gui::Window(desktop.page(i)->scadaPage()->windowHandle()).isVisible());
}

// The HTML page kind as the HTML pages' library supplies it: records the texts it shows.
class TextRecordingHtmlKind final : public browser::HtmlPageKind {
public:
  std::unique_ptr<browser::YUB_IPage> make() override { return std::make_unique<NullHtmlPage>(); }
  bool writeHtmlText(browser::YUB_IPage& page, const std::string& html) override {
    shown.push_back(page.getType() == browser::kPageHtml ? html : "?");
    return true;
  }
  std::vector<std::string> shown;
};

TEST_F(DesktopTest, AnHtmlTextGoesToANewHtmlPage) {
  TextRecordingHtmlKind kind;
  browser::setHtmlPageKind(&kind);
  CyubDesktop& desktop = desks.newDesktop(view.handle());
  desktop.openFile("/a.sca");
  desktop.openHtmlText("<table></table>");
  EXPECT_EQ(kind.shown, (std::vector<std::string>{"<table></table>"}));
  EXPECT_EQ(desktop.currentPage(), 1);
  EXPECT_EQ(desktop.page(1)->getType(), browser::kPageHtml);
  EXPECT_EQ(desktop.strip()->model().item(1).text, "            ");
  desks.desktops.clear();
  browser::setHtmlPageKind(nullptr);
}

TEST_F(DesktopTest, TheLookIsReadOnlyWhileTheFrameExists) {
  // The look page's script leaves a mark beside the program folder when it runs.
  writeWeb("yubBrowserData/SCADA/system/tabPages.sca",
           "writeTextFile('%/looked.txt', 'yes');\r\n#begin design scada\r\n<LDL>\r\n"
           "%\t$$I\r\n[type]\tbrick\r\n[bgn.color]\tRed\r\n</LDL>\r\n#end design scada\r\n");
  for (bool frame : {false, true}) {
    SCOPED_TRACE(frame ? "with a frame" : "without a frame");
    desks.frame = frame;
    CyubDesktop& desktop = desks.newDesktop(view.handle());
    EXPECT_EQ(std::filesystem::exists(tree.path("looked.txt")), frame);
    // The look brick paints the strip's background.
    QImage shot = desktop.strip()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(300, 3)) == QColor(Qt::red), frame);
    desks.desktops.clear();
  }
}

TEST_F(DesktopTest, ShowHidesEveryPageButTheCurrent) {
  CyubDesktop& desktop = threeFiles();
  desktop.selectPage(1);
  desktop.show(false);
  EXPECT_FALSE(desktop.strip()->isVisible());
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(gui::Window(desktop.page(i)->scadaPage()->windowHandle()).isVisible());
  desktop.show(true);
  EXPECT_TRUE(desktop.strip()->isVisible());
  expectInStep(desktop);
  EXPECT_EQ(desktop.findPageByCtrlId(gui::Window(desktop.page(2)->scadaPage()->windowHandle()).id()), 2);
  EXPECT_EQ(desktop.findPageByScadaObj(desktop.page(1)->scadaPage()->windowObject().getObject()),
            desktop.page(1));
  EXPECT_EQ(desktop.findPageByScadaObj(&desks.face), nullptr);
}

// A desktop hidden while one of its pages opens (the page's own script made another
// desktop current) keeps that page hidden and the frame's title and address unchanged;
// showing the desktop again shows the page.
TEST_F(DesktopTest, AHiddenDesktopKeepsItsOpeningPageHidden) {
  CyubDesktop& desktop = desks.newDesktop(view.handle());
  desktop.openFile("/a.sca");
  desktop.show(false);
  desks.told.clear();
  desktop.openFile("/b.sca");
  desktop.selectPage(0);
  EXPECT_EQ(desktop.currentPage(), 0);
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(gui::Window(desktop.page(i)->scadaPage()->windowHandle()).isVisible()) << i;
  desktop.closePage(0);
  EXPECT_FALSE(gui::Window(desktop.page(0)->scadaPage()->windowHandle()).isVisible());
  EXPECT_EQ(desks.told, std::vector<std::string>{});
  desktop.show(true);
  expectInStep(desktop);
}

}  // namespace
}  // namespace pages_test

namespace pages_test {
namespace {

// The pictures a reviewer looks at: a desktop showing a SCADA page, and one showing a text
// page with Chinese text. The pixel checks prove the page sits under the strip.
TEST_F(DesktopTest, ReviewPicturesOfASCADAPageAndATextPage) {
  writeWeb("red.sca",
           "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n"
           "%\t$$I.sons\r\n[]\t$red\r\n%\t$red\r\n[type]\tbrick\r\n(x)\t20\r\n(y)\t20\r\n"
           "(width)\t200\r\n(height)\t80\r\n[bgn.color]\tRed\r\n</LDL>\r\n"
           "#end design scada\r\n");
  // 中文文本页面：第一行 / 第二行 Second line, in GBK.
  writeWeb("cjk.txt",
           "\xd6\xd0\xce\xc4\xce\xc4\xb1\xbe\xd2\xb3\xc3\xe6\xa3\xba\xb5\xda\xd2\xbb\xd0\xd0\r\n"
           "\xb5\xda\xb6\xfe\xd0\xd0 Second line\r\n");
  CyubDesktop& desktop = desks.newDesktop(view.handle());
  desktop.openFile("/red.sca");
  YUB_X text("edit:///cjk.txt");
  desktop.openCmd(text);
  desktop.refreshTabTitles();
  QWidget* widget = gui::qtWidget(view.handle());

  desktop.selectPage(0);
  QImage scada = widget->grab().toImage();
  scada.save(yubtest::reviewPath("yub_desktop_scada_page.png").c_str());
  EXPECT_EQ(QColor(scada.pixel(40, 80)), QColor(Qt::red)) << "the brick at (20, 20) of the page";
  EXPECT_NE(QColor(scada.pixel(40, 60)), QColor(Qt::red));

  desktop.selectPage(1);
  QImage edit = widget->grab().toImage();
  edit.save(yubtest::reviewPath("yub_desktop_text_page.png").c_str());
  EXPECT_NE(QColor(edit.pixel(40, 80)), QColor(Qt::red)) << "the SCADA page is hidden";
  EXPECT_EQ(gui::Window(desktop.page(1)->textPage()->windowHandle()).rect()->y, 50)
      << "fitted under the strip";
}

}  // namespace
}  // namespace pages_test
