// The main frame over the real browser view: the application object's page questions and
// deferred page commands reach the view's desktops and SCADA pages, and a page's title
// change reaches the main bar.
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "browser/frame/browser_view_adapter.h"
#include "browser/frame/main_frame.h"
#include "frame_fixture.h"
#include "browser/core/gbk_texts.h"
#include "browser/desktop/desktop.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "browser/menus/accelerators.h"
#include "browser/menus/key_pipeline.h"
#include "browser/menus/menu_model.h"
#include "objmodel/proxies.h"
#include "browser/pages/page_holder.h"
#include "browser/pages/scada_page.h"
#include "browser/pages/text_page.h"
#include "browser/core/http_server.h"
#include "browser/view/browser_view.h"
#include "browser/view/program_watch.h"
#include "page_printing.h"
#include "gui/print/testing/pdf_pages.h"
#include <QPrinter>
#include <sys/stat.h>

namespace frame_test {
namespace {

// Builds the source of a minimal SCADA page whose script sets $title to the given text, followed
// by a fixed design block. Pages are told apart only by their file name and that title, so the
// design block is the same for every page.
std::string page(const std::string& title) {
  return "$title = '" + title +
         "';\r\n#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n"
         "</LDL>\r\n#end design scada\r\n";
}

// Runs a real frame over the real browser view. The setup copies the system bar pages from the
// source tree, writes index.sca as home and other.sca, lists one command for user "oruv", and
// shows a CMainFrame. Program starts are captured as text lines in `started` instead of being run.
class RealViewTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // After a fatal failure in the base setup there is no runtime to write into, so the rest of
    // the setup is skipped.
    if (HasFatalFailure()) return;
    const std::string system = std::string(DATA_SOURCE_DIR) + "/wwwroot/yubBrowserData/SCADA/system/";
    // The five system pages the menu, main and navigation bars load. Without them the bars have no
    // SCADA windows for the tests to walk.
    for (const char* file :
         {"TB_Menu.SCA", "TB_Main.SCA", "TB_Nav.SCA", "tabDesktops.sca", "tabPages.sca"})
      writeWeb(std::string("yubBrowserData/SCADA/system/") + file, readSource(system + file));
    writeWeb("index.sca", page("home"));
    writeWeb("other.sca", page("other"));
    // One listed command, reached by the menus' id 10000.
    writeUser("oruv", "webSites.lst", "Other\tSCADA:///other.sca\tother\r\n");
    // The frame is made only after the files exist, because create() opens the home page and the
    // bar pages from them.
    frame = std::make_unique<browser::CMainFrame>(programFolder(), browser::makeBrowserView);
    // Each argv is joined with single spaces into one line; for example {"a", "--port", "5"} gives
    // "a --port 5". The hook returns -1 and records the line, so no process outside the test is
    // launched.
    frame->startProgram = [this](const std::vector<std::string>& argv) {
      std::string line;
      for (const std::string& word : argv) line += (line.empty() ? "" : " ") + word;
      started.push_back(line);
      return -1L;
    };
    // A free port is used so the local-server row can compare the exact port in the recorded
    // command line, and so nothing already answers on it.
    serverPort = freePort();
    frame->localServerPort = serverPort;
    // ASSERT in SetUp: if create() fails, gtest skips the test body.
    ASSERT_TRUE(frame->create());
    frame->resize(1000, 700);
    frame->show();
  }
  void TearDown() override {
    // The frame is destroyed before the runtime it calls into is torn down.
    frame.reset();
    RuntimeTest::TearDown();
  }
  // Returns the current page's command as scripts see it, asked through the frame's face. The
  // result is "" when the answer is not a string.
  std::string currentUrl() {
    YUB_X url;
    objmodel::sendCall(frame->face(), "getCurPageCmd", &url);
    return url.isString() ? url.getCStr() : "";
  }
  std::unique_ptr<browser::CMainFrame> frame;
  std::vector<std::string> started;
  int serverPort = 0;
};

