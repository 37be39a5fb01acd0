// The main window with the real runtime, SCADA module and bar pages: creation and reload
// orders, the bars, the status bar, the title and address written into the main bar, the
// drag, the navigation bar toggle, and a grab of the whole window.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser/frame/main_frame.h"
#include "frame_fixture.h"
#include "browser/core/gbk_texts.h"
#include "gui/chooser.h"
#include "gui/lock_retry.h"
#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "gui/window.h"
#include "browser/core/http_server.h"
#include "browser/menus/key_pipeline.h"
#include "objmodel/proxies.h"
#include "yubtest/lock_holder.h"
#include "yubtest/review_picture.h"

namespace frame_test {
namespace {

// Fixture that gives every test a created-but-not-yet-shown main frame over the real runtime. Its
// view factory journals each view call into `journal`, and the frame's bar-page hook journals each
// bar load as "bar <page>", so one list shows the order of view calls and bar loads together.
class MainFrameTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(runtime.moduleSlots()[3].isInt()) << "the SCADA module mounts";
    // Copies the three real bar pages from the source data tree into the test's web root, so the
    // frame loads the same bar pages the browser ships with.
    const std::string bars = std::string(DATA_SOURCE_DIR) + "/wwwroot/yubBrowserData/SCADA/system/";
    for (const char* page : {"TB_Menu.SCA", "TB_Main.SCA", "TB_Nav.SCA"})
      writeWeb(std::string("yubBrowserData/SCADA/system/") + page, readSource(bars + page));
    // The factory gets the frame, the parent window handle and a widget out-parameter. It makes a
    // white widget under that parent for the view to draw on, and hands back a RecordingView;
    // `view` keeps a raw pointer to it for the tests to drive.
    frame = std::make_unique<browser::CMainFrame>(
        programFolder(), [this](browser::CMainFrame& owner, int32_t parent, QWidget*& widget) {
          widget = new QWidget(gui::qtWidget(parent));
          widget->setAutoFillBackground(true);
          widget->setPalette(QPalette(Qt::white));
          auto made = std::make_unique<RecordingView>(journal);
          // Runs when the view is created and resets the model's user to the name it already has,
          // with the frame captured by reference.
          made->onCreate = [&owner] { owner.model().resetUser(owner.model().userName()); };
          view = made.get();
          return made;
        });
    frame->onBarPageLoaded = [this](const std::string& page) { journal.note("bar " + page); };
    // A free port for the local server, so a test's frame never finds another test's listener on a
    // fixed port.
    frame->localServerPort = freePort();
  }
  void TearDown() override {
    // The frame goes before the runtime's teardown, the reverse of the order SetUp built them in.
    frame.reset();
    RuntimeTest::TearDown();
  }

  // The main bar page's brick `$$I`.sons.<name>, a nested son after a dot.
  YUB_X mainBarBrick(const std::string& path) {
    YUB_X current = frame->mainBar().scadaWindow(), next;
    std::string rest = "$$I." + path;
    while (!rest.empty()) {
      const size_t dot = rest.find('.');
      std::string name = rest.substr(0, dot);
      // With no dot left, `rest` becomes empty and this name is the last one walked.
      rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
      if (name != "$$I") {
        YUB_X sons("sons");
        Wrapper_YUB_IContainer(current).get(&sons, &next);
        current = next;
      }
      YUB_X key(name);
      Wrapper_YUB_IContainer(current).get(&key, &next);
      current = next;
    }
    return current;
  }

  Journal journal;
  RecordingView* view = nullptr;
  std::unique_ptr<browser::CMainFrame> frame;
};

