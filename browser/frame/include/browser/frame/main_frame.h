// The browser's main window: a frameless QMainWindow without a menu bar whose client area
// holds the three SCADA bars (menu and main bar across the top, the navigation bar on the
// right), the view, and below them the status bar with its four panes. It owns the frame's
// data (FrameModel) and its script face (AppObject, `$$main`), runs the deferred page
// commands on its 10 ms timer, carries out the frame's commands, writes the current page's
// title and address into the main bar, and moves itself when a bar page drags it.
#pragma once
#include <sys/types.h>

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/frame/app_object.h"
#include "browser/frame/app_window.h"
#include "browser/frame/frame_view.h"
#include "browser/core/frame_host.h"
#include "browser/core/frame_model.h"
#include "gui/window.h"
#include "host/screen/toolbar_scada.h"
#include "browser/view/browser_view.h"

class QLabel;
class QStatusBar;

namespace browser {
namespace menus {
class KeyPipeline;
class MenuHost;
class MainMenu;
}  // namespace menus

// The frame's command ids (menu 128 and accelerator table 128).
namespace cmd {
inline constexpr int kNewDesktop = 32801, kNewInstance = 32803, kSavePage = 32861,
                     kClosePage = 32867, kNextPage = 32910, kPreviousPage = 32911,
                     kToggleNavBar = 32792, kEngineIE = 32901, kEngineChrome = 32902,
                     kStartHttpServer = 32898, kOpenFile = 32788, kEditPage = 32865,
                     kShowCommandSet = 32786, kReloadConfig = 32781, kSwitchUser = 32784,
                     kBack = 32772, kForward = 32775, kRefresh = 32777, kHome = 32796,
                     kExit = 57665, kAbout = 57664,
                     kPrint = 57607, kPrintDirect = 57608, kPrintPreview = 57609,
                     kFirstListed = 10000, kLastListed = 34464,
                     kUnusedDebug1 = 32790, kUnusedDebug2 = 32791, kToggleStatusBar = 59393;
}  // namespace cmd

// Ids of the bars' windows and the status bar.
inline constexpr int kNavBarId = 1002, kMainBarId = 1003, kMenuBarId = 1004;
inline constexpr int kStatusBarId = 59393;
inline constexpr int kStatusPaneIds[4] = {0, 59137, 59138, 59139};
inline constexpr uint32_t kTopBarStyle = 0x50402814, kNavBarStyle = 0x50404114;
// Bar sizes from their dialog templates (dialog units).
inline constexpr int kMenuBarHeightDlu = 20, kMainBarHeightDlu = 27, kNavBarWidthDlu = 355;
// The font of the bars' dialog templates (8 points).
inline constexpr char kBarFont[] = "MS Shell Dlg";
// The bar pages, under "/yubBrowserData/SCADA".
inline constexpr char kBarFolder[] = "/yubBrowserData/SCADA\\system";

// The Windows file-dialog filter of the open command in Qt's form ("a|b|c|d||" pairs
// become "a (b);;c (d)" with the patterns blank-separated).
std::string qtFileFilter(const std::string& windowsFilter);
// Every kind the browser opens, named in the interface's language (GBK): pages (页面文件),
// SCADA pages (SCADA 页面), templates (SCADA 模板), server pages (本机服务页面), web pages
// (网页), text files (文本文件), console scripts (控制台脚本) and every file (所有文件).
inline constexpr char kOpenFileFilter[] =
    "\xd2\xb3\xc3\xe6\xce\xc4\xbc\xfe (*.sca;*.scat;*.yubx;*.htm;*.html;*.txt;*.yubc)|"
    "*.sca;*.scat;*.yubx;*.htm;*.html;*.txt;*.yubc|"
    "SCADA \xd2\xb3\xc3\xe6 (*.sca)|*.sca|SCADA \xc4\xa3\xb0\xe5 (*.scat)|*.scat|"
    "\xb1\xbe\xbb\xfa\xb7\xfe\xce\xf1\xd2\xb3\xc3\xe6 (*.yubx)|*.yubx|"
    "\xcd\xf8\xd2\xb3 (*.htm;*.html)|*.htm;*.html|"
    "\xce\xc4\xb1\xbe\xce\xc4\xbc\xfe (*.txt)|*.txt|"
    "\xbf\xd8\xd6\xc6\xcc\xa8\xbd\xc5\xb1\xbe (*.yubc)|*.yubc|"
    "\xcb\xf9\xd3\xd0\xce\xc4\xbc\xfe (*.*)|*.*||";

// What a frame command shows in a menu.
struct CommandState {
  bool enabled = true;
  bool checked = false;
};

class CMainFrame final : public QMainWindow, public AppWindow, public ViewFrame {
  Q_OBJECT
public:
  // Makes the view inside the frame's client window (a window handle) and answers it with
  // its widget; the view's creation fills the lists and opens the default desktop.
  using ViewFactory = std::function<std::unique_ptr<FrameView>(CMainFrame& frame,
                                                                int32_t parentWindow,
                                                                QWidget*& widget)>;
  // The bar pages loaded, in the order they were loaded (tests read it).
  std::function<void(const std::string& page)> onBarPageLoaded;