TEST_F(RealViewTest, PageQuestionsAndDeferredCommandsReachTheViewsPages) {
  browser::CyubBrowserView* view = browser::browserView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->currentPage(), nullptr) << "the view's creation opened the home page";
  // The page opened while the view was being created is index.sca.
  EXPECT_NE(currentUrl().find("index.sca"), std::string::npos) << currentUrl();
  YUB_X both, id;
  ASSERT_EQ(objmodel::sendCall(frame->face(), "getCurPageTitleAndCmd", &both), 1);
  std::string title;
  view->currentPage()->getTitle(title);
  EXPECT_EQ(std::string(both.getCStr()), title + "\r\n" + currentUrl() + "\r\n");
  int32_t pageId = 0;
  ASSERT_EQ(objmodel::sendCall(frame->face(), "getCurPageID", &id), 1);
  EXPECT_TRUE(id.getInt(pageId) && pageId == view->currentPage()->pageId());

  // The page's own window object names the page that the deferred reload and title commands act
  // on.
  YUB_X window = view->currentPage()->scadaPage()->windowObject();
  YUB_X file("/other.sca");
  // asynReloadPage only queues the reload and answers 1 at once. The address changes later, which
  // is why the check waits.
  EXPECT_EQ(objmodel::sendCall(frame->face(), "asynReloadPage", nullptr, {&window, &file}), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return currentUrl().find("other.sca") != std::string::npos; }))
      << currentUrl();

  // The title change is deferred as well. The frame's window title, decoded from GBK, must come to
  // equal the page's title.
  EXPECT_EQ(objmodel::sendCall(frame->face(), "onPageTitleChange", nullptr, {&window}), 1);
  view->currentPage()->getTitle(title);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return gui::gbkText(frame->windowTitle()) == title;
  })) << title;

  const int desktops = view->desktopCount();
  YUB_X work("work");
  // The same desktop name is opened twice, yet the count grows by exactly one: the second call
  // finds the existing desktop.
  EXPECT_EQ(objmodel::sendCall(frame->face(), "openDesktop", nullptr, {&work}), 1);
  EXPECT_EQ(objmodel::sendCall(frame->face(), "openDesktop", nullptr, {&work}), 1);
  EXPECT_EQ(view->desktopCount(), desktops + 1);
  YUB_X folder;
  // The current desktop is the one just opened, so its path is the model's folder for "work".
  EXPECT_EQ(objmodel::sendCall(frame->face(), "getCurrentDesktop_Path", &folder), 1);
  EXPECT_EQ(std::string(folder.getCStr()), frame->model().desktopFolder("work"));
}

// What each kind of page prints, to a PDF file: the SCADA page the picture its window paints
// (one page), the text page all of its text over as many pages as it needs.
TEST_F(RealViewTest, PagesPrintByTheirKind) {
  browser::CyubBrowserView* view = browser::browserView();
  ASSERT_NE(view, nullptr);
  // Prints the current page into a named PDF in the test tree and returns the ink found on each
  // PDF page. With no page, or with empty Pages, it records a failure and returns an empty list,
  // so the caller's size assertion fails instead of the test crashing.
  auto printToPdf = [&](const char* name) {
    browser::CyubPage* page = view->currentPage();
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return std::vector<pdf_test::PageInk>{};
    const gui::print::Pages pages = browser::pagesOf(*page);
    // Pages converts to bool and is false when the page gives nothing to print.
    EXPECT_TRUE(pages);
    if (!pages) return std::vector<pdf_test::PageInk>{};
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(tree.path(name)));
    EXPECT_TRUE(pages(printer));
    return pdf_test::PdfFile(QString::fromStdString(tree.path(name))).pages();
  };
  // At this point the current page is still the home SCADA page.
  const auto scada = printToPdf("home.pdf");
  ASSERT_EQ(scada.size(), 1u);
  EXPECT_EQ(scada[0].pictures, 1);

  std::string text;
  // 200 short CRLF-ended lines, enough to overflow two printed pages.
  for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\r\n";
  tree.write("notes.txt", text);
  view->openCmdText("edit://" + tree.sys("notes.txt"), "");
  ASSERT_EQ(view->currentPage()->getType(), browser::kPageText);
  const auto lines = printToPdf("notes.pdf");
  ASSERT_GE(lines.size(), 3u);  // 200 lines in the text page's font do not fit on two pages
  for (const auto& page : lines) {
    EXPECT_EQ(page.pictures, 0);
    // Each text page carries ink as text or fills but holds no picture, unlike the single picture
    // on the SCADA page.
    EXPECT_GT(page.texts + page.fills, 0);
  }
}