// Checks the creation order: view calls first, then the bars in menu, main, nav order. It then
// checks that a reload runs the bars in reverse, and that a reload asked for under the script lock
// is retried later rather than blocking.
TEST_F(MainFrameTest, CreatesTheViewThenTheBarsInOrderAndReloadsThemInReverse) {
  ASSERT_TRUE(frame->create());
  // The default desktop opens at /index.sca. Bar names are compared exactly as the frame reports
  // them, letter case included.
  EXPECT_EQ(journal.lines(),
            (std::vector<std::string>{"closeAllDesktops",
                                      std::string("newDesktop '") +
                                          browser::texts::kDefaultDesktopTitle +
                                          "' default /index.sca",
                                      "bar \\TB_Menu.SCA", "bar \\TB_Main.SCA",
                                      "bar \\TB_nav.SCA"}));
  // Right after creation the title is the user-title prefix followed by the model's user name.
  EXPECT_EQ(gui::gbkText(frame->windowTitle()),
            std::string(browser::texts::kUserTitlePrefix) + "oruv");

  // Each bar is a window of its id in the client window, its page given `$$main`.
  const struct {
    hostgui::ToolbarSCADA& bar;
    int id;
  } bars[] = {{frame->menuBar(), browser::kMenuBarId},
              {frame->mainBar(), browser::kMainBarId},
              {frame->navBar(), browser::kNavBarId}};
  for (const auto& row : bars) {
    SCOPED_TRACE(row.id);
    // Each bar's native window carries its fixed id and hangs under the frame's client window.
    gui::Window window(row.bar.windowHandle());
    EXPECT_EQ(window.id(), row.id);
    EXPECT_EQ(window.parent(), frame->clientWindow());
    YUB_X context, mainName("$$main"), main;
    // The bar page's context object holds "$$main", which must be the frame's own scripting face;
    // scripts in bar pages reach the frame through it.
    ASSERT_EQ(objmodel::sendCall(row.bar.scadaWindow().getObject(), "getContext", &context), 1);
    ASSERT_EQ(Wrapper_YUB_IContainer(context).get(&mainName, &main), 1);
    EXPECT_EQ(main.deref()->getObject(), frame->face());
  }
  // The status bar and its four panes are found by the `controlId` property rather than by
  // pointer, so each must carry its fixed id.
  EXPECT_EQ(frame->frameStatusBar()->property("controlId").toInt(), browser::kStatusBarId);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(frame->statusPane(i)->property("controlId").toInt(), browser::kStatusPaneIds[i]);
  // The menu is the SCADA menu bar; the window has no menu widget of its own.
  EXPECT_TRUE(frame->menuBar().windowHandle() != 0 && frame->menuWidget() == nullptr)
      << "no menu bar of the window's own";

  journal.clear();
  // A reload destroys and rebuilds the bars, journaling them nav, main, menu.
  frame->reloadConfig();
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"bar \\TB_Nav.SCA", "bar \\TB_Main.SCA",
                                                       "bar \\TB_Menu.SCA"}));

  // Asked while a page's worker keeps the script lock, the reload neither waits for it nor
  // is lost: the bars are made again once it frees.
  journal.clear();
  {
    // Holds the script lock for this block. `guiThreadWaited` being false shows reloadConfig
    // returned without blocking on the lock, and the empty journal shows nothing was rebuilt yet.
    yubtest::LockHolder worker;
    frame->reloadConfig();
    EXPECT_FALSE(worker.guiThreadWaited());
    EXPECT_TRUE(journal.lines().empty());
  }
  // After the block frees the lock, the queued retry runs within 60 s and rebuilds the bars in the
  // same reverse order.
  EXPECT_TRUE(QTest::qWaitFor([] { return gui::pendingRetries() == 0; }, 60000));
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"bar \\TB_Nav.SCA", "bar \\TB_Main.SCA",
                                                       "bar \\TB_Menu.SCA"}));
}

TEST_F(MainFrameTest, TitleAndAddressReachTheMainBarByteForByte) {
  ASSERT_TRUE(frame->create());
  // Holds quotes, backslashes, a literal backslash-n and non-ASCII bytes, so any escaping or
  // re-encoding on the way into the bar page would show as a mismatch.
  const std::string title = "It's C:\\pages\\'quoted' \\n \xd6\xd0\xce\xc4";
  frame->setTitleText(title);
  YUB_X brick = mainBarBrick("title");
  ASSERT_TRUE(brick.deref()->isObject());
  std::string shown;
  EXPECT_TRUE(Wrapper_YUB_IContainer(brick).getString("text", shown));
  EXPECT_EQ(shown, title);
  // gbkText turns the window's title back into bytes, so equality means a lossless round trip.
  EXPECT_EQ(gui::gbkText(frame->windowTitle()), title);

  // Fakes a current page; refreshTitleAndAddress reads the title and address from the view's
  // fields.
  view->hasPage = true;
  view->pageTitle = "Page 'one'";
  view->pageUrl = "SCADA:///index.sca";
  frame->refreshTitleAndAddress();
  // The address lives in the edit nested inside the "roundEdit" brick, read through its window
  // text.
  YUB_X edit = mainBarBrick("roundEdit.edit"), text;
  ASSERT_TRUE(edit.deref()->isObject());
  ASSERT_EQ(objmodel::sendCall(edit.deref()->getObject(), "getWindowText", &text), 1);
  EXPECT_STREQ(text.getCStr(), "SCADA:///index.sca");
  EXPECT_TRUE(Wrapper_YUB_IContainer(mainBarBrick("title")).getString("text", shown));
  EXPECT_EQ(shown, "Page 'one'");

  // Reloading the configuration makes new bars; they show the same page's title and address.
  frame->reloadConfig();
  // Bricks are looked up again because the reload replaced the bars; the new ones must be filled
  // from the view without another refresh.
  edit = mainBarBrick("roundEdit.edit");
  ASSERT_TRUE(edit.deref()->isObject());
  ASSERT_EQ(objmodel::sendCall(edit.deref()->getObject(), "getWindowText", &text), 1);
  EXPECT_STREQ(text.getCStr(), "SCADA:///index.sca");
  EXPECT_TRUE(Wrapper_YUB_IContainer(mainBarBrick("title")).getString("text", shown));
  EXPECT_EQ(shown, "Page 'one'");
  // With a page present, the window title is the page's title, not the user-title prefix.
  EXPECT_EQ(gui::gbkText(frame->windowTitle()), "Page 'one'");
}

