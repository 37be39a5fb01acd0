// The SCADA page with the real SCADA module: command forms, titles, fresh contexts on
// refresh, control ids shared with text pages.
#include <QImage>
#include <QTest>

#include <filesystem>
#include <optional>

#include "gui/lock_retry.h"
#include "gui/qt_window.h"
#include "browser/pages/failure_note.h"
#include "browser/pages/testing/pages_fixture.h"
#include "platform/debug.h"
#include "platform/limits.h"
#include "yubtest/lock_holder.h"
#include "yubtest/review_picture.h"

namespace pages_test {
namespace {

using browser::CyubPage;

class ScadaPageTest : public PagesTest {
protected:
  void SetUp() override {
    PagesTest::SetUp();
    // The two files carry different marks, so a loaded page shows whether it came from the web
    // root or from sub.
    writeWeb("p.sca", markedPage("web root"));
    writeWeb("sub/p.sca", markedPage("sub"));
  }
};

TEST_F(ScadaPageTest, CommandFormsLoadTheirPaths) {
  const std::string drivePath = tree.sys("wwwroot/sub/p.sca");
  const struct {
    std::string command;
    std::string file;
    std::string mark;
  } cases[] = {
      {"SCADA:///p.sca", "/p.sca", "web root"},
      {"scada://" + drivePath, drivePath, "sub"},
      // Without its two slashes the command loses the path's first two characters.
      {"SCADA:ab/p.sca", "/p.sca", "web root"},
      {"SCADA:", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    CyubPage& page = newPage(browser::kPageScada);
    YUB_X value(c.command);
    EXPECT_TRUE(page.openCmd(value));
    EXPECT_EQ(page.scadaPage()->filePath(), c.file);
    EXPECT_EQ(mark(*page.scadaPage()), c.mark);
    std::string url;
    EXPECT_TRUE(page.getUrl(url));
    // getUrl returns the command text exactly as given, with its case, even when the loaded path
    // differs from it.
    EXPECT_EQ(url, c.command);
    closePage(page);
  }
  // A bare SCADA page, outside any holder, refuses an edit: command and a value that is not text.
  browser::CyubPage_SCADA page;
  YUB_X other("edit:///p.sca"), number(int32_t{1});
  EXPECT_FALSE(page.openCmd(other));
  EXPECT_FALSE(page.openCmd(number));
}

// A new tab's page opened while another page's worker keeps the script lock: its window is
// made and its page loaded once the lock frees, neither waited for nor lost.
TEST_F(ScadaPageTest, APageOpenedWhileAWorkerKeepsTheLockLoadsOnceItFrees) {
  // DebugCapture collects debug output for the "was refused" check. The LockHolder sits in an
  // optional so it can be released partway through the test with reset().
  platform::DebugCapture debug;
  std::optional<yubtest::LockHolder> worker(std::in_place);
  CyubPage& page = newPage(browser::kPageScada);
  YUB_X value("SCADA:///p.sca");
  EXPECT_TRUE(page.openCmd(value));
  // openCmd returns at once: the GUI thread never waited on the lock held by the worker.
  EXPECT_FALSE(worker->guiThreadWaited());
  EXPECT_EQ(debug.text().find("was refused"), std::string::npos) << debug.text();
  worker.reset();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return gui::pendingRetries() == 0 && mark(*page.scadaPage()) == "web root"; }, 60000));
  EXPECT_NE(page.scadaPage()->windowHandle(), 0);
  EXPECT_EQ(mark(*page.scadaPage()), "web root");
  closePage(page);
}