// A status text a page's script sets is the page's: the frame shows it while that page is
// current, the newly shown page's own text (or none) when another tab is chosen, the text
// again when its tab is chosen again, and it is gone once its page loads another file or
// closes.
TEST_F(RealViewTest, AStatusTextGoesWithItsPage) {
  // The script sets the status text while "says" is loading, before its tab is current.
  writeWeb("says.sca", "$$main->setStatusbarText('said by says');\r\n" + page("says"));
  browser::CyubBrowserView* view = browser::browserView();
  ASSERT_NE(view, nullptr);
  // Reads status pane 0, the pane the page texts go to.
  const auto status = [&] { return frame->statusPane(0)->text().toStdString(); };
  browser::CyubDesktop* desktop = view->currentDesktop();
  ASSERT_NE(desktop, nullptr);
  ASSERT_EQ(desktop->pageCount(), 1) << "the home page";
  browser::CyubPage* home = desktop->page(0);
  YUB_X homeText("home's own");
  // setStatusbarText through the face attaches the text to the current page, which is home here.
  ASSERT_EQ(objmodel::sendCall(frame->face(), "setStatusbarText", nullptr, {&homeText}), 1);
  EXPECT_EQ(status(), "home's own");

  // Set by the page's load, before its tab is current: shown once it is.
  view->openCmdText("SCADA:///says.sca", "");
  ASSERT_EQ(desktop->pageCount(), 2);
  EXPECT_EQ(status(), "said by says");
  // Home keeps its own text even though "says" set a text after it.
  EXPECT_EQ(home->statusText(), "home's own") << "the text went to the page that set it";
  desktop->selectPage(0);
  EXPECT_EQ(status(), "home's own");
  desktop->selectPage(1);
  EXPECT_EQ(status(), "said by says");

  // Another file in the home page's holder: its text goes with the page it had.
  desktop->selectPage(0);
  // Loading another file into home's holder drops the text its earlier page had set, both in the
  // bar and on the page.
  ASSERT_TRUE(home->openScadaFile("/other.sca"));
  EXPECT_EQ(status(), "");
  EXPECT_EQ(home->statusText(), "");
  desktop->selectPage(1);
  EXPECT_EQ(status(), "said by says");

  // Closed: the page shown after it shows its own text, here none.
  view->closeCurrentPage();
  ASSERT_EQ(desktop->pageCount(), 1);
  EXPECT_EQ(status(), "");
  // The pane's tooltip is cleared together with its text.
  EXPECT_EQ(frame->statusPane(0)->toolTip(), "");

  // The last page closed: nothing is left in the status bar.
  ASSERT_EQ(objmodel::sendCall(frame->face(), "setStatusbarText", nullptr, {&homeText}), 1);
  EXPECT_EQ(status(), "home's own");
  view->closeCurrentPage();
  EXPECT_EQ(desktop->pageCount(), 0);
  EXPECT_EQ(status(), "");
}

// A file of this host shows as a Linux user reads it in the window's title, the main bar's
// title and the address box; typed again, the address shown opens the same page.
TEST_F(RealViewTest, TheWindowShowsAHostFileByItsLinuxPath) {
  tree.write("x/a.txt", "a");
  browser::CyubBrowserView* view = browser::browserView();
  ASSERT_NE(view, nullptr);
  view->openCmdText("edit://" + tree.sys("x/a.txt"), "");
  ASSERT_EQ(view->currentPage()->getType(), browser::kPageText);
  // The window title shows the Linux path (tree.path), not the drive form (tree.sys) that was
  // passed to openCmdText.
  EXPECT_EQ(gui::gbkText(frame->windowTitle()), tree.path("x/a.txt"));
  YUB_X current = frame->mainBar().scadaWindow(), next;
  // Walks the main bar's SCADA window tree by key: "$$I", its "sons", then the "title" child. A
  // failing step reports its name.
  for (const char* step : {"$$I", "sons", "title"}) {
    YUB_X key(step);
    ASSERT_EQ(Wrapper_YUB_IContainer(current).get(&key, &next), 1) << step;
    current = next;
  }
  std::string title;
  EXPECT_TRUE(Wrapper_YUB_IContainer(current).getString("text", title));
  EXPECT_EQ(title, tree.path("x/a.txt"));
  current = frame->mainBar().scadaWindow();
  // The same kind of walk, down to the address box's edit inside "roundEdit".
  for (const char* step : {"$$I", "sons", "roundEdit", "sons", "edit"}) {
    YUB_X key(step);
    ASSERT_EQ(Wrapper_YUB_IContainer(current).get(&key, &next), 1) << step;
    current = next;
  }
  YUB_X address;
  // The address box's text is read through the edit object's getWindowText.
  ASSERT_EQ(objmodel::sendCall(current.deref()->getObject(), "getWindowText", &address), 1);
  EXPECT_EQ(std::string(address.getCStr()), "edit://" + tree.path("x/a.txt"));
  // The drive form stays what scripts read; only what is shown uses the Linux path.
  EXPECT_EQ(currentUrl(), "edit://" + tree.sys("x/a.txt")) << "scripts read the drive form";

  const int pages = view->currentDesktop()->pageCount();
  const int32_t id = view->currentPage()->pageId();
  // Another tab is selected first, so reopening must find the existing page rather than merely
  // stay on it.
  view->currentDesktop()->selectPage(0);
  // The Linux-form address taken from the box must map back to the same file. The page count stays
  // the same and the current page has the old id.
  view->openCmdText(address.getCStr(), "");
  EXPECT_EQ(view->currentDesktop()->pageCount(), pages) << "no second page of the file";
  EXPECT_EQ(view->currentPage()->pageId(), id);
}