// While a page's worker keeps the script lock, a tab switch's title and address neither wait
// for it nor are lost: the window's title follows at once, the main bar's bricks (the bar
// page's values) once the lock frees, the last ones asked for shown.
TEST_F(MainFrameTest, TitleAndAddressAskedWhileAWorkerKeepsTheLockReachTheBarOnceItFrees) {
  ASSERT_TRUE(frame->create());
  frame->setTitleText("before");
  // Taken after "before" is set, so only the four later calls meet the held lock.
  yubtest::LockHolder worker;
  frame->setTitleText("first");
  frame->setAddressText("SCADA:///first.sca");
  frame->setTitleText("second");
  frame->setAddressText("SCADA:///second.sca");
  EXPECT_FALSE(worker.guiThreadWaited());
  // The native title is set at once; only the bar bricks wait.
  EXPECT_EQ(gui::gbkText(frame->windowTitle()), "second");
  // One queued retry per call (two titles, two addresses), with none merged.
  EXPECT_EQ(gui::pendingRetries(), 4u);

  worker.letGo();
  EXPECT_TRUE(QTest::qWaitFor([] { return gui::pendingRetries() == 0; }, 60000));
  std::string shown;
  EXPECT_TRUE(Wrapper_YUB_IContainer(mainBarBrick("title")).getString("text", shown));
  // The retries run in the order asked, so the later "second" values overwrite the "first" ones.
  EXPECT_EQ(shown, "second");
  YUB_X edit = mainBarBrick("roundEdit.edit"), text;
  ASSERT_TRUE(edit.deref()->isObject());
  ASSERT_EQ(objmodel::sendCall(edit.deref()->getObject(), "getWindowText", &text), 1);
  EXPECT_STREQ(text.getCStr(), "SCADA:///second.sca");
}

