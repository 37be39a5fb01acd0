// The frame's commands and the services it offers its application object (boxes, the
// clipboard, the main menu).
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMetaObject>

#include "about_dialog.h"
#include "frame/main_frame.h"
#include "gbk_texts.h"
#include "gui/cursor.h"
#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "http_server.h"
#include "menus/main_menu.h"
#include "platform/ospath.h"
#include <QStatusBar>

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

long CMainFrame::runProgram(const std::string& program) {
  return startProgram ? startProgram(program) : long(startProcess(program));
}

void CMainFrame::startHttpServerOnce() {
  if (!findHttpServerProcess()) runProgram(programFolder_ + "/yubHttpServer");
}

void CMainFrame::startNewInstance() {
  gui::showWaitCursor(true);
  // The program by its own path as the whole argument vector: no shell reads it.
  runProgram(platform::fromOsPath(QCoreApplication::applicationFilePath().toStdString()));
  gui::showWaitCursor(false);
}

void CMainFrame::openFileDialog() {
  std::optional<std::string> path;
  if (chooseFile) {
    path = chooseFile();
  } else {
    const QString chosen = QFileDialog::getOpenFileName(
        this, QString(), QString(), QString::fromStdString(qtFileFilter(kOpenFileFilter)));
    // The dialog answers an operating-system path; the system holds it in drive form.
    if (!chosen.isEmpty()) path = platform::fromOsPath(QFile::encodeName(chosen).toStdString());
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