// A page reaches its own page through `$$scadaWnd`: it refreshes itself, then reloads itself
// with another file; once the page is closed the same value answers nothing and finds no page.
TEST_F(RealViewTest, APageRefreshesAndReloadsItselfThroughItsScadaWnd) {
  // The script counts its runs in the frame's "selfRuns" variable. Run 1 refreshes the page and
  // run 2 reloads it with other.sca. The script of other.sca never touches the counter, so the
  // count stops at 2.
  writeWeb("self.sca",
           "$n = $$main->get('selfRuns');\r\nif (!isInt($n)) { $n = 0; }\r\n$n = $n + 1;\r\n"
           "$$main->set('selfRuns', $n);\r\n"
           "if ($n == 1) { $$main->asynRefreshPage($$scadaWnd); }\r\n"
           "if ($n == 2) { $$main->asynReloadPage($$scadaWnd, '/other.sca'); }\r\n" +
               page("self"));
  YUB_X command("SCADA:///self.sca");
  browser::browserView()->openCmd(command, true);
  // Reads selfRuns through the face's "get". The result is 0 while the variable is unset or not an
  // integer.
  auto runs = [&] {
    YUB_X key("selfRuns"), value;
    int32_t n = 0;
    objmodel::sendCall(frame->face(), "get", &value, {&key});
    return value.getInt(n) ? n : 0;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return runs() == 2; })) << runs();
  EXPECT_TRUE(QTest::qWaitFor([&] { return currentUrl() == "SCADA:///other.sca"; }))
      << currentUrl();
  // A third run would mean the refresh repeated instead of the reload replacing the file.
  EXPECT_EQ(runs(), 2) << "reloaded with the other file, not refreshed again";
  EXPECT_TRUE(QTest::qWaitFor([&] { return gui::gbkText(frame->windowTitle()) == "/other.sca"; }))
      << "the title follows the reloaded page";

  // The face the page held, once its page is closed: every call answers 0, no page matches.
  browser::CyubPage* shown = browser::browserView()->currentPage();
  ASSERT_NE(shown, nullptr);
  YUB_X name("$$scadaWnd"), face;
  // Asking the page's own window object for "$$scadaWnd" yields the value the script passed to
  // asynReloadPage.
  ASSERT_EQ(objmodel::sendCall(shown->scadaPage()->windowObject().getObject(), "get", &face,
                               {&name}),
            1);
  ASSERT_TRUE(face.isObject());
  YUB_X handle;
  EXPECT_EQ(objmodel::sendCall(face.getObject(), "getWndHandle", &handle), 1);
  // Before the close, the face is the window of the shown page.
  EXPECT_TRUE(shown->scadaPage()->isWindow(face.getObject()));
  // Closes the page through the frame's command, as the menu would.
  frame->onCommand(browser::cmd::kClosePage);
  // After the close, the same face answers 0 to calls.
  EXPECT_EQ(objmodel::sendCall(face.getObject(), "getWndHandle", &handle), 0);
  EXPECT_EQ(browser::browserView()->findPageByScadaObj(face.getObject()), nullptr);
  YUB_X file("/index.sca");
  const std::string before = currentUrl();
  EXPECT_EQ(objmodel::sendCall(frame->face(), "asynReloadPage", nullptr, {&face, &file}), 1);
  // The queued command is run at once instead of waiting for its timer. With no page behind the
  // face, the current address must not change.
  frame->appObject().runAsyncCmd();  // the timer's tick, at once: the command finds no page
  EXPECT_EQ(currentUrl(), before);
}

// ---- every command of the menus and every key of the accelerator table ------------------

std::vector<std::string>& winExecLines() {
  // The lines are shared by the winExec stub and the program-start hook. A function-local static
  // lets the free function recordWinExec reach them without a fixture.
  static std::vector<std::string> lines;
  return lines;
}