TEST_F(MainFrameTest, DragMovesTheRestoredWindowByTheCursorAndIsRefusedWhenMaximised) {
  ASSERT_TRUE(frame->create());
  // While the window is maximised, every drag step refuses and no outline is made.
  frame->showFramelessMaximized();
  EXPECT_FALSE(frame->beginDrag());
  EXPECT_EQ(frame->dragOutline(), nullptr);
  EXPECT_FALSE(frame->dragStep());
  EXPECT_FALSE(frame->dropDrag());

  frame->restoreFrame();
  frame->setGeometry(100, 120, 500, 400);
  const QRect before = frame->frameGeometry();
  // The cursor position at beginDrag is the anchor; later moves are measured from it.
  QCursor::setPos(300, 300);
  ASSERT_TRUE(frame->beginDrag());
  ASSERT_NE(frame->dragOutline(), nullptr);
  EXPECT_TRUE(frame->dragOutline()->isVisible());
  QCursor::setPos(320, 310);
  EXPECT_TRUE(frame->dragStep());
  // The outline is the frame rectangle moved by the cursor's offset and grown 4 px on each side.
  // With a frame at (100,120) 500×400, the offset (20,10) gives an outline at (116,126) 508×408.
  EXPECT_EQ(frame->dragOutline()->geometry(), before.translated(20, 10).adjusted(-4, -4, 4, 4));
  QCursor::setPos(340, 290);
  EXPECT_TRUE(frame->dropDrag());
  // The drop uses the offset from the anchor at drop time, (340,290) − (300,300) = (40,−10), not
  // the sum of the steps; the size is kept.
  EXPECT_EQ(frame->frameGeometry().topLeft(), before.topLeft() + QPoint(40, -10));
  EXPECT_EQ(frame->frameGeometry().size(), before.size());
  EXPECT_FALSE(frame->dragStep()) << "the drop ended the drag";

  YUB_X result;
  // Each "restoreSize" call flips between maximised and restored, and the window stays frameless
  // both ways.
  EXPECT_EQ(objmodel::sendCall(frame->face(), "restoreSize", &result), 1);
  EXPECT_TRUE(frame->isFrameMaximized());
  EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(objmodel::sendCall(frame->face(), "restoreSize", &result), 1);
  EXPECT_FALSE(frame->isFrameMaximized());
  EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(MainFrameTest, CommandsToggleTheNavigationBarAndShowTheirStates) {
  ASSERT_TRUE(frame->create());
  frame->resize(1000, 700);
  frame->show();
  gui::Window nav(frame->navBar().windowHandle());
  EXPECT_TRUE(nav.isVisible());
  // The toggle command reports itself as checked exactly while the navigation bar is visible.
  EXPECT_TRUE(frame->commandState(browser::cmd::kToggleNavBar).checked);
  const int viewWidth = frame->viewWidget()->width();
  EXPECT_TRUE(frame->onCommand(browser::cmd::kToggleNavBar));
  EXPECT_FALSE(nav.isVisible());
  EXPECT_FALSE(frame->commandState(browser::cmd::kToggleNavBar).checked);
  // Hiding the bar re-lays the window so the view grows into the freed width.
  EXPECT_GT(frame->viewWidget()->width(), viewWidth) << "the view takes the bar's place";
  YUB_X state;
  EXPECT_EQ(objmodel::sendCall(frame->face(), "switchTB_Nav", nullptr), 1);
  EXPECT_TRUE(nav.isVisible());
  // The script-side state reads 1 once "switchTB_Nav" has shown the bar again.
  EXPECT_EQ(objmodel::sendCall(frame->face(), "getNavBarState", &state), 1);
  int32_t visible = 0;
  EXPECT_TRUE(state.getInt(visible) && visible == 1);

  // These command ids report disabled, and onCommand returns false for one of them, so the frame
  // does not handle it.
  EXPECT_FALSE(frame->commandState(32790).enabled);
  EXPECT_FALSE(frame->commandState(59392).enabled);
  EXPECT_TRUE(frame->commandState(browser::cmd::kEngineIE).checked);
  EXPECT_FALSE(frame->onCommand(32790));

  journal.clear();
  frame->onCommand(browser::cmd::kClosePage);
  frame->onCommand(browser::cmd::kNewDesktop);
  // Replaces the file dialog. The chosen path, space included, reaches the view as one argument.
  frame->chooseFile = [] { return std::optional<std::string>("/tmp/a page.sca"); };
  frame->onCommand(browser::cmd::kOpenFile);
  // A new desktop from the command has an empty address, which leaves the trailing space after
  // "default".
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{
                                 "closeCurrentPage",
                                 std::string("newDesktop '") +
                                     browser::texts::kDefaultDesktopTitle + "' default ",
                                 "openLocalFile /tmp/a page.sca"}));

  YUB_X text("ready");
  // "setStatusbarText" writes pane 0 of the status bar.
  EXPECT_EQ(objmodel::sendCall(frame->face(), "setStatusbarText", nullptr, {&text}), 1);
  EXPECT_EQ(frame->statusPane(0)->text(), "ready");
}

TEST_F(MainFrameTest, TheDeferredCommandsRunOnTheFramesTimer) {
  ASSERT_TRUE(frame->create());
  YUB_X page = newObject();
  // The view journals a refresh with the name it maps the page object to.
  view->pages[page.getObject()] = "P";
  journal.clear();
  // The call only queues the refresh; the journal fills once the frame's timer fires, within
  // QTest's default wait.
  EXPECT_EQ(objmodel::sendCall(frame->face(), "asynRefreshPage", nullptr, {&page}), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !journal.lines().empty(); }));
  EXPECT_EQ(journal.lines(), std::vector<std::string>{"refreshPage P"});
}