TEST_F(ScadaPageTest, ABackslashPathShowsASlashCommandAndThePathAsTitle) {
  std::string path = tree.sys("wwwroot/sub/p.sca");
  for (char& c : path)
    if (c == '/') c = '\\';
  CyubPage& page = newPage(browser::kPageScada);
  ASSERT_TRUE(page.openScadaFile(path));
  std::string url, title, tab;
  page.getUrl(url);
  page.getTitle(title);
  page.getTabTitle(tab);
  EXPECT_EQ(url, "SCADA://" + tree.sys("wwwroot/sub/p.sca"));
  EXPECT_EQ(title, path);
  EXPECT_EQ(tab, path);
  EXPECT_EQ(mark(*page.scadaPage()), "sub");
}

// A page file past the budget of a page text is refused by the page window; the page says so
// in its place, with the file's size and the budget, both as the first page of a window (the
// home page) and over a page already shown in it.
TEST_F(ScadaPageTest, APageFilePastTheBudgetIsRefusedInThePagesPlace) {
  writeWeb("index.sca", markedPage("huge home"));
  // One byte past kReaderBytes, so the file is just over the budget.
  const auto size = platform::limits::kReaderBytes + 1;
  std::filesystem::resize_file(tree.path("wwwroot/index.sca"), static_cast<std::uintmax_t>(size));
  // The expected reason puts the file's size between the fixed text pieces, followed by "64", then
  // the closing piece.
  const std::string reason = browser::kFileTooLargeBefore + std::to_string(size) +
                             browser::kFileTooLargeMiddle + "64" + browser::kFileTooLargeAfter;
  CyubPage& home = newPage(browser::kPageScada);
  YUB_X value("SCADA:///index.sca");
  home.openCmd(value);
  home.show(true);
  const browser::FailureNote& note = home.scadaPage()->failure();
  // The note text is the heading, then the path as written in the command, then the reason, one
  // per line.
  EXPECT_EQ(note.text(), std::string(browser::kFailureHeading) + "\n/index.sca\n" + reason);
  ASSERT_NE(note.label(), nullptr);
  EXPECT_TRUE(note.label()->isVisible());
  // Saves a screenshot of the view to a review path so the shown note can be inspected.
  gui::qtWidget(view.handle())->grab().save(QString::fromStdString(yubtest::reviewPath("page-past-budget.png")));

  CyubPage& shown = newPage(browser::kPageScada);
  YUB_X first("SCADA:///p.sca");
  shown.openCmd(first);
  // The first page loads normally and shows no failure, so the note checked next comes only from
  // the oversized file.
  ASSERT_FALSE(shown.scadaPage()->failure().shown());
  shown.openCmd(value);
  // Loading over a page that is already shown gives the same note text as loading as the first
  // page.
  EXPECT_EQ(shown.scadaPage()->failure().text(), note.text());
}

TEST_F(ScadaPageTest, TheNoteShowsOnlyWhileThePathIsEmpty) {
  CyubPage& page = newPage(browser::kPageScada);
  // Both commands carry the same note; only the first has a path.
  YUB_X withPath = command("SCADA:///p.sca", "a note"), withoutPath = command("SCADA://", "a note");
  std::string title;
  page.openCmd(withPath);
  page.getTitle(title);
  // With a path present, the title is the path and the note is not used.
  EXPECT_EQ(title, "/p.sca");
  // A separate bare SCADA page is used, so the second command does not go through the first page's
  // holder and history.
  browser::CyubPage_SCADA fresh;
  fresh.openCmd(withoutPath);
  fresh.getTitle(title);
  EXPECT_EQ(title, "a note");
}