// Stands in for Util::winExec. It takes exactly one string argument, records it and answers 1; any
// other call answers 0 and records nothing.
uint8_t recordWinExec(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 1 || !r->argv[0]->isString()) return 0;
  winExecLines().push_back(r->argv[0]->getCStr());
  if (r->result != nullptr) r->result->setInt(1);
  return 1;
}

// Depth-first walk that appends each command item's id in menu order. Popups recurse and other
// kinds are skipped; duplicate ids are kept.
void collectCommandIds(const browser::menus::MenuItem& menu, std::vector<int>& ids) {
  for (const browser::menus::MenuItem& item : menu.items) {
    if (item.kind == browser::menus::MenuItem::Kind::Command) ids.push_back(item.id);
    if (item.kind == browser::menus::MenuItem::Kind::Popup) collectCommandIds(item, ids);
  }
}

// Adds to RealViewTest a stub for winExec, a hook for program starts, files for the rows, and a
// table with one row per menu command.
class CommandTableTest : public RealViewTest {
protected:
  void TearDown() override {
    // The program-start hook is removed before the frame goes, so nothing keeps pushing into the
    // static lines afterwards.
    browser::recordProgramStarts(nullptr);
    RealViewTest::TearDown();
  }
  void SetUp() override {
    RealViewTest::SetUp();
    if (HasFatalFailure()) return;
    // The static lines survive from one test to the next, so they are cleared for each test.
    winExecLines().clear();
    YUB_X name("Util::winExec"), handler;
    handler.setMethod(&recordWinExec);
    // Util::injectAPI puts the stub in place of winExec in the runtime, so commands that launch
    // programs record their line instead.
    ASSERT_EQ(objmodel::sendRuntime("Util::injectAPI", nullptr, {&name, &handler}), 1);
    // The outside programs the view watches (the page editor) are recorded the same way.
    browser::recordProgramStarts([](const std::string& line) {
      winExecLines().push_back(line);
      return true;
    });
    // Files used by the rows and keys: clip.txt for the edit keys, saved.txt for the save row, and
    // outside/abs.sca, outside the web root, for the open row.
    writeWeb("clip.txt", "hello");
    writeWeb("saved.txt", "kept");
    tree.write("outside/abs.sca", page("outside"));
    // The key test sends keys to the frame's window, which needs to be the active one.
    QApplication::setActiveWindow(frame.get());
  }

  browser::CyubBrowserView& view() { return *browser::browserView(); }
  // Returns 0 without a current desktop, so effects can compare counts without a null check.
  int pages() {
    browser::CyubDesktop* desktop = view().currentDesktop();
    return desktop != nullptr ? desktop->pageCount() : 0;
  }
  // Returns -1 without a current desktop.
  int currentIndex() {
    browser::CyubDesktop* desktop = view().currentDesktop();
    return desktop != nullptr ? desktop->currentPage() : -1;
  }
  void open(const std::string& command) {
    YUB_X value(command);
    view().openCmd(value, true);
  }
  // The current SCADA page's context holds the name.
  bool contextHas(const char* name) {
    browser::CyubPage* shown = view().currentPage();
    if (shown == nullptr || shown->scadaPage() == nullptr) return false;
    YUB_X context, key(name);
    // The context comes from getContext on the page's window object; have() then tests for the
    // key.
    objmodel::sendCall(shown->scadaPage()->windowObject().getObject(), "getContext", &context);
    return Wrapper_YUB_IContainer(context).have(&key);
  }
  // The text page's edit, focused, its whole text selected.
  QPlainTextEdit* focusedEdit(const std::string& command) {
    open(command);
    browser::CyubPage* shown = view().currentPage();
    if (shown == nullptr || shown->textPage() == nullptr) return nullptr;
    auto* edit =
        qobject_cast<QPlainTextEdit*>(gui::qtWidget(shown->textPage()->windowHandle()));
    if (edit == nullptr) return nullptr;
    // The text is reset because earlier keys may have cut or pasted in the same edit.
    edit->setPlainText(QStringLiteral("hello"));  // as loaded, whatever an earlier key did
    edit->setFocus();
    edit->selectAll();
    return edit;
  }
  // Returns the bytes of a file under wwwroot; the result is "" when the file cannot be read.
  std::string fileBytes(const std::string& relative) {
    std::ifstream in(tree.path("wwwroot/" + relative), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // One command: arrange() prepares and answers the test of its effect; a disabled command
  // has none and must show disabled in the menus.
  struct Row {
    // The command id as the menus, the frame and the accelerator table use it.
    int id;
    // A label for SCOPED_TRACE, so a failure names the row.
    const char* what;
    // The outer call runs before the command is sent; the check it returns is then polled until it
    // holds or times out.
    std::function<std::function<bool()>()> arrange;  // null: disabled
  };
  std::vector<Row> rows();
  // The modal dialog the command opens is closed as soon as it shows; the effect: it showed,
  // with the caption when one is given.
  std::function<bool()> closesModal(const char* caption) {
    // Holds the caption seen, shared by the timer's slot and the returned check.
    auto seen = std::make_shared<std::optional<std::string>>();
    // Polls every 10 ms because the dialog's own loop blocks the command. Only a timer firing
    // inside that loop can close the dialog.
    auto poll = std::make_shared<QTimer>();
    QTimer* timer = poll.get();  // the effect below owns it
    // The first modal widget found is recorded and closed, and polling then stops, so a later
    // dialog is left alone.
    QObject::connect(timer, &QTimer::timeout, [seen, timer] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        *seen = gui::gbkText(box->windowTitle());
        box->close();
        timer->stop();
      }
    });
    poll->start(10);
    // The check owns the timer, which keeps it alive as long as the check. A null caption accepts
    // any caption.
    return [seen, poll, caption] {
      return seen->has_value() && (caption == nullptr || **seen == caption);
    };
  }
};