// The window is tiled without gaps or overlaps: the menu bar on top, the main bar under it,
// the navigation bar on the right, the view in the rest down to the status bar, which spans
// the bottom and shows its text.
TEST_F(MainFrameTest, TheWholeWindowWithItsBarsViewAndStatusBar) {
  ASSERT_TRUE(frame->create());
  // A fixed 1280×800 geometry, so every expected edge below is an absolute coordinate.
  frame->setGeometry(0, 0, 1280, 800);
  frame->show();
  frame->setTitleText(std::string(browser::texts::kUserTitlePrefix) + "oruv 'q' \\ test");
  frame->setAddressText("SCADA:///index.sca");
  YUB_X text(std::string("\xbe\xcd\xd0\xf7"));  // 就绪
  objmodel::sendCall(frame->face(), "setStatusbarText", nullptr, {&text});
  QWidget* menu = gui::qtWidget(frame->menuBar().windowHandle());
  QWidget* main = gui::qtWidget(frame->mainBar().windowHandle());
  QWidget* nav = gui::qtWidget(frame->navBar().windowHandle());
  QStatusBar* status = frame->frameStatusBar();
  ASSERT_TRUE(menu != nullptr && main != nullptr && nav != nullptr && status != nullptr);
  // Maps a widget's origin into frame coordinates, so bars, view and status bar are compared in
  // one system.
  const auto in = [&](QWidget* w) { return QRect(w->mapTo(frame.get(), QPoint(0, 0)), w->size()); };
  QWidget* view = frame->viewWidget();
  // Once the layout has settled, the view reaches down to the status bar.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return status->isVisible() && in(view).bottom() + 1 == in(status).top(); }, 60000));
  const QImage shot = frame->grab().toImage();
  // The grab is saved for a person to look at; the test itself checks only geometry and text.
  shot.save(yubtest::reviewPath("frame_main_window.png").c_str());
  ASSERT_EQ(shot.size(), QSize(1280, 800));
  EXPECT_EQ(in(menu), QRect(0, 0, 1280, menu->height()));
  EXPECT_GT(menu->height(), 0);
  EXPECT_EQ(in(main), QRect(0, in(menu).bottom() + 1, 1280, main->height()));
  EXPECT_GT(main->height(), 0);
  const int top = in(main).bottom() + 1;
  EXPECT_EQ(in(view).topLeft(), QPoint(0, top));
  EXPECT_EQ(in(nav).top(), top);
  EXPECT_EQ(in(view).right() + 1, in(nav).left());
  // The navigation bar ends at the last column (1279) and stops where the view stops, above the
  // status bar.
  EXPECT_EQ(in(nav).right(), 1279);
  EXPECT_EQ(in(nav).bottom(), in(view).bottom());
  EXPECT_GT(nav->width(), 0);
  EXPECT_EQ(in(status).left(), 0);
  EXPECT_EQ(in(status).right(), 1279);
  EXPECT_EQ(in(status).bottom(), 799);
  // The GBK bytes sent to the pane are shown as the Unicode text of the same characters.
  EXPECT_EQ(frame->statusPane(0)->text(), QString::fromUtf8("\u5c31\u7eea"));
}

// The local server, found by its port: a port held by something that does not answer as this
// web root's server is named in the status bar and nothing is started; a server that cannot
// be started, or ends at once, is named too; one that comes up and answers with the home
// page is announced, and ends with the frame.
TEST_F(MainFrameTest, TheLocalServerIsStartedByWhatItsPortAnswersAndEndsWithTheFrame) {
  // Reads pane 0, where every server message appears.
  const auto status = [this] { return frame->statusPane(0)->text(); };
  writeWeb("index.sca", "$title = 'home';\r\n");
  // Something listens on the port but never answers.
  const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(held, 4), 0);
  // Reads back the port the kernel assigned, which becomes the frame's server port.
  ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &size), 0);
  frame->localServerPort = ntohs(address.sin_port);
  ASSERT_TRUE(frame->create());
  EXPECT_TRUE(status().contains(QString::fromUtf8("\u5df2\u88ab\u522b\u7684\u7a0b\u5e8f\u5360\u7528")))
      << status().toStdString();  // 已被别的程序占用
  // -1 means no server process was started.
  EXPECT_EQ(frame->startedServer(), -1);
  ::close(held);

  // No server program in the program folder.
  frame->localServerPort = freePort();
  frame->onCommand(browser::cmd::kStartHttpServer);
  EXPECT_TRUE(status().contains(QString::fromUtf8("\u6ca1\u80fd\u542f\u52a8")))  // 没能启动
      << status().toStdString();
  // The program named as a Linux user reads it, not in the system's drive form.
  EXPECT_TRUE(status().contains(QString::fromStdString(tree.path("bin/yubHttpServer"))))
      << status().toStdString();
  // The path is named in its POSIX form, with no drive letter.
  EXPECT_FALSE(status().contains(QStringLiteral("Z:"))) << status().toStdString();

  // A program that ends at once.
  const std::string server = tree.write("bin/yubHttpServer", "#!/bin/sh\nexit 1\n");
  // Owner read, write and execute, so the script can be run directly.
  std::filesystem::permissions(server, std::filesystem::perms::owner_all);
  frame->onCommand(browser::cmd::kStartHttpServer);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return status().contains(QString::fromUtf8("\u968f\u5373\u7ed3\u675f")); }, 30000))
      << status().toStdString();  // 随即结束

  // A server of the web root (Python's, on the port it is given).
  std::filesystem::remove(server);
  // The script serves the web root beside bin on the port passed as its second argument. exec
  // makes Python take the script's process, so the pid the frame keeps is the server's.
  tree.write("bin/yubHttpServer",
             "#!/bin/sh\nexec python3 -m http.server --bind 127.0.0.1 --directory \"$(dirname "
             "\"$0\")/../wwwroot\" \"$2\" >/dev/null 2>&1\n");
  std::filesystem::permissions(server, std::filesystem::perms::owner_all);
  frame->onCommand(browser::cmd::kStartHttpServer);
  // The pid of the started child, kept by the frame until it ends.
  const pid_t child = frame->startedServer();
  ASSERT_GT(child, 0);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return status().contains(QString::fromUtf8("\u5df2\u542f\u52a8")); }, 30000))
      << status().toStdString();  // 已启动
  // Asked again, it is found running.
  frame->onCommand(browser::cmd::kStartHttpServer);
  EXPECT_TRUE(status().contains(QString::fromUtf8("\u5df2\u5728\u8fd0\u884c")))  // 已在运行
      << status().toStdString();
  // The second request finds the first server answering and starts nothing new.
  EXPECT_EQ(frame->startedServer(), child);
  frame.reset();
  // Destroying the frame must end the server it started.
  EXPECT_TRUE(browser::processEnded(child)) << "the server outlived the frame";
}

