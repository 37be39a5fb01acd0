// The frame's commands and the services it offers its application object (boxes, the
// clipboard, the main menu).
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <unistd.h>

#include "browser/core/about_dialog.h"
#include "browser/frame/main_frame.h"
#include "browser/core/gbk_texts.h"
#include "gui/cursor.h"
#include "gui/file_question.h"
#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "browser/core/http_server.h"
#include "browser/menus/main_menu.h"
#include "platform/ospath.h"
#include <QStatusBar>

#include <chrono>

namespace browser {

std::string qtFileFilter(const std::string& windowsFilter) {
  std::vector<std::string> parts;
  std::string piece;
  for (char c : windowsFilter) {
    if (c == '|') {
      parts.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) parts.push_back(piece);
  std::string filter;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    std::string patterns = parts[i + 1];
    for (char& c : patterns)
      if (c == ';') c = ' ';
    // Windows' "*.*" is every file; Qt's would leave out the names without a dot.
    if (patterns == "*.*") patterns = "*";
    if (!filter.empty()) filter += ";;";
    // Qt reads the patterns from the last parentheses of a name: the name's own are
    // replaced by the pattern list.
    std::string name = parts[i];
    const size_t open = name.find('(');
    if (open != std::string::npos) name = name.substr(0, open);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    filter += name + " (" + patterns + ")";
  }
  return filter;
}

bool CMainFrame::onCommand(int id) {
  FrameView* view = view_.get();
  switch (id) {
    case cmd::kNewDesktop:
      if (view != nullptr)
        view->newDesktop(texts::kDefaultDesktopTitle, texts::kDefaultDesktopKey, "");
      return true;
    case cmd::kNewInstance:
      startNewInstance();
      return true;
    case cmd::kSavePage:
      if (view != nullptr) view->saveCurrentPage();
      return true;
    case cmd::kClosePage:
      if (view != nullptr) view->closeCurrentPage();
      return true;
    case cmd::kNextPage:
      if (view != nullptr) view->nextPage();
      return true;
    case cmd::kPreviousPage:
      if (view != nullptr) view->previousPage();
      return true;
    case cmd::kBack:
      if (view != nullptr) view->goBack();
      return true;
    case cmd::kForward:
      if (view != nullptr) view->goForward();
      return true;
    case cmd::kRefresh:
      if (view != nullptr) view->refresh();
      return true;
    case cmd::kHome:
      if (view != nullptr) view->openHome();
      return true;
    case cmd::kToggleNavBar:
      toggleNavBar();
      return true;
    case cmd::kEngineIE:
    case cmd::kEngineChrome:
      // Engine 1 without its module would show no page at all.
      if (id == cmd::kEngineChrome && !FrameModel::embeddedBrowserMounted()) return true;
      model_.setDefaultBrowserType(id == cmd::kEngineChrome ? 1 : 0);
      model_.saveDefaultBrowserType();
      return true;
    case cmd::kStartHttpServer:
      startHttpServerOnce();
      return true;
    case cmd::kOpenFile:
      openFileDialog();
      return true;
    case cmd::kEditPage:
      if (view != nullptr) view->editWithScadaTool();
      return true;
    case cmd::kShowCommandSet:
      model_.showCommandSet();
      return true;
    case cmd::kReloadConfig:
      reloadConfig();
      return true;
    case cmd::kSwitchUser:
      model_.switchUser();
      return true;
    case cmd::kToggleStatusBar:
      if (status_ != nullptr) status_->setVisible(!status_->isVisible());
      return true;
    case cmd::kAbout:
      showAbout();
      return true;
    case cmd::kExit:
      close();
      return true;
    case cmd::kPrint:
    case cmd::kPrintDirect:
    case cmd::kPrintPreview:
      if (view != nullptr) view->printCurrentPage(id);
      return true;
    case cmd::kUnusedDebug1:
    case cmd::kUnusedDebug2:
      return false;
    default:
      break;
  }
  // The listed commands' range holds the frame's own ids as well; those are served above.
  if (id < cmd::kFirstListed || id > cmd::kLastListed) return false;
  menus::runDynamicCommand(menuHost(), id);
  return true;
}

void CMainFrame::postCommand(int id) {
  QMetaObject::invokeMethod(this, [this, id] { onCommand(id); }, Qt::QueuedConnection);
}

CommandState CMainFrame::commandState(int id) {
  CommandState state;
  switch (id) {
    case cmd::kToggleNavBar:
      state.checked = navBarVisible_;
      break;
    case cmd::kToggleStatusBar:
      state.checked = status_ != nullptr && !status_->isHidden();
      break;
    case cmd::kEngineIE:
      state.checked = model_.defaultBrowserType() == 0;
      break;
    case cmd::kEngineChrome:
      state.checked = model_.defaultBrowserType() == 1;
      state.enabled = FrameModel::embeddedBrowserMounted();
      break;
    default:
      // Items without a handler (the two unused Debug items, the framework's 59392) show
      // disabled.
      state.enabled = onCommandKnown(id);
  }
  return state;
}

bool CMainFrame::onCommandKnown(int id) {
  if (id == cmd::kUnusedDebug1 || id == cmd::kUnusedDebug2) return false;
  if (id >= cmd::kFirstListed && id <= cmd::kLastListed) return true;
  static constexpr int kKnown[] = {
      cmd::kNewDesktop,  cmd::kNewInstance, cmd::kSavePage,       cmd::kClosePage,
      cmd::kNextPage,    cmd::kPreviousPage, cmd::kBack,          cmd::kForward,
      cmd::kRefresh,     cmd::kHome,
      cmd::kToggleNavBar, cmd::kEngineIE,   cmd::kEngineChrome,   cmd::kStartHttpServer,
      cmd::kOpenFile,    cmd::kEditPage,    cmd::kShowCommandSet, cmd::kReloadConfig,
      cmd::kSwitchUser,  cmd::kAbout,       cmd::kExit,           cmd::kPrint,
      cmd::kPrintDirect, cmd::kPrintPreview, cmd::kToggleStatusBar};
  for (int known : kKnown)
    if (known == id) return true;
  return false;
}

long CMainFrame::runProgram(const std::vector<std::string>& argv) {
  return startProgram ? startProgram(argv) : long(startProcess(argv));
}

namespace {

// 本机服务 http://127.0.0.1:
constexpr char kServerPrefix[] =
    "\xb1\xbe\xbb\xfa\xb7\xfe\xce\xf1 http://127.0.0.1:";
// / 已在运行
constexpr char kServerRuns[] =
    "/ \xd2\xd1\xd4\xda\xd4\xcb\xd0\xd0";
// / 已启动
constexpr char kServerStarted[] =
    "/ \xd2\xd1\xc6\xf4\xb6\xaf";
// / 没有启动：这个端口已被别的程序占用（它答的不是本浏览器网站根目录的首页）
constexpr char kServerPortHeld[] =
    "/ \xc3\xbb\xd3\xd0\xc6\xf4\xb6\xaf\xa3\xba\xd5\xe2\xb8\xf6\xb6\xcb\xbf\xda"
    "\xd2\xd1\xb1\xbb\xb1\xf0\xb5\xc4\xb3\xcc\xd0\xf2\xd5\xbc\xd3\xc3\xa3\xa8\xcb"
    "\xfc\xb4\xf0\xb5\xc4\xb2\xbb\xca\xc7\xb1\xbe\xe4\xaf\xc0\xc0\xc6\xf7\xcd\xf8"
    "\xd5\xbe\xb8\xf9\xc4\xbf\xc2\xbc\xb5\xc4\xca\xd7\xd2\xb3\xa3\xa9";
// / 没能启动：
constexpr char kServerNotStarted[] =
    "/ \xc3\xbb\xc4\xdc\xc6\xf4\xb6\xaf\xa3\xba";
// 启动后随即结束了
constexpr char kServerEnded[] =
    " \xc6\xf4\xb6\xaf\xba\xf3\xcb\xe6\xbc\xb4\xbd\xe1\xca\xf8\xc1\xcb";

}  // namespace

void CMainFrame::startHttpServerOnce() {
  const std::string address = kServerPrefix + std::to_string(localServerPort);
  // The server started here ends with this process, however it ends (a crash, SIGKILL);
  // ending it at the frame's close (endStartedServer) is the orderly way.
  const std::vector<std::string> command =
      httpServerCommand(programFolder_, localServerPort, ::getpid());
  switch (probeLocalServer(localServerPort, homePageFile(programFolder_))) {
    case LocalServer::kOurs:
      showServerNote(address + kServerRuns);
      return;
    case LocalServer::kOther:
      showServerNote(address + kServerPortHeld);
      return;
    case LocalServer::kNone:
      break;
  }
  const long child = runProgram(command);
  if (child <= 0) {
    showServerNote(address + kServerNotStarted + platform::shownPath(command[0]));
    return;
  }
  // Only a server this frame started itself is watched and ended with it (a test's stand-in
  // starter answers ids of no real child).
  if (startProgram) return;
  serverChild_ = pid_t(child);
  serverWatch_ = 0;
  serverTimer_.start();
}

void CMainFrame::watchServer() {
  const std::string address = kServerPrefix + std::to_string(localServerPort);
  if (serverChild_ <= 0) {
    serverTimer_.stop();
    return;
  }
  if (processEnded(serverChild_)) {
    // It ended at once: it said why on standard error (a port it may not use, no runtime).
    serverTimer_.stop();
    serverChild_ = -1;
    showServerNote(address + kServerNotStarted +
                   platform::shownPath(programFolder_ + "/yubHttpServer") + kServerEnded);
    return;
  }
  const LocalServer found = probeLocalServer(localServerPort, homePageFile(programFolder_),
                                             std::chrono::milliseconds(500));
  if (found == LocalServer::kOurs) {
    serverTimer_.stop();
    showServerNote(address + kServerStarted);
  } else if (++serverWatch_ >= kServerWatchTicks) {
    serverTimer_.stop();  // it runs but does not answer yet: nothing more to say
  }
}

void CMainFrame::showServerNote(const std::string& note) {
  serverNote_ = note;
  if (panes_[0] != nullptr) setStatusText(note);
}

void CMainFrame::endStartedServer() {
  serverTimer_.stop();
  if (serverChild_ <= 0) return;
  // The server this frame started ends with it, so that no server of a closed browser holds
  // the port (a later run's, or a test's).
  endProcess(serverChild_);
  serverChild_ = -1;
}

void CMainFrame::startNewInstance() {
  gui::showWaitCursor(true);
  // The program by its own path as the whole argument vector: no shell reads it.
  runProgram({platform::fromOsPath(QCoreApplication::applicationFilePath().toStdString())});
  gui::showWaitCursor(false);
}

void CMainFrame::openFileDialog() {
  std::optional<std::string> path;
  if (chooseFile) {
    path = chooseFile();
  } else {
    gui::FileQuestion question;
    question.filter = qtFileFilter(kOpenFileFilter);
    path = gui::chooseOpenFile(question, this);
  }
  if (path && view_ != nullptr) view_->openLocalFile(*path);
}

bool CMainFrame::popMainMenu(YUB_X& brick, int index) {
  YUB_IX* held = brick.deref();
  if (mainMenu_ == nullptr || held == nullptr || !held->isObject()) return false;
  return mainMenu_->popMainMenu(held->getObject(), index) != 0;
}

void CMainFrame::showAbout() { showAboutBox(this); }

void CMainFrame::messageBox(const std::string& text, const std::string& caption) {
  gui::messageBox(client_.handle(), text, caption, gui::MB_OK);
}

void CMainFrame::copyToClipboard(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(gui::qtText(text));
}

}  // namespace browser
