// The main window: construction, creation order, bars, layout and the window's own state.
#include "browser/frame/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include "browser/core/gbk_texts.h"
#include "gui/lock_retry.h"
#include "gui/qt_interop.h"
#include "gui/qt_lock_panes.h"
#include "gui/qt_window.h"
#include "host/screen/data_tree_icon.h"
#include "browser/core/http_server.h"
#include "browser/menus/dialog_units.h"
#include "browser/menus/key_pipeline.h"
#include "browser/menus/main_menu.h"
#include "browser/menus/user_dialog.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "platform/ospath.h"

namespace browser {
namespace {

CMainFrame* theFrame = nullptr;

// The window style bit every bar gets after creation.
constexpr uint32_t kBarExtraStyle = 0x800;

// The status bar's message pane: it takes the width the lock panes leave and shows as much
// of its text as fits, its end cut off with "…" (the whole text as its tip). Its text never
// widens the window: a plain label asks for its whole text's width, which pushed a frameless
// window past the screen's edge.
class StatusPane final : public QLabel {
public:
  explicit StatusPane(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
  // The text as it is drawn in the pane's present width.
  QString shownText() const {
    QString oneLine = text();
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fontMetrics().elidedText(oneLine, Qt::ElideRight, contentsRect().width());
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
  }
};

}  // namespace

// The frame's face toward its lists and user switching: the view's desktops, the caption
// and the user dialog.
class CMainFrame::Host final : public FrameHost {
public:
  explicit Host(CMainFrame& frame) : frame_(frame) {}
  void closeAllDesktops() override {
    if (FrameView* view = frame_.view()) view->closeAllDesktops();
  }
  bool mayCloseAllDesktops() override {
    FrameView* view = frame_.view();
    return view == nullptr || view->mayCloseAllPages();
  }
  void newDesktop(const std::string& title, const std::string& key,
                  const std::string& firstPage) override {
    if (FrameView* view = frame_.view()) view->newDesktop(title, key, firstPage);
  }
  void openCmd(YUB_X& command) override {
    if (FrameView* view = frame_.view()) view->openCmd(command, true);
  }
  void openCmdText(const std::string& text) override {
    if (FrameView* view = frame_.view()) view->openCmdText(text, "");
  }
  void openHtmlText(const std::string& html) override {
    if (FrameView* view = frame_.view()) view->openHtmlText(html);
  }
  void setWindowTitle(const std::string& title) override {
    frame_.setWindowTitle(gui::qtText(title));
  }
  // OK without a selected row answers an empty name: no user is switched to.
  std::optional<std::string> chooseUser(const std::vector<std::string>& users,
                                        const std::string& current) override {
    std::optional<std::string> chosen = menus::chooseUser(&frame_, users, current);
    if (chosen && chosen->empty()) return std::nullopt;
    return chosen;
  }

private:
  CMainFrame& frame_;
};

// The frame's face toward its menus, keys and search dialog.
class CMainFrame::MenuSide final : public menus::MenuHost {
public:
  explicit MenuSide(CMainFrame& frame) : frame_(frame) {}
  YUB_X& menuBarWindow() override { return frame_.menuBar_.scadaWindow(); }
  QWidget* mainWindow() override { return &frame_; }
  FrameModel& frameModel() override { return frame_.model_; }
  bool typeToSearchOn() override { return browser::typeToSearchOn(); }
  void runCommand(int id) override { frame_.onCommand(id); }
  void openCmd(YUB_X& command) override {
    if (FrameView* view = frame_.view()) view->openCmd(command, true);
  }
  bool isChecked(int id) override { return frame_.commandState(id).checked; }
  bool isEnabled(int id) override { return frame_.commandState(id).enabled; }

private:
  CMainFrame& frame_;
};

// The client window's size drives the layout of the bars and the view.
class CMainFrame::ClientEvents final : public gui::WindowEvents {
public:
  explicit ClientEvents(CMainFrame& frame) : frame_(frame) {}
  void onSize(int width, int height) override { frame_.layoutClient(width, height); }

private:
  CMainFrame& frame_;
};

CMainFrame::CMainFrame(std::string programFolder, ViewFactory makeView)
    : programFolder_(std::move(programFolder)),
      makeView_(std::move(makeView)),
      host_(std::make_unique<Host>(*this)),
      model_(*host_, programFolder_),
      app_(model_, *this),
      clientEvents_(std::make_unique<ClientEvents>(*this)),
      menuSide_(std::make_unique<MenuSide>(*this)) {
  theFrame = this;
  setWindowFlag(Qt::FramelessWindowHint);
  setWindowTitle(gui::qtText(texts::kAppTitle));
  setWindowIcon(hostgui::iconOfDataTree(programFolder_, "yubBrowser.png"));
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, [this] { app_.runAsyncCmd(); });
  serverTimer_.setInterval(200);
  connect(&serverTimer_, &QTimer::timeout, this, [this] { watchServer(); });
}

CMainFrame::~CMainFrame() {
  gui::cancelRetries(this);  // a title or address still waiting for the lock is not wanted
  timer_.stop();
  endStartedServer();
  keys_.reset();
  mainMenu_.reset();
  if (dragging_ && outline_) outline_->deleteLater();
  // The pages go while the runtime and the lists still live; the client window takes the
  // bars' windows with it.
  view_.reset();
  client_.destroy();
  if (theFrame == this) theFrame = nullptr;
}

CMainFrame* CMainFrame::instance() { return theFrame; }

menus::MenuHost& CMainFrame::menuHost() { return *menuSide_; }

bool CMainFrame::create() {
  model_.loadBlacklist();
  startHttpServerOnce();

  client_ = gui::Window::create(0, 0, gui::WindowRect{0, 0, 800, 600}, 0, clientEvents_.get());
  QWidget* clientWidget = gui::qtWidget(client_.handle());
  if (clientWidget == nullptr) return false;
  setCentralWidget(clientWidget);
  clientWidget->show();

  if (makeView_) view_ = makeView_(*this, client_.handle(), viewWidget_);
  if (view_ != nullptr)
    view_->create();
  else
    model_.resetUser(model_.userName());

  if (!createBar(menuBar_, kMenuBarId, kTopBarStyle) ||
      !createBar(mainBar_, kMainBarId, kTopBarStyle) ||
      !createBar(navBar_, kNavBarId, kNavBarStyle))
    return false;
  YUB_X context;
  objmodel::sendUtil_newObject(&context);
  YUB_X mainName("$$main"), frameFace(face());
  Wrapper_YUB_IContainer(context).set(&mainName, &frameFace);
  loadBarPage(menuBar_, "\\TB_Menu.SCA", context);
  objmodel::sendUtil_newObject(&context);
  Wrapper_YUB_IContainer(context).set(&mainName, &frameFace);
  loadBarPage(mainBar_, "\\TB_Main.SCA", context);
  objmodel::sendUtil_newObject(&context);
  Wrapper_YUB_IContainer(context).set(&mainName, &frameFace);
  loadBarPage(navBar_, "\\TB_nav.SCA", context);

  status_ = new QStatusBar(this);
  status_->setProperty("controlId", kStatusBarId);
  status_->setSizeGripEnabled(false);
  // The last pane keeps its right edge in sight on a frameless window.
  status_->setContentsMargins(0, 0, 3, 0);
  for (int i = 0; i < 4; ++i) {
    panes_[i] = i == 0 ? new StatusPane(status_) : new QLabel(status_);
    panes_[i]->setProperty("controlId", kStatusPaneIds[i]);
    if (i == 0) {
      status_->addWidget(panes_[i], 1);
    } else {
      // The key-lock panes keep their width and show "CAP", "NUM", "SCRL" while the lock
      // is on (blank where the platform does not say).
      panes_[i]->setMinimumWidth(panes_[i]->fontMetrics().horizontalAdvance("SCRL") + 12);
      panes_[i]->setFrameShape(QFrame::Panel);
      panes_[i]->setFrameShadow(QFrame::Sunken);
      status_->addPermanentWidget(panes_[i]);
    }
  }
  gui::followLockKeys(panes_[1], panes_[2], panes_[3]);
  setStatusBar(status_);
  // What the server's start had to say before the status bar was there.
  if (!serverNote_.empty()) setStatusText(serverNote_);

  // Keys become shortcuts and commands only once the bars and the view are there.
  mainMenu_ = std::make_unique<menus::MainMenu>(*menuSide_);
  keys_ = std::make_unique<menus::KeyPipeline>(*menuSide_);
  keys_->install();

  timer_.start();
  if (std::optional<gui::WindowRect> rect = client_.clientRect())
    layoutClient(rect->width, rect->height);
  return true;
}

bool CMainFrame::createBar(hostgui::ToolbarSCADA& bar, int id, uint32_t style) {
  if (!bar.create(client_.handle(), style, id)) return false;
  bar.modifyStyle(0, kBarExtraStyle);
  return true;
}

void CMainFrame::loadBarPage(hostgui::ToolbarSCADA& bar, const char* file, YUB_X& context) {
  const std::string path = std::string(kBarFolder) + file;
  Wrapper_YUB_IScadaWnd page(bar.scadaWindow());
  page.loadScadaFile(path.c_str(), &context);
  bar.setPageVars();
  page.doEvent("onLoad", &bar.scadaWindow());
  if (onBarPageLoaded) onBarPageLoaded(file);
}

void CMainFrame::reloadConfig() {
  // The command scripts and the bars' pages run scripts: under the script lock, at once when
  // it comes within a short try, else once it frees (a page's worker may keep it for long).
  gui::runUnderLock(this, [this] {
    model_.loadCmdScripts();
    model_.loadWebSiteLists();
    YUB_X context, mainName("$$main"), frameFace(face());
    objmodel::sendUtil_newObject(&context);
    Wrapper_YUB_IContainer(context).set(&mainName, &frameFace);
    loadBarPage(navBar_, "\\TB_Nav.SCA", context);
    loadBarPage(mainBar_, "\\TB_Main.SCA", context);
    loadBarPage(menuBar_, "\\TB_Menu.SCA", context);
    // The new main bar starts blank: it shows the current page's title and address again.
    refreshTitleAndAddress();
  });
}

CMainFrame::BarSizes CMainFrame::barSizes() {
  // The bars' dialog templates are laid out in the 8-point dialog font.
  static const menus::DialogBase base = menus::dialogBaseOf(menus::dialogFont(kBarFont, 8));
  return {menus::dluToPixelsY(base, kMenuBarHeightDlu),
          menus::dluToPixelsY(base, kMainBarHeightDlu), menus::dluToPixelsX(base, kNavBarWidthDlu)};
}

void CMainFrame::layoutClient(int width, int height) {
  const BarSizes sizes = barSizes();
  const int menuHeight = sizes.menuHeight, mainHeight = sizes.mainHeight;
  const int top = menuHeight + mainHeight;
  const int navWidth = navBarVisible_ ? std::min(sizes.navWidth, width / 2) : 0;
  gui::Window(menuBar_.windowHandle()).move({0, 0, width, menuHeight});
  gui::Window(mainBar_.windowHandle()).move({0, menuHeight, width, mainHeight});
  gui::Window(navBar_.windowHandle())
      .move({width - navWidth, top, navWidth, std::max(0, height - top)});
  if (viewWidget_ != nullptr)
    viewWidget_->setGeometry(0, top, std::max(0, width - navWidth), std::max(0, height - top));
}

// ---- title and address ------------------------------------------------------------------

namespace {

// container."get"(name) into out.
bool getMember(YUB_X& holder, const char* name, YUB_X& out) {
  YUB_X key(name);
  return Wrapper_YUB_IContainer(holder).get(&key, &out) == 1 && out.deref() != nullptr &&
         out.deref()->isObject();
}

// The brick `name` among the sons of the main bar page's root brick.
bool rootSon(YUB_X& window, const char* name, YUB_X& out) {
  YUB_X root, sons;
  return getMember(window, "$$I", root) && getMember(root, "sons", sons) &&
         getMember(sons, name, out);
}

}  // namespace

// The main bar's bricks are the bar page's values: they are written under the script lock,
// at once when it comes within a short try, else once it frees (a page's worker may keep it
// for long), in the order asked, so the last title and address asked for are the ones shown.
void CMainFrame::setTitleText(const std::string& title) {
  setWindowTitle(gui::qtText(title));
  gui::runUnderLock(this, [this, title] { showTitleInBar(title); });
}

void CMainFrame::setAddressText(const std::string& address) {
  gui::runUnderLock(this, [this, address] { showAddressInBar(address); });
}

void CMainFrame::showTitleInBar(const std::string& title) {
  YUB_X& window = mainBar_.scadaWindow();
  if (Wrapper_YUB_IScadaWnd(window).getWndHandle() == 0) return;
  YUB_X brick;
  if (!rootSon(window, "title", brick)) return;
  YUB_X key("text"), value(title);
  Wrapper_YUB_IContainer(brick).set(&key, &value);
  objmodel::sendCall(brick.deref()->getObject(), "updateText", nullptr);
  objmodel::sendCall(window.deref()->getObject(), "redrawWnd", nullptr);
}

void CMainFrame::showAddressInBar(const std::string& address) {
  YUB_X& window = mainBar_.scadaWindow();
  if (Wrapper_YUB_IScadaWnd(window).getWndHandle() == 0) return;
  YUB_X group, sons, prompt, edit;
  if (!rootSon(window, "roundEdit", group) || !getMember(group, "sons", sons)) return;
  YUB_X hide(0), show(1), text(address);
  if (getMember(sons, "editPromit", prompt))
    objmodel::sendCall(prompt.deref()->getObject(), "show", nullptr, {&hide});
  if (getMember(sons, "edit", edit)) {
    objmodel::sendCall(edit.deref()->getObject(), "show", nullptr, {&show});
    objmodel::sendCall(edit.deref()->getObject(), "setWindowText", nullptr, {&text});
  }
}

void CMainFrame::refreshTitleAndAddress() {
  std::string title, url;
  // Without a current page both are emptied: nothing stale stays in the main bar.
  if (view_ != nullptr) view_->shownPageTitleAndAddress(title, url);
  setTitleText(title);
  setAddressText(url);
}

// ---- window state -----------------------------------------------------------------------

void CMainFrame::showFramelessMaximized() {
  maximizeFrame();
  show();
}

void CMainFrame::maximizeFrame() {
  if (!maximized_) normalGeometry_ = geometry();
  maximized_ = true;
  // No window manager need be there to maximise: the screen's available area is taken.
  if (QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void CMainFrame::restoreFrame() {
  maximized_ = false;
  setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  if (normalGeometry_.isValid()) setGeometry(normalGeometry_);
}

void CMainFrame::minimize() { showMinimized(); }

void CMainFrame::restoreSize() {
  if (maximized_)
    restoreFrame();
  else
    maximizeFrame();
}

void CMainFrame::toggleNavBar() {
  navBarVisible_ = !navBarVisible_;
  gui::Window(navBar_.windowHandle()).show(navBarVisible_);
  if (std::optional<gui::WindowRect> rect = client_.clientRect())
    layoutClient(rect->width, rect->height);
}

void CMainFrame::setStatusText(const std::string& text) {
  if (panes_[0] == nullptr) return;
  panes_[0]->setText(gui::qtText(text));
  // A text cut short can still be read whole.
  auto* pane = static_cast<StatusPane*>(panes_[0]);
  pane->setToolTip(pane->shownText() != pane->text() ? pane->text() : QString());
}

QString CMainFrame::shownStatusText() const {
  return panes_[0] != nullptr ? static_cast<StatusPane*>(panes_[0])->shownText() : QString();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && view_ != nullptr)
    view_->postActivateCurrentPage();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Unsaved text-page edits are asked about first; a page the user keeps keeps the window.
  if (view_ != nullptr && !view_->mayCloseAllPages()) {
    event->ignore();
    return;
  }
  timer_.stop();
  QMainWindow::closeEvent(event);
}

}  // namespace browser