// The window carries the browser's own icon from the data tree beside the program folder.
TEST_F(MainFrameTest, TheWindowCarriesTheBrowsersIcon) {
  // The data tree of the SetUp frame holds no icon file, so its icon is null.
  EXPECT_TRUE(frame->windowIcon().isNull()) << "no icon in the test's installation";
  tree.write("icon/yubBrowser.png", readSource(std::string(DATA_SOURCE_DIR) + "/icon/yubBrowser.png"));
  frame.reset();
  // A frame built without a view factory, only to read the icon it loads at construction from the
  // tree now holding the file.
  frame = std::make_unique<browser::CMainFrame>(programFolder(), nullptr);
  const QIcon icon = frame->windowIcon();
  ASSERT_FALSE(icon.isNull());
  // The loaded icon offers one size, 64×64.
  EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
}

// A page's long status text (360 characters) is cut to pane 0 with "…"; the window keeps the
// screen's width and the lock panes stay inside it; a short text shows whole again.
TEST_F(MainFrameTest, ALongStatusTextIsCutInItsPaneAndTheWindowKeepsItsWidth) {
  ASSERT_TRUE(frame->create());
  frame->setGeometry(0, 0, 1280, 800);
  frame->show();
  std::string line;
  // Thirty-six pieces of "status N; " at 10 bytes each give 360.
  for (int i = 0; i < 36; ++i) line += "status " + std::to_string(i % 10) + "; ";
  ASSERT_EQ(line.size(), 360u);
  YUB_X text(line);
  ASSERT_EQ(objmodel::sendCall(frame->face(), "setStatusbarText", nullptr, {&text}), 1);
  // Once the pane has laid the text out cut, the window has had its chance to grow.
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->shownStatusText().endsWith(QChar(0x2026)); }, 60000));
  // The long text must not widen the window, its minimum size hint, or the status bar's size hint
  // past the screen width.
  EXPECT_EQ(frame->width(), 1280);
  EXPECT_LE(frame->minimumSizeHint().width(), 1280);
  EXPECT_LE(frame->frameStatusBar()->sizeHint().width(), 1280);
  // The pane keeps the full text, and only the shown text is cut.
  EXPECT_EQ(frame->statusPane(0)->text().toStdString(), line);
  const QString shown = frame->shownStatusText();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_LT(shown.size(), 360);
  EXPECT_LE(frame->statusPane(0)->geometry().right(), frame->statusPane(1)->geometry().left());
  EXPECT_LE(frame->statusPane(3)->geometry().right(), frame->frameStatusBar()->width());
  // A cut text is offered whole as the pane's tooltip; a text that fits clears the tooltip.
  EXPECT_EQ(frame->statusPane(0)->toolTip().toStdString(), line);
  YUB_X shortText("ready");
  objmodel::sendCall(frame->face(), "setStatusbarText", nullptr, {&shortText});
  EXPECT_EQ(frame->shownStatusText(), "ready");
  EXPECT_TRUE(frame->statusPane(0)->toolTip().isEmpty());
}

}  // namespace
}  // namespace frame_test

namespace frame_test {
namespace {

// Runs a script on a worker thread of the navigation bar's page. The script calls the frame
// through "$$main" and stores a result on the frame's face. The frame must route each call to the
// GUI thread without deadlocking against the worker.
TEST_F(MainFrameTest, APageWorkerReachesTheFrameOnTheGuiThreadWithoutDeadlock) {
  ASSERT_TRUE(frame->create());
  journal.clear();
  YUB_X script(
      "$$main->setStatusbarText('from a worker'); $$main->goBack();"
      "$$main->set('workerSaw', $$main->getNavBarState() + 41);");
  YUB_X thread;
  ASSERT_EQ(objmodel::sendCall(frame->navBar().scadaWindow().getObject(), "asynRunScript",
                               &thread, {&script}),
            1);
  YUB_X name("workerSaw"), saw;
  int32_t value = 0;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // Polls until "workerSaw" exists and reads as an integer, which shows the script has
        // finished.
        return objmodel::sendCall(frame->face(), "get", &saw, {&name}) == 1 &&
               saw.getInt(value) == 1;
      },
      60000));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(frame->statusPane(0)->text(), "from a worker");
  EXPECT_EQ(journal.lines(), std::vector<std::string>{"goBack"});
  // Every view call, goBack included, was made on the GUI thread.
  EXPECT_TRUE(journal.allOnGuiThread());
}

}  // namespace
}  // namespace frame_test