std::vector<CommandTableTest::Row> CommandTableTest::rows() {
  using Effect = std::function<bool()>;
  return {
      {32796, "home: the home page opens", [this]() -> Effect {
         // Home must open as an added page rather than replace the current one.
         const int before = pages();
         return [this, before] { return pages() == before + 1 && currentUrl() == "SCADA:///index.sca"; };
       }},
      {32801, "new desktop: made current, title and address emptied", [this]() -> Effect {
         const int before = view().desktopCount();
         return [this, before] {
           return view().desktopCount() == before + 1 && frame->windowTitle().isEmpty();
         };
       }},
      {32803, "new program: the browser's own file started", [this]() -> Effect {
         // Cleared so that the one start the command makes is the only entry.
         started.clear();
         return [this] { return started.size() == 1 && !started[0].empty(); };
       }},
      {32788, "open: an absolute path outside the web root opens as that file", [this]() -> Effect {
         const std::string file = tree.sys("outside/abs.sca");
         frame->chooseFile = [file] { return std::optional<std::string>(file); };
         return [this, file] {
           browser::CyubPage* shown = view().currentPage();
           return currentUrl() == "SCADA://" + file && shown != nullptr &&
                  !shown->scadaPage()->failure().shown();
         };
       }},
      {32865, "edit page: the page editor started on the page", [this]() -> Effect {
         // The editor is started on a page other than home. The lines are cleared after the open,
         // so only the editor's start is counted.
         open("SCADA:///other.sca");
         winExecLines().clear();
         return [] {
           return winExecLines().size() == 1 &&
                  winExecLines()[0].find("yubSCADA_Tool") != std::string::npos;
         };
       }},
      {32867, "close the current page", [this]() -> Effect {
         open("SCADA:///other.sca");
         const int before = pages();
         return [this, before] { return pages() == before - 1; };
       }},
      {32910, "next page", [this]() -> Effect {
         open("SCADA:///other.sca");
         // With at least two pages and the first one selected, "next" must select index 1.
         view().currentDesktop()->selectPage(0);
         return [this] { return currentIndex() == 1; };
       }},
      {32911, "previous page", [this]() -> Effect {
         open("SCADA:///other.sca");
         view().currentDesktop()->selectPage(0);
         // Starting from index 0, the check expects the last index, so "previous" wraps around.
         const int last = pages() - 1;
         return [this, last] { return currentIndex() == last; };
       }},
      {59392, "main toolbar: no toolbar to act on", nullptr},
      {32792, "navigation bar toggled", [this]() -> Effect {
         // The check only requires that visibility differs from its value before the command.
         const bool before = frame->navBarVisible();
         return [this, before] { return frame->navBarVisible() != before; };
       }},
      {59393, "status bar toggled", [this]() -> Effect {
         const bool before = frame->frameStatusBar()->isVisible();
         return [this, before] { return frame->frameStatusBar()->isVisible() != before; };
       }},
      {32777, "refresh: the page loads again with a fresh context", [this]() -> Effect {
         open("SCADA:///other.sca");
         // A probe variable is put into the page's context before the refresh. Afterwards it must
         // be gone, while $$main is present again.
         YUB_X name("probe"), value(1);
         objmodel::sendCall(view().currentPage()->scadaPage()->windowObject().getObject(),
                            "setContextVar", nullptr, {&name, &value});
         return [this] { return !contextHas("probe") && contextHas("$$main"); };
       }},
      {32901, "engine 0 for new web pages", [this]() -> Effect {
         return [this] {
           // The default type must become 0 and the engine command must show as checked.
           return frame->model().defaultBrowserType() == 0 &&
                  frame->commandState(browser::cmd::kEngineIE).checked;
         };
       }},
      {32902, "engine 1: disabled without the embedded-browser module", nullptr},
      {57664, "about: the about box opens", [this]() -> Effect {
         // The dialog's caption must match the about-box text.
         return closesModal(browser::texts::kAboutCaption);
       }},
      {32786, "command set: shown as a page", [this]() -> Effect {
         const int before = pages();
         return [this, before] { return pages() == before + 1; };
       }},
      {32784, "switch user: the user dialog opens (and is closed)", [this]() -> Effect {
         return closesModal(nullptr);
       }},
      {32781, "reload configuration: the three bar pages load again", [this]() -> Effect {
         // Counts the bar-page loads through the frame's hook; three loads are expected, one per
         // bar.
         auto loaded = std::make_shared<int>(0);
         frame->onBarPageLoaded = [loaded](const std::string&) { ++*loaded; };
         return [loaded] { return *loaded == 3; };
       }},
      {32790, "desktop bar: no handler", nullptr},
      {32791, "page bar: no handler", nullptr},
      {32898, "local server: started when nothing answers on its port", [this]() -> Effect {
         // Nothing answers on the free port, so the command must record one start: the server from
         // the program folder, with that port and this process's id as parent.
         started.clear();
         return [this] {
           return started.size() == 1 &&
                  started[0] == programFolder() + "/yubHttpServer --port " +
                                    std::to_string(serverPort) + " --parent " +
                                    std::to_string(::getpid());
         };
       }},
      {32772, "back through the page's history", [this]() -> Effect {
         // index.sca is opened, then other.sca is loaded into the same page; "back" must return to
         // index.sca.
         open("SCADA:///index.sca");
         view().currentPage()->openScadaFile("/other.sca");
         return [this] { return currentUrl() == "SCADA:///index.sca"; };
       }},
      {32775, "forward through the page's history", [this]() -> Effect {
         open("SCADA:///index.sca");
         view().currentPage()->openScadaFile("/other.sca");
         // After stepping back, "forward" must return to other.sca.
         view().currentPage()->goBack();
         return [this] { return currentUrl() == "SCADA:///other.sca"; };
       }},
      {32861, "save the current text page", [this]() -> Effect {
         open("edit:///saved.txt");
         // A save writes exactly the text through a new file: the name holds another file.
         const auto fileId = [this] {
           struct stat st {};
           ::stat(tree.path("wwwroot/saved.txt").c_str(), &st);
           return st.st_ino;
         };
         // `before` is captured when arrange runs, that is, before the save is sent.
         return [this, fileId, before = fileId()] {
           return fileId() != before && fileBytes("saved.txt") == "kept";
         };
       }},
      {57607, "print: the print dialog opens (and is cancelled)", [this]() -> Effect {
         return closesModal(nullptr);
       }},
      {10000, "a listed command: its page opens", [this]() -> Effect {
         // The command listed in webSites.lst, reached through menu id 10000, opens other.sca.
         return [this] { return currentUrl() == "SCADA:///other.sca"; };
       }},
      {57665, "exit: the window closes", [this]() -> Effect {
         // This row comes last, since after it the window is hidden.
         return [this] { return !frame->isVisible(); };
       }},
  };
}