  // Construction: the three bars (each makes its SCADA window object), the process-wide
  // frame pointer, the first user and the configuration, the navigation bar visible, the
  // extension container. Needs the runtime binding in place (or none at all).
  CMainFrame(std::string programFolder, ViewFactory makeView);
  ~CMainFrame() override;

  // The window's creation, in this order: blacklist, local HTTP server, view (lists and
  // default desktop), menu, main and navigation bar with their pages, status bar, timer 1.
  // False when a bar's window cannot be made (the window is then not usable).
  bool create();
  // Shown maximised without frame: the screen's available geometry.
  void showFramelessMaximized();

  // The one frame of the process; null before construction and after destruction.
  static CMainFrame* instance();

  FrameModel& model() override { return model_; }
  AppObject& appObject() { return app_; }
  YUB_IEntry* face() override { return &app_; }

  // ---- title and address in the main bar --------------------------------------------
  // The window text, and the main bar's `title` brick (named calls, the title a value).
  // The bar's bricks are written under the script lock: at once when it comes within a
  // short try, else once it frees (gui/lock_retry.h), in the order asked.
  void setTitleText(const std::string& title) override;
  // The main bar's `roundEdit` bricks: `editPromit` hidden, `edit` shown with the address
  // (under the lock as the title).
  void setAddressText(const std::string& address) override;
  // Both from the current page of the current desktop; both empty without one.
  void refreshTitleAndAddress() override;
  // The view's deferred page commands go to the application object's queue.
  void pushAsyncCmd(YUB_X& command) override { app_.pushAsyncCmd(command); }

  // ---- commands ---------------------------------------------------------------------
  // Carries out a frame command; false for an id the frame has no handler for.
  bool onCommand(int id);
  // Posted: carried out after the current call returns.
  void postCommand(int id);
  CommandState commandState(int id);
  // Loads the command lists again and the three bar pages (navigation, main, menu),
  // sharing one context.
  void reloadConfig();

  // ---- AppWindow --------------------------------------------------------------------
  FrameView* view() override { return view_.get(); }
  bool beginDrag() override;
  bool dragStep() override;
  bool dropDrag() override;
  bool popMainMenu(YUB_X& brick, int index) override;
  void minimize() override;
  void restoreSize() override;
  void postExit() override { postCommand(cmd::kExit); }
  void showAbout() override;
  void toggleNavBar() override;
  bool navBarVisible() override { return navBarVisible_; }
  void messageBox(const std::string& text, const std::string& caption) override;
  void setStatusText(const std::string& text) override;
  void copyToClipboard(const std::string& text) override;

  // The bars' sizes in pixels from their templates' dialog units.
  struct BarSizes {
    int menuHeight, mainHeight, navWidth;
  };
  static BarSizes barSizes();

  // ---- window state -----------------------------------------------------------------
  bool isFrameMaximized() const { return maximized_; }
  void maximizeFrame();
  void restoreFrame();
  // The drag outline window while a drag is under way; null otherwise.
  QWidget* dragOutline() const { return outline_.data(); }