namespace frame_test {
namespace {

// Answers message boxes at once, keeping what was asked.
class RecordingChooser final : public gui::Chooser {
public:
  // Menus choose nothing and dialogs are cancelled; only message boxes are recorded, as
  // "text|caption|type", and answered OK.
  int choosePopupMenu(const std::vector<gui::MenuLine>&, gui::WindowPoint) override { return 0; }
  int chooseDialog(int32_t) override { return gui::IDCANCEL; }
  int chooseMessageBox(const std::string& text, const std::string& caption,
                       uint32_t type) override {
    boxes.push_back(text + "|" + caption + "|" + std::to_string(type));
    return gui::IDOK;
  }
  std::vector<std::string> boxes;
};

TEST_F(MainFrameTest, BoxesClipboardAndActivationGoThroughTheFrame) {
  ASSERT_TRUE(frame->create());
  auto chooser = std::make_shared<RecordingChooser>();
  // The chooser is global; it is cleared before checking so no later code meets this one.
  gui::setChooser(chooser);
  YUB_X text("Saved 'a\\b'"), number(5), caption("Note");
  EXPECT_EQ(objmodel::sendCall(frame->face(), "messageBox", nullptr, {&text}), 1);
  // A number given as the text records an empty text, so the entry reads "|Note|0".
  EXPECT_EQ(objmodel::sendCall(frame->face(), "messageBox", nullptr, {&number, &caption}), 1);
  gui::setChooser(nullptr);
  EXPECT_EQ(chooser->boxes, (std::vector<std::string>{"Saved 'a\\b'||0", "|Note|0"}));

  YUB_X a("copied "), b("text");
  // The string arguments are joined in order and the number contributes nothing, giving "copied
  // text".
  EXPECT_EQ(objmodel::sendCall(frame->face(), "copyToClipBoard", nullptr, {&a, &number, &b}), 1);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "copied text");

  journal.clear();
  frame->show();
  QApplication::setActiveWindow(frame.get());
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->isActiveWindow(); }));
  // Activating the window asks the view to activate the current page, and nothing else is
  // journaled.
  EXPECT_EQ(journal.lines(), std::vector<std::string>{"postActivateCurrentPage"});
}

// Converts a filter of "description|pattern|" pairs ended by "||" into Qt's "description
// (patterns)" entries joined by ";;". The pattern "*.*" becomes "*", and an empty filter stays
// empty.
TEST(FileFilter, TheOpenDialogsWindowsFilterBecomesQtsForm) {
  EXPECT_EQ(browser::qtFileFilter(""), "");
  EXPECT_EQ(browser::qtFileFilter("All Files (*.*)|*.*||"), "All Files (*)");
  // The browser's own names every kind in Chinese: 页面文件, SCADA 页面, SCADA 模板, 本机服务页面,
  // 网页, 文本文件, 控制台脚本, 所有文件.
  EXPECT_EQ(browser::qtFileFilter(browser::kOpenFileFilter),
            "\xd2\xb3\xc3\xe6\xce\xc4\xbc\xfe (*.sca *.scat *.yubx *.htm *.html *.txt *.yubc);;"
            "SCADA \xd2\xb3\xc3\xe6 (*.sca);;SCADA \xc4\xa3\xb0\xe5 (*.scat);;"
            "\xb1\xbe\xbb\xfa\xb7\xfe\xce\xf1\xd2\xb3\xc3\xe6 (*.yubx);;\xcd\xf8\xd2\xb3 (*.htm *.html);;"
            "\xce\xc4\xb1\xbe\xce\xc4\xbc\xfe (*.txt);;\xbf\xd8\xd6\xc6\xcc\xa8\xbd\xc5\xb1\xbe (*.yubc);;"
            "\xcb\xf9\xd3\xd0\xce\xc4\xbc\xfe (*)");
}

}  // namespace
}  // namespace frame_test