// Every command in the main menu needs a row. Rows without arrange must show disabled; every other
// row must be enabled, is arranged and sent, and its effect is awaited for up to 3 s.
TEST_F(CommandTableTest, EveryMenuCommandHasItsEffectOrShowsDisabled) {
  const std::vector<Row> table = rows();
  std::set<int> covered;
  // Ids go into a set, so the check asks only whether a row exists.
  for (const Row& row : table) covered.insert(row.id);
  std::vector<int> ids;
  for (const browser::menus::MenuItem& menu : browser::menus::mainMenu128())
    collectCommandIds(menu, ids);
  for (int id : ids) EXPECT_TRUE(covered.count(id) == 1) << "no row for menu command " << id;

  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    if (!row.arrange) {
      EXPECT_FALSE(frame->commandState(row.id).enabled);
      continue;
    }
    EXPECT_TRUE(frame->commandState(row.id).enabled);
    const std::function<bool()> effect = row.arrange();
    // The command is sent straight to onCommand, as a menu choice would send it.
    frame->onCommand(row.id);
    // qWaitFor processes events while polling, which lets deferred commands, timers and dialogs
    // run.
    EXPECT_TRUE(QTest::qWaitFor(effect, 3000));
  }
}

// Each key goes to the main window as a user's press would: the accelerator's command has
// its effect; copy, cut, paste and undo are the focused edit's own.
TEST_F(CommandTableTest, EveryAcceleratorReachesItsCommandOrTheFocusedEdit) {
  // Each accelerator is pressed in turn and checked for its effect, either through its command's
  // row or in the focused edit.
  const std::vector<Row> table = rows();
  auto rowOf = [&](int id) -> const Row* {
    for (const Row& row : table)
      if (row.id == id) return &row;
    return nullptr;
  };
  QWindow* window = frame->windowHandle();
  ASSERT_NE(window, nullptr);
  // Alt+F4 (exit) goes last: it closes the window.
  std::vector<browser::menus::Accelerator> keys;
  // Every key except exit is collected first; exit keys are appended afterwards, so the window
  // stays open for all the others.
  for (const browser::menus::Accelerator& key : browser::menus::kAccelerators)
    if (key.command != browser::cmd::kExit) keys.push_back(key);
  for (const browser::menus::Accelerator& key : browser::menus::kAccelerators)
    if (key.command == browser::cmd::kExit) keys.push_back(key);
  // The size check shows that the reordering lost no key.
  EXPECT_EQ(keys.size(), std::size(browser::menus::kAccelerators));
  for (const browser::menus::Accelerator& key : keys) {
    SCOPED_TRACE(key.command);
    Qt::KeyboardModifiers mods;
    if (key.ctrl) mods |= Qt::ControlModifier;
    if (key.shift) mods |= Qt::ShiftModifier;
    if (key.alt) mods |= Qt::AltModifier;
    Qt::Key qtKey = Qt::Key(key.key);  // letters share their codes
    // Key codes in the table that differ from Qt's values are mapped to their Qt keys; every other
    // code is used as it is.
    switch (key.key) {
      case 0x73: qtKey = Qt::Key_F4; break;
      case 0x74: qtKey = Qt::Key_F5; break;
      case 0x75: qtKey = Qt::Key_F6; break;
      case 0x2D: qtKey = Qt::Key_Insert; break;
      case 0x2E: qtKey = Qt::Key_Delete; break;
      case 0x08: qtKey = Qt::Key_Backspace; break;
      case 0x25: qtKey = Qt::Key_Left; break;
      case 0x27: qtKey = Qt::Key_Right; break;
      case 0x24: qtKey = Qt::Key_Home; break;
      default: break;
    }
    std::function<bool()> effect;
    // Each key left to the focus gets a freshly opened edit with "hello" selected and the
    // clipboard set to "pasted".
    if (key.use == browser::menus::AcceleratorUse::LeaveToFocus) {
      QPlainTextEdit* edit = focusedEdit("edit:///clip.txt");
      ASSERT_NE(edit, nullptr);
      QApplication::clipboard()->setText(QStringLiteral("pasted"));
      switch (key.command) {
        // Copy puts the selected "hello" on the clipboard; cut does the same and also empties the
        // edit.
        case 57634: effect = [] { return QApplication::clipboard()->text() == "hello"; }; break;
        case 57635:
          effect = [edit] {
            return QApplication::clipboard()->text() == "hello" && edit->toPlainText().isEmpty();
          };
          break;
        // Paste replaces the selected text with the clipboard's "pasted".
        case 57637: effect = [edit] { return edit->toPlainText() == "pasted"; }; break;
        default:  // undo: the typed text goes again
          // Typing "x" replaces the selection, so undo must bring back "hello".
          QTest::keyClicks(edit, "x");
          effect = [edit] { return edit->toPlainText() == "hello"; };
          break;
      }
    } else {
      // Every other key reuses its command's row. A key whose command has no row, or only a
      // disabled row, fails here.
      const Row* row = rowOf(key.command);
      ASSERT_NE(row, nullptr) << "no row for the key's command";
      ASSERT_TRUE(row->arrange);
      effect = row->arrange();
    }
    // The click goes to the QWindow, so it passes through the window's key handling the way a
    // user's press would.
    QTest::keyClick(window, qtKey, mods);
    EXPECT_TRUE(QTest::qWaitFor(effect, 3000));
  }
}

}  // namespace
}  // namespace frame_test