  hostgui::ToolbarSCADA& menuBar() { return menuBar_; }
  hostgui::ToolbarSCADA& mainBar() { return mainBar_; }
  hostgui::ToolbarSCADA& navBar() { return navBar_; }
  QStatusBar* frameStatusBar() const { return status_; }
  QLabel* statusPane(int index) const { return panes_[index]; }
  // Pane 0's text as drawn: cut to its width with "…" at the end when longer.
  QString shownStatusText() const;
  QWidget* viewWidget() const { return viewWidget_; }
  // The client window's handle (the bars' and the view's parent, the owner of boxes).
  int32_t clientWindow() const { return client_.handle(); }
  // Replaces the file-open dialog (tests): the chosen path, nothing when cancelled.
  std::function<std::optional<std::string>()> chooseFile;
  // Starts a program (argv[0] a system path, then its arguments) without waiting: another
  // instance of the browser, the local HTTP server. Tests replace it so that nothing is
  // started; the child's id, -1 when it cannot be started.
  std::function<long(const std::vector<std::string>& argv)> startProgram;
  // The port the local HTTP server is looked for and started on (set before create; tests
  // take a free one). The pages address the server at port 90.
  int localServerPort = 90;
  // The child id of the local server this frame started and still watches or will end; -1
  // when none.
  pid_t startedServer() const { return serverChild_; }
  // The key pipeline (shortcuts, type-to-search, accelerator table 128); null before create.
  menus::KeyPipeline* keys() const { return keys_.get(); }

protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  class Host;
  class ClientEvents;
  class MenuSide;

  bool createBar(hostgui::ToolbarSCADA& bar, int id, uint32_t style);
  void loadBarPage(hostgui::ToolbarSCADA& bar, const char* file, YUB_X& context);
  void layoutClient(int width, int height);
  bool onCommandKnown(int id);
  menus::MenuHost& menuHost();
  void startNewInstance();
  // The local HTTP server from the program folder, unless its port answers: asked for the
  // web root's home page, a server of this web root is left running, anything else holding
  // the port is named in the status bar. A server that cannot be started, or ends at once,
  // is named there too; one that answers after its start as well.
  void startHttpServerOnce();
  // A tick of the watch over the started server (every 200 ms, up to kServerWatchTicks).
  void watchServer();
  // The note in the status bar's first pane (kept until the status bar exists).
  void showServerNote(const std::string& note);
  // The server this frame started, ended (SIGTERM) and collected, when it still runs.
  void endStartedServer();
  long runProgram(const std::vector<std::string>& argv);
  void openFileDialog();
  void moveOutline(const QRect& rect);
  // What setTitleText and setAddressText write into the main bar, under the script lock.
  void showTitleInBar(const std::string& title);
  void showAddressInBar(const std::string& address);

  std::string programFolder_;
  ViewFactory makeView_;
  std::unique_ptr<Host> host_;
  hostgui::ToolbarSCADA menuBar_;
  hostgui::ToolbarSCADA mainBar_;
  hostgui::ToolbarSCADA navBar_;
  FrameModel model_;
  bool navBarVisible_ = true;
  AppObject app_;
  std::unique_ptr<ClientEvents> clientEvents_;
  std::unique_ptr<MenuSide> menuSide_;
  std::unique_ptr<menus::KeyPipeline> keys_;
  std::unique_ptr<menus::MainMenu> mainMenu_;
  gui::Window client_;
  std::unique_ptr<FrameView> view_;
  QWidget* viewWidget_ = nullptr;
  QStatusBar* status_ = nullptr;
  QLabel* panes_[4] = {};
  QTimer timer_;
  static constexpr int kServerWatchTicks = 50;
  QTimer serverTimer_;
  pid_t serverChild_ = -1;
  int serverWatch_ = 0;
  std::string serverNote_;
  bool maximized_ = false;
  QRect normalGeometry_;
  bool dragging_ = false;
  QPoint dragCursor_;
  QRect dragRect_;
  QPointer<QWidget> outline_;
};

}  // namespace browser