namespace frame_test {
namespace {

// Answers the main menu with the item of one id, and the user dialog with one name.
class MenuChooser final : public gui::Chooser {
public:
  // Records every label, separators included. It returns `pick` only if a non-separator line
  // carries that id, otherwise 0, meaning nothing chosen.
  int choosePopupMenu(const std::vector<gui::MenuLine>& lines, gui::WindowPoint) override {
    for (const gui::MenuLine& line : lines) shown.push_back(line.label);
    for (const gui::MenuLine& line : lines)
      if (!line.separator && line.id == pick) return pick;
    return 0;
  }
  int chooseDialog(int32_t dialog) override {
    // Selects in the dialog's list every row whose text, as GBK bytes, equals `user`. It then
    // clicks "button1" when present and reports OK. An unmatched name leaves no row selected.
    auto* list = gui::qtWidget(dialog)->findChild<QListWidget*>();
    if (list == nullptr) return gui::IDCANCEL;
    list->clearSelection();
    for (int row = 0; row < list->count(); ++row)
      if (gui::gbkText(list->item(row)->text()) == user) list->item(row)->setSelected(true);
    if (auto* ok = gui::qtWidget(dialog)->findChild<QPushButton*>("button1")) ok->click();
    return gui::IDOK;
  }
  int chooseMessageBox(const std::string&, const std::string&, uint32_t) override {
    return gui::IDOK;
  }
  int pick = 0;
  std::string user;
  std::vector<std::string> shown;
};

// Fixture with the frame created and the menu chooser installed. Both users get an empty site list
// so a user switch has a list to read.
class WiredFrameTest : public MainFrameTest {
protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    writeUser("oruv", "webSites.lst", "");
    writeUser("guest", "webSites.lst", "");
    ASSERT_TRUE(frame->create());
    chooser = std::make_shared<MenuChooser>();
    gui::setChooser(chooser);
  }
  void TearDown() override {
    // The chooser is cleared before the frame goes.
    gui::setChooser(nullptr);
    MainFrameTest::TearDown();
  }
  std::shared_ptr<MenuChooser> chooser;
};

TEST_F(WiredFrameTest, CtrlNTogglesTheNavigationBarThroughTheAcceleratorTable) {
  ASSERT_NE(frame->keys(), nullptr);
  browser::menus::KeyPress press;
  press.key = 'N';
  press.mods.ctrl = true;
  // The key is consumed and mapped to the navigation bar toggle. The toggle itself is seen only
  // after waiting, as the command is not run within processKey.
  const browser::menus::KeyResult result = frame->keys()->processKey(press);
  EXPECT_TRUE(result.consumed());
  EXPECT_EQ(result.command, browser::cmd::kToggleNavBar);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->navBarVisible(); }));
  // A second Ctrl+N shows the bar again.
  frame->keys()->processKey(press);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->navBarVisible(); }));
}

TEST_F(WiredFrameTest, AMenuButtonPopsItsSubMenuAndTheChosenCommandRuns) {
  // Finds the menu bar's "menu1" brick the same way mainBarBrick walks the main bar.
  YUB_X window = frame->menuBar().scadaWindow(), root, sons, button;
  YUB_X rootName("$$I"), sonsName("sons"), buttonName("menu1");
  ASSERT_EQ(Wrapper_YUB_IContainer(window).get(&rootName, &root), 1);
  ASSERT_EQ(Wrapper_YUB_IContainer(root).get(&sonsName, &sons), 1);
  ASSERT_EQ(Wrapper_YUB_IContainer(sons).get(&buttonName, &button), 1);
  chooser->pick = browser::cmd::kToggleNavBar;
  YUB_X index(1), unknown(9);
  // With index 9, "popMainMenu" fails and returns 0; with index 1 it shows a menu, whose chosen
  // command then hides the navigation bar.
  EXPECT_EQ(objmodel::sendCall(frame->face(), "popMainMenu", nullptr, {&button, &unknown}), 0);
  EXPECT_EQ(objmodel::sendCall(frame->face(), "popMainMenu", nullptr, {&button, &index}), 1);
  EXPECT_FALSE(chooser->shown.empty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->navBarVisible(); }));
}

TEST_F(WiredFrameTest, SwitchingUsersGoesThroughTheUserDialog) {
  journal.clear();
  chooser->user = "";  // OK with no row selected switches to nobody
  frame->onCommand(browser::cmd::kSwitchUser);
  // Choosing no user leaves the view untouched: no desktops are closed or opened.
  EXPECT_TRUE(journal.lines().empty());
  chooser->user = "guest";
  frame->onCommand(browser::cmd::kSwitchUser);
  EXPECT_EQ(frame->model().userName(), "guest");
  EXPECT_EQ(gui::gbkText(frame->windowTitle()),
            std::string(browser::texts::kUserTitlePrefix) + "guest");
  ASSERT_FALSE(journal.lines().empty());
  // Switching to another user first closes every desktop, and the title takes the new user's name.
  EXPECT_EQ(journal.lines().front(), "closeAllDesktops");
}

}  // namespace
}  // namespace frame_test