TEST_F(ScadaPageTest, RefreshStartsFromAFreshContextHoldingOnlyMain) {
  for (bool frame : {true, false}) {
    SCOPED_TRACE(frame ? "with a frame" : "without a frame");
    // Both passes run: with a frame, the context's $$main must be site.face; without one it must
    // be null.
    site.hasFrame = frame;
    CyubPage& page = newPage(browser::kPageScada);
    YUB_X value("SCADA:///p.sca");
    page.openCmd(value);
    YUB_X stale(int32_t{1});
    // A variable set in the running context, to show that refresh does not carry it over.
    Wrapper_YUB_IScadaWnd(page.scadaPage()->windowObject()).setContextVar("$$stale", &stale);
    ASSERT_TRUE(contextMember(*page.scadaPage(), "$$stale").isInt());

    page.refresh();
    // After refresh the variable is gone, the page's script has run again (the mark is back), and
    // $$main is set afresh.
    EXPECT_TRUE(contextMember(*page.scadaPage(), "$$stale").isNone());
    EXPECT_EQ(mark(*page.scadaPage()), "web root") << "the page ran again";
    EXPECT_EQ(contextMember(*page.scadaPage(), "$$main").getObject(),
              frame ? static_cast<YUB_IEntry*>(&site.face) : nullptr);
    closePage(page);
  }
}

TEST_F(ScadaPageTest, ControlIdsFrom4000SharedWithTextPages) {
  writeWeb("t.txt", "t");
  CyubPage& first = newPage(browser::kPageScada);
  CyubPage& text = newPage(browser::kPageText);
  CyubPage& second = newPage(browser::kPageScada);
  // Window ids are handed out from 4000 in creation order across both page kinds: 4000, 4001,
  // 4002.
  EXPECT_EQ(gui::Window(first.scadaPage()->windowHandle()).id(), 4000);
  EXPECT_EQ(gui::Window(text.textPage()->windowHandle()).id(), 4001);
  EXPECT_EQ(gui::Window(second.scadaPage()->windowHandle()).id(), 4002);
  EXPECT_TRUE(second.ownsCtrlId(4002));
  EXPECT_FALSE(second.ownsCtrlId(4000));
  closePage(first);
  CyubPage& again = newPage(browser::kPageText);
  // After the first page closes, the next window takes the freed 4000 rather than 4003.
  EXPECT_EQ(gui::Window(again.textPage()->windowHandle()).id(), 4000) << "the freed id";
  // A second createWnd makes no second window.
  const int32_t handle = second.scadaPage()->windowHandle();
  second.createWnd(view.handle());
  EXPECT_EQ(second.scadaPage()->windowHandle(), handle);
}

TEST_F(ScadaPageTest, ShownFittedBelowTheStripsAndHidden) {
  // The design holds one red brick, 100 by 40, at the page's top left.
  writeWeb("red.sca",
           "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n"
           "%\t$$I.sons\r\n[]\t$red\r\n%\t$red\r\n[type]\tbrick\r\n(x)\t0\r\n(y)\t0\r\n"
           "(width)\t100\r\n(height)\t40\r\n[bgn.color]\tRed\r\n</LDL>\r\n"
           "#end design scada\r\n");
  CyubPage& page = newPage(browser::kPageScada);
  YUB_X value("SCADA:///red.sca");
  page.openCmd(value);
  page.show(true);
  gui::Window window(page.scadaPage()->windowHandle());
  ASSERT_TRUE(window.isVisible());
  // The shown window is placed at y 50 and is 640 wide.
  EXPECT_EQ(window.rect()->y, 50);
  EXPECT_EQ(window.rect()->width, 640);
  QImage shot = gui::qtWidget(view.handle())->grab().toImage();
  // Pixel (10, 60) lies 10 pixels into the page, inside the brick; pixel (10, 40) lies above the
  // page's top, so it must not be red.
  EXPECT_EQ(QColor(shot.pixel(10, 60)), QColor(Qt::red));
  EXPECT_NE(QColor(shot.pixel(10, 40)), QColor(Qt::red)) << "nothing above the page's top";
  page.show(false);
  EXPECT_FALSE(window.isVisible());
  // destroyWnd removes the window but keeps the page's window object, and releases its control id,
  // 4000 as the first window of this test.
  page.destroyWnd();
  EXPECT_FALSE(window.alive());
  EXPECT_TRUE(page.scadaPage()->windowObject().isObject()) << "the window object stays";
  EXPECT_FALSE(page.ownsCtrlId(4000));
}

}  // namespace
}  // namespace pages_test
