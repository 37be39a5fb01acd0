// The main frame: its bars, menus, commands, documents and the `$$main` face.
#include "pageeditor/editor_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "gui/file_question.h"
#include "gui/gbk_input.h"
#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "gui/qt_lock_panes.h"
#include "host/screen/data_tree_icon.h"
#include "objmodel/paths.h"
#include "pageeditor/brick_status.h"
#include "pageeditor/editor_texts.h"
#include "pageeditor/page_file.h"
#include "pageeditor/page_printing.h"
#include "platform/gbk.h"
#include "platform/ospath.h"

namespace pageeditor {
namespace {

// Where the recent files are kept: the product's folder of the user's settings, the
// program's file in it (~/.config/yub/yubSCADA_Tool.conf).
QSettings settings() {
  // QSettings is a QObject and cannot be copied, so it comes back as a prvalue: both `QSettings
  // store = settings();` lines build it in place. Each call opens a fresh store under the same two
  // names, so what storeRecent writes is what the next recentFiles call reads.
  return QSettings(QStringLiteral("yub"), QStringLiteral("yubSCADA_Tool"));
}

// The file types of the open and save dialogs.
constexpr char kPageFileFilter[] = "yubSCADA_Tool Files (*.SCA *.sca *.scat *.SCAT);;* (*)";

// Slots are counted from 1 in the store and from 0 in code: index 0 is key "Recent File
// List/File1", and index kRecentFiles - 1 is the last slot.
QString recentKey(int index) { return QStringLiteral("Recent File List/File%1").arg(index + 1); }

// A text with its "%s" replaced by `value`.
std::string filledIn(const char* pattern, const std::string& value) {
  std::string text = pattern;
  // Only the first "%s" is replaced, and `value` is not searched again. For example "x %s y %s"
  // with "p" gives "x p y %s", and a pattern without "%s" comes back unchanged.
  if (std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// The extension a page name typed without one is given.
constexpr char kPageSuffix[] = "sca";

// Existence is tested by reading the whole page into a throwaway string. A file that is there but
// unreadable counts as present, so opening it and the replace question both go ahead.
bool pageIsMissing(const std::string& path) {
  std::string text;
  return readPage(path, text) == PageFile::missing;
}

}  // namespace

// ---- child frame --------------------------------------------------------------------------

ChildFrame::ChildFrame(std::unique_ptr<PageView> view) : view_(std::move(view)) {
  // Closing the child deletes it, and its view goes with it. That deletion emits the `destroyed`
  // signal that addView listens to.
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view_->widget());
}

ChildFrame::~ChildFrame() { view_.reset(); }

void ChildFrame::closeEvent(QCloseEvent* event) {
  // Without a check, or without a view, the close goes ahead. A false answer (the user cancelled,
  // or the save failed) keeps the window open.
  if (view_ && mayClose && !mayClose(*view_)) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

PageView* ChildFrame::viewOf(QMdiSubWindow* child) {
  // A null child and any sub-window that is not a ChildFrame both give null, so callers can pass
  // `activeSubWindow()` straight in.
  auto* frame = qobject_cast<ChildFrame*>(child);
  return frame != nullptr ? frame->view() : nullptr;
}

// ---- frame --------------------------------------------------------------------------------

EditorFrame::EditorFrame() : face_(*this), mdi_(new QMdiArea(this)) {
  setWindowTitle(QStringLiteral("yubSCADA_Tool"));
  // The editor's own icons: its window's, and its documents' (the toolkit's logo otherwise).
  {
    std::string folder;
    objmodel::getExeFolder(folder);
    setWindowIcon(hostgui::iconOfDataTree(folder, "yubSCADA_Tool.png"));
    documentIcon_ = hostgui::iconOfDataTree(folder, "yubSCADA_Page.png");
  }
  setCentralWidget(mdi_);
  setAcceptDrops(true);
  // The actions must exist before the menus and the tool bar are built, because both look them up
  // with `actions_.at`, which throws for an id not yet made.
  buildActions();
  buildMenus();
  buildToolBar();
  buildStatusBar();

  toolBox_ = std::make_unique<ToolBox>(face());
  toolDock_ = new QDockWidget(this);
  toolDock_->setObjectName(QStringLiteral("toolBox%1").arg(ToolBox::kBarId));
  toolDock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  toolDock_->setWidget(toolBox_->widget());
  toolDock_->setMinimumWidth(180);
  addDockWidget(Qt::RightDockWidgetArea, toolDock_);

  // Each change of the active child switches the menu set and the enabled commands.
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { updateFrame(); });
  // The dialogs are reached through these callables, and `command` checks that they are set. An
  // unset callable or a cancelled dialog gives an empty optional, and nothing is opened or saved.
  askOpenPath = [this]() -> std::optional<std::string> {
    gui::FileQuestion question;
    question.filter = kPageFileFilter;
    return gui::chooseOpenFile(question, this);
  };
  askSavePath = [this](const std::string& current) -> std::optional<std::string> {
    // The dialog completes a name typed without an extension itself (".sca"), so that the
    // name it asks about before replacing a file is the name written.
    gui::FileQuestion question;
    question.filter = kPageFileFilter;
    question.start = current;
    question.defaultSuffix = kPageSuffix;
    return gui::chooseSaveFile(question, this);
  };
  // The recent entries come from the stored settings. With no child yet, updateFrame shows the
  // no-page menu set.
  updateRecentMenu();
  updateFrame();
}

EditorFrame::~EditorFrame() {
  // This stops `subWindowActivated` from calling updateFrame while the children are deleted below,
  // when the frame is already half torn down.
  disconnect(mdi_, nullptr, this, nullptr);
  // The children, and with them their views (made with `face()`), go while the tool box and the
  // face still exist.
  for (QMdiSubWindow* child : mdi_->subWindowList()) delete child;
  // The tool box's widget is taken out of the dock before `toolBox_` itself is destroyed.
  toolDock_->setWidget(nullptr);
  toolBox_.reset();
}

QAction* EditorFrame::makeAction(int id, const QString& label, const QList<QKeySequence>& keys,
                                 bool enabled) {
  auto* action = new QAction(label, this);
  action->setData(id);
  action->setShortcuts(keys);
  action->setEnabled(enabled);
  // The shortcut triggers go through `command(id)`, and it checks again that the action is
  // enabled. A disabled action's keys therefore do nothing even when called directly.
  addAction(action);  // the accelerators work whichever menu shows
  connect(action, &QAction::triggered, this, [this, id]() { command(id); });
  actions_[id] = action;
  return action;
}

void EditorFrame::buildActions() {
  using K = QKeySequence;
  QStyle* style = QApplication::style();
  makeAction(kCmdNew, QStringLiteral("新建(&N)"), {K(Qt::CTRL | Qt::Key_N)})
      ->setIcon(style->standardIcon(QStyle::SP_FileIcon));
  makeAction(kCmdOpen, QStringLiteral("打开(&O)..."), {K(Qt::CTRL | Qt::Key_O)})
      ->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
  makeAction(kCmdClose, QStringLiteral("关闭(&C)"));
  makeAction(kCmdSave, QStringLiteral("保存(&S)"), {K(Qt::CTRL | Qt::Key_S)})
      ->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
  makeAction(kCmdSaveAs, QStringLiteral("另存为(&A)..."));
  // Printing: the selected tab's pane (page_printing.h).
  makeAction(kCmdPrint, QStringLiteral("打印(&P)..."), {K(Qt::CTRL | Qt::Key_P)});
  makeAction(kCmdPrintPreview, QStringLiteral("打印预览(&V)"));
  makeAction(kCmdPrintSetup, QStringLiteral("打印设置(&R)..."));
  makeAction(kCmdExit, QStringLiteral("退出(&X)"));
  // The edit commands nobody handles stay disabled, their keys with them.
  makeAction(kCmdUndo, QStringLiteral("撤消(&U)"),
             {K(Qt::CTRL | Qt::Key_Z), K(Qt::ALT | Qt::Key_Backspace)}, false);
  makeAction(kCmdCut, QStringLiteral("剪切(&T)"),
             {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)}, false);
  makeAction(kCmdCopy, QStringLiteral("复制"), {K(Qt::CTRL | Qt::Key_Insert)}, false);
  makeAction(kCmdPaste, QStringLiteral("粘贴(&P)"),
             {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)}, false);
  makeAction(kCmdNextPane, QStringLiteral("F6"), {K(Qt::Key_F6)}, false);
  makeAction(kCmdPrevPane, QStringLiteral("Shift+F6"), {K(Qt::SHIFT | Qt::Key_F6)}, false);
  // Ctrl+C belongs to this action, not to kCmdCopy. This one is in the edit menu and is enabled by
  // updateFrame, while kCmdCopy (Ctrl+Insert, on the tool bar) stays disabled.
  makeAction(kCmdCopyBrick, QStringLiteral("复制(&C)"), {K(Qt::CTRL | Qt::Key_C)});
  makeAction(kCmdRefresh, QStringLiteral("刷新"))
      ->setIcon(style->standardIcon(QStyle::SP_BrowserReload));
  makeAction(kCmdToolBar, QStringLiteral("工具栏(&T)"))->setCheckable(true);
  makeAction(kCmdStatusBar, QStringLiteral("状态栏(&S)"))->setCheckable(true);
  makeAction(kCmdToolBox, QStringLiteral("画图工具栏(&D)"))->setCheckable(true);
  makeAction(kCmdSaveVisualDesign, QStringLiteral("保存可视化设计"));
  makeAction(kCmdNewWindow, QStringLiteral("新建窗口(&N)"));
  makeAction(kCmdCascade, QStringLiteral("层叠(&C)"));
  makeAction(kCmdTile, QStringLiteral("平铺(&T)"));
  makeAction(kCmdArrange, QStringLiteral("排列图标(&A)"));
  makeAction(kCmdAbout, QStringLiteral("关于 yubSCADA_Tool(&A)..."))
      ->setIcon(style->standardIcon(QStyle::SP_MessageBoxInformation));
  for (int i = 0; i < kRecentFiles; ++i) {
    // The recent entries take consecutive ids from kCmdRecentFirst. `command` turns id
    // kCmdRecentFirst + i back into list index i. They stay hidden until updateRecentMenu gives
    // them a file.
    QAction* recent = makeAction(kCmdRecentFirst + i, QString());
    recent->setVisible(false);
    recentActions_.push_back(recent);
  }
  // These check marks match bars that start out shown. The commands toggle them from there.
  for (int id : {kCmdToolBar, kCmdStatusBar, kCmdToolBox}) actions_[id]->setChecked(true);
}

void EditorFrame::buildMenus() {
  auto add = [this](std::vector<QMenu*>& set, const QString& title,
                    std::initializer_list<int> ids, bool recent = false) {
    // Both menu sets go onto the same menu bar, sharing the same QAction objects, and updateFrame
    // hides one set. An id of 0 is a separator.
    QMenu* menu = menuBar()->addMenu(title);
    for (int id : ids) {
      if (id == 0)
        menu->addSeparator();
      else
        menu->addAction(actions_.at(id));
      // The recent entries are placed right after print setup, between their own separator and the
      // next one before exit.
      if (recent && id == kCmdPrintSetup) {
        menu->addSeparator();
        for (QAction* entry : recentActions_) menu->addAction(entry);
      }
    }
    set.push_back(menu);
  };
  // Menu 128: no page open.
  add(menus128_, QStringLiteral("文件(&F)"), {kCmdNew, kCmdOpen, 0, kCmdPrintSetup, 0, kCmdExit},
      true);
  add(menus128_, QStringLiteral("视图(&V)"), {kCmdToolBar, kCmdStatusBar});
  add(menus128_, QStringLiteral("帮助(&H)"), {kCmdAbout});
  // Menu 129: a page open.
  add(menus129_, QStringLiteral("文件(&F)"),
      {kCmdNew, kCmdOpen, kCmdClose, kCmdSave, kCmdSaveAs, 0, kCmdPrint, kCmdPrintPreview,
       kCmdPrintSetup, 0, kCmdExit},
      true);
  add(menus129_, QStringLiteral("编辑(&E)"), {kCmdUndo, 0, kCmdCut, kCmdCopyBrick, kCmdPaste});
  add(menus129_, QStringLiteral("视图(&V)"),
      {kCmdToolBar, kCmdStatusBar, kCmdToolBox, kCmdSaveVisualDesign});
  add(menus129_, QStringLiteral("窗口(&W)"), {kCmdNewWindow, kCmdCascade, kCmdTile, kCmdArrange});
  add(menus129_, QStringLiteral("帮助(&H)"), {kCmdAbout});
}

void EditorFrame::buildToolBar() {
  toolBar_ = addToolBar(QStringLiteral("toolbar128"));
  toolBar_->setObjectName(QStringLiteral("toolbar128"));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  const std::initializer_list<std::pair<int, const char*>> buttons = {
      {kCmdNew, "新建"},  {kCmdOpen, "打开"}, {kCmdRefresh, "刷新"}, {kCmdSave, "保存"},
      {0, nullptr},       {kCmdCut, "剪切"},  {kCmdCopy, "复制"},    {kCmdPaste, "粘贴"},
      {0, nullptr},       {kCmdPrint, "打印"}, {kCmdAbout, "关于"}};
  for (const auto& [id, text] : buttons) {
    if (id == 0) {
      toolBar_->addSeparator();
      continue;
    }
    toolBar_->addAction(actions_.at(id));
    // Each tool button gets its own tooltip, and the shared action gets short icon text. The menus
    // keep using the action's full text.
    if (QWidget* button = toolBar_->widgetForAction(actions_.at(id)))
      button->setToolTip(QString::fromUtf8(text));
    actions_.at(id)->setIconText(QString::fromUtf8(text));
  }
}

void EditorFrame::buildStatusBar() {
  // Pane 0 for messages, then the caps-lock, num-lock and scroll-lock indicators, which
  // show "CAP", "NUM", "SCRL" while the lock is on.
  statusPane_ = new QLabel(this);
  // A stretch of 1 gives the message pane all the width the permanent lock panes on the right
  // leave over.
  statusBar()->addWidget(statusPane_, 1);
  QLabel* locks[3];
  for (QLabel*& pane : locks) {
    pane = new QLabel(this);
    // Each lock pane is sized to fit "SCRL" plus 12 pixels, so it keeps its width when the lock is
    // off and the pane is empty.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance("SCRL") + 12);
    statusBar()->addPermanentWidget(pane);
  }
  gui::followLockKeys(locks[0], locks[1], locks[2]);
}

// Unlike `actions_.at`, this gives null for an unknown id.
QAction* EditorFrame::action(int id) const {
  auto found = actions_.find(id);
  return found != actions_.end() ? found->second : nullptr;
}

bool EditorFrame::command(int id) {
  // An unknown or disabled id returns false before anything runs. The cases that return true were
  // handled here; those that `break` go on to the recent range and then to the view. For example,
  // kCmdSave on a page with a name breaks and reaches `view->command(kCmdSave)`.
  if (QAction* entry = action(id); entry == nullptr || !entry->isEnabled()) return false;
  PageView* view = activeView();
  switch (id) {
    case kCmdNew: newDocument(); return true;
    case kCmdOpen:
      if (std::optional<std::string> path = askOpenPath ? askOpenPath() : std::nullopt)
        openDocument(*path);
      return true;
    case kCmdClose:
      if (view != nullptr) closeDocument(view->document());
      return true;
    case kCmdRefresh:
      // Loading the file again over unsaved changes asks first.
      if (view != nullptr && !mayDropChanges(*view)) return true;
      break;
    case kCmdSaveAs:
      if (view != nullptr) saveAsAsked(*view);
      return true;
    case kCmdSave:
    case kCmdSaveVisualDesign:
      // A page without a file of its own is named first: its saves never write the shared
      // default page it was made from.
      if (view != nullptr && view->needsName()) {
        saveAsAsked(*view);
        return true;
      }
      break;
    // `close()` runs closeEvent, which asks about every modified view before the frame goes.
    case kCmdExit: close(); return true;
    case kCmdToolBar:
      // The bar is toggled from its actual visibility, and the check mark is set afterwards to
      // match.
      toolBar_->setVisible(!toolBar_->isVisible());
      actions_[kCmdToolBar]->setChecked(toolBar_->isVisible());
      return true;
    case kCmdStatusBar:
      statusBar()->setVisible(!statusBar()->isVisible());
      actions_[kCmdStatusBar]->setChecked(statusBar()->isVisible());
      return true;
    case kCmdToolBox:
      toolBoxShown_ = !toolBoxShown_;
      toolDock_->setVisible(toolBoxShown_);
      actions_[kCmdToolBox]->setChecked(toolBoxShown_);
      return true;
    case kCmdNewWindow:
      // The second view shares the first one's document, so both carry its title and closeDocument
      // closes them together.
      if (view != nullptr) addView(view->document());
      return true;
    case kCmdCascade: mdi_->cascadeSubWindows(); return true;
    case kCmdTile: mdi_->tileSubWindows(); return true;
    case kCmdArrange: arrangeIcons(); return true;
    case kCmdAbout: showAbout(); return true;
    case kCmdPrint:
    case kCmdPrintPreview:
    // Print setup needs no page, so the view passed on may be null.
    case kCmdPrintSetup: printCommand(id, view, this); return true;
    default: break;
  }
  if (id >= kCmdRecentFirst && id < kCmdRecentFirst + kRecentFiles) {
    std::vector<std::string> recent = recentFiles();
    const std::size_t index = static_cast<std::size_t>(id - kCmdRecentFirst);
    // An index past the stored list (a slot emptied since the menu was built) is handled by doing
    // nothing.
    if (index >= recent.size()) return true;
    // A page that is gone is offered for removal instead of being opened.
    if (pageIsMissing(recent[index])) {
      if (gui::messageBox(0, filledIn(texts::kRemoveRecent, platform::shownPath(recent[index])),
                          texts::kAppName, gui::MB_YESNO) == gui::IDYES)
        forgetRecent(recent[index]);
      return true;
    }
    openDocument(recent[index]);
    return true;
  }
  // Any other command goes to the active view. With no page open it is reported as not handled.
  return view != nullptr && view->command(id);
}

PageView* EditorFrame::newDocument() {
  auto document = std::make_shared<PageDocument>();
  // The counter is raised before use, so the first new page is titled with the app name followed
  // by 1. A new document has no path.
  document->title = texts::kAppName + std::to_string(++untitled_);
  return addView(std::move(document));
}

PageView* EditorFrame::openDocument(const std::string& path) {
  // Only a missing file is refused here. An unreadable one still gets a view.
  if (pageIsMissing(path)) {
    gui::messageBox(0, filledIn(texts::kMissingPage, platform::shownPath(path)), texts::kAppName, gui::MB_OK);
    return nullptr;
  }
  // The paths are compared as exact strings. A page already open is only brought forward: no
  // second view is made and the recent list is unchanged. Two spellings of one file open twice.
  for (PageView* view : views())
    if (view->document()->path == path) {
      for (QMdiSubWindow* child : mdi_->subWindowList())
        if (ChildFrame::viewOf(child) == view) mdi_->setActiveSubWindow(child);
      return view;
    }
  auto document = std::make_shared<PageDocument>();
  document->path = path;
  document->title = titleOfPath(path);
  // The path moves to the front of the recent list before the view is made.
  rememberRecent(path);
  return addView(std::move(document));
}

PageView* EditorFrame::addView(std::shared_ptr<PageDocument> document) {
  auto view = std::make_unique<PageView>(std::move(document), face());
  PageView* shown = view.get();
  auto* child = new ChildFrame(std::move(view));
  child->mayClose = [this](PageView& closing) { return mayDropChanges(closing); };
  // The init-capture copies the shared pointer, so the callback holds its own reference to the
  // document. It retitles every view of that document, each with its own modified mark.
  shown->onModifiedChanged = [this, document = shown->document()]() { updateTitles(document); };
  if (!documentIcon_.isNull()) child->setWindowIcon(documentIcon_);
  mdi_->addSubWindow(child);
  // A closed child leaves the area only after its destruction: the frame looks afterwards.
  connect(child, &QObject::destroyed, this, [this]() {
    QMetaObject::invokeMethod(this, [this]() { updateFrame(); }, Qt::QueuedConnection);
  });
  // The view is set up first because the title reads `modified()`. Only then is it shown,
  // activated and the menu set switched.
  shown->initialUpdate();
  updateTitles(shown->document());
  child->showMaximized();
  mdi_->setActiveSubWindow(child);
  updateFrame();
  return shown;
}

bool EditorFrame::saveAsAsked(PageView& view) {
  std::optional<std::string> path =
      askSavePath ? askSavePath(view.document()->path) : std::nullopt;
  // A cancelled dialog or an unset callable means false, and nothing is written.
  return path && saveDocumentAs(view, *path);
}

bool EditorFrame::saveDocumentAs(PageView& view, const std::string& chosen) {
  // A name without an extension is a page: ".sca" is added. Whoever chose the name checked
  // the name as given: a file under the completed name is not replaced unasked.
  std::string path = chosen;
  const std::size_t name = platform::gbk::lastSeparator(path);
  // A dot is searched for only after the last separator. For example "dir.v1\page" has none, so it
  // becomes "dir.v1\page.sca", while "a.txt" is kept as typed. With no separator the whole path is
  // searched.
  if (path.find('.', name == std::string::npos ? 0 : name + 1) == std::string::npos) {
    path += std::string(".") + kPageSuffix;
    if (!pageIsMissing(path)) {
      const std::optional<int> answer = gui::messageBox(
          view.handle(), filledIn(texts::kReplaceExisting, platform::shownPath(path)),
          texts::kAppName, gui::MB_YESNO);
      // No answer at all (no GUI) also refuses the replacement.
      if (!answer || *answer != gui::IDYES) return false;
    }
  }
  // When the save fails, the document keeps its old path and title.
  if (!view.saveAs(path)) return false;
  const std::shared_ptr<PageDocument>& document = view.document();
  // The new path and title belong to the shared document, so `updateTitles` renames every view of
  // it.
  document->path = path;
  document->title = titleOfPath(path);
  updateTitles(document);
  rememberRecent(path);
  updateFrame();
  return true;
}

void EditorFrame::closeDocument(const std::shared_ptr<PageDocument>& document) {
  std::vector<QMdiSubWindow*> closing;
  // Every view of the document is asked first. A cancel on any of them returns before a single
  // child is deleted.
  for (QMdiSubWindow* child : mdi_->subWindowList())
    if (PageView* shown = ChildFrame::viewOf(child);
        shown != nullptr && shown->document() == document) {
      if (!mayDropChanges(*shown)) return;
      closing.push_back(child);
    }
  // The children are deleted directly rather than closed, so mayClose does not ask a second time.
  for (QMdiSubWindow* child : closing) delete child;
  updateFrame();
}

// Each view's child carries the page's title, marked while the view has unsaved changes.
void EditorFrame::updateTitles(const std::shared_ptr<PageDocument>& document) {
  for (QMdiSubWindow* child : mdi_->subWindowList())
    if (PageView* shown = ChildFrame::viewOf(child);
        shown != nullptr && shown->document() == document) {
      // The mark is part of the title itself: the area puts a maximised child's title into
      // the frame's without reading the modified state.
      child->setWindowTitle(gui::qtText(document->title) +
                            (shown->modified() ? QStringLiteral(" *") : QString()));
    }
}

bool EditorFrame::mayDropChanges(PageView& view) {
  // A view with no changes is dropped without a question. "Yes" saves, or asks for a name first,
  // and its result decides. A cancelled name dialog or a failed save keeps the page. "No" drops
  // the changes; "cancel" keeps them.
  if (!view.modified()) return true;
  const std::optional<int> answer = gui::messageBox(
      view.handle(), filledIn(texts::kAskSave, view.document()->title), texts::kAppName,
      gui::MB_YESNOCANCEL);
  if (!answer) return true;  // no GUI: nobody to ask
  if (*answer == gui::IDYES) return view.needsName() ? saveAsAsked(view) : view.saveChanges();
  return *answer == gui::IDNO;
}

void EditorFrame::closeEvent(QCloseEvent* event) {
  // The views are asked in turn. A cancel stops the close, but saves already made for earlier
  // views stay done.
  for (PageView* view : views())
    if (!mayDropChanges(*view)) {
      event->ignore();
      return;
    }
  event->accept();
}

PageView* EditorFrame::activeView() const {
  // A null active sub-window simply falls through here.
  if (PageView* view = ChildFrame::viewOf(mdi_->activeSubWindow())) return view;
  // Offscreen or while the frame is inactive no child is active: the topmost one counts.
  const QList<QMdiSubWindow*> children = mdi_->subWindowList(QMdiArea::StackingOrder);
  // StackingOrder lists the children bottom to top, so the search starts from the end.
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (PageView* view = ChildFrame::viewOf(*child)) return view;
  return nullptr;
}

std::vector<PageView*> EditorFrame::views() const {
  // There is one entry per child, so a document shown in two windows appears twice.
  std::vector<PageView*> all;
  for (QMdiSubWindow* child : mdi_->subWindowList())
    if (PageView* view = ChildFrame::viewOf(child)) all.push_back(view);
  return all;
}

QString EditorFrame::statusText() const { return statusPane_->text(); }

void EditorFrame::setCurTool(const std::string& gbkName) {
  // A tool chosen with no page open is ignored.
  if (PageView* view = activeView()) view->setCurTool(gbkName);
}

void EditorFrame::setStatusbarText(const std::string& gbkText) {
  // The brick text is normalised before it is converted for display.
  statusPane_->setText(gui::qtText(normaliseBrickStatus(gbkText)));
}

std::vector<std::string> EditorFrame::recentFiles() const {
  QSettings store = settings();
  std::vector<std::string> files;
  for (int i = 0; i < kRecentFiles; ++i) {
    QString file = store.value(recentKey(i)).toString();
    // Empty slots are skipped, so the list comes back packed: if slots 1 and 3 hold files, the
    // result has two entries.
    if (!file.isEmpty()) files.push_back(gui::gbkText(file));
  }
  return files;
}

void EditorFrame::rememberRecent(const std::string& path) {
  std::vector<std::string> files = recentFiles();
  // Any copy equal as a string is removed before the path is put in front. For example [a,b,c]
  // with c remembered becomes [c,a,b]. On a full list a new path pushes the last one out when
  // storeRecent keeps only kRecentFiles.
  std::erase(files, path);
  files.insert(files.begin(), path);
  storeRecent(files);
}

void EditorFrame::forgetRecent(const std::string& path) {
  std::vector<std::string> files = recentFiles();
  std::erase(files, path);
  storeRecent(files);
}

void EditorFrame::storeRecent(const std::vector<std::string>& files) {
  QSettings store = settings();
  for (int i = 0; i < kRecentFiles; ++i)
    store.setValue(recentKey(i), i < static_cast<int>(files.size())
                                     ? gui::qtText(files[static_cast<std::size_t>(i)])
                                     : QString());
  updateRecentMenu();
}

void EditorFrame::updateRecentMenu() {
  std::vector<std::string> files = recentFiles();
  for (std::size_t i = 0; i < recentActions_.size(); ++i) {
    const bool shown = i < files.size();
    recentActions_[i]->setVisible(shown);
    if (shown)
      recentActions_[i]->setText(
          QStringLiteral("&%1 %2").arg(i + 1).arg(gui::qtText(platform::shownPath(files[i]))));
  }
}

// The menu set and the view commands follow whether a page is open. (The area itself adds a
// maximised child's title to the frame's: "yubSCADA_Tool - [page.sca]".)
void EditorFrame::updateFrame() {
  // The active view, or failing that the topmost child, decides the state. With none, the no-page
  // menu set shows and the page commands are disabled.
  PageView* view = activeView();
  const bool open = view != nullptr;
  for (QMenu* menu : menus128_) menu->menuAction()->setVisible(!open);
  for (QMenu* menu : menus129_) menu->menuAction()->setVisible(open);
  if (!open) statusPane_->clear();  // the last page's brick is gone with it
  for (int id : std::initializer_list<int>{kCmdClose, kCmdSave, kCmdSaveAs, kCmdRefresh, kCmdCopyBrick,
                 kCmdSaveVisualDesign, kCmdNewWindow, kCmdCascade, kCmdTile, kCmdArrange,
                 kCmdPrint, kCmdPrintPreview})
    actions_[id]->setEnabled(open);
}

// Minimised children in one row along the area's bottom edge, left to right in the area's
// order: the area lines them up as they are minimised, but the user may drag them apart.
void EditorFrame::arrangeIcons() {
  // Each minimised child is placed at the current x, resting on the viewport's bottom edge, and x
  // then grows by its width. Two 160-pixel icons go to x 0 and x 160. Children that are not
  // minimised are left where they are.
  int x = 0;
  for (QMdiSubWindow* child : mdi_->subWindowList()) {
    if (!child->isMinimized()) continue;
    child->move(x, mdi_->viewport()->height() - child->height());
    x += child->width();
  }
}

void EditorFrame::showAbout() {
  // The dialog lives on the stack and is modal. The layout and widgets are its children and go
  // with it when `exec` returns.
  QDialog box(this);
  box.setWindowTitle(QStringLiteral("关于 yubSCADA_Tool"));
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(QStringLiteral("yubSCADA_Tool 1.0 版"), &box));
  auto* buttons = new QDialogButtonBox(&box);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(buttons);
  box.exec();
}

void EditorFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted here. Files that are not local are filtered out only on
  // drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void EditorFrame::dropEvent(QDropEvent* event) {
  openDropped(event->mimeData()->urls());
  // The drop is accepted even when none of its files opened.
  event->acceptProposedAction();
}

void EditorFrame::openDropped(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    // Each file is handled on its own, so a rejected one does not stop the rest.
    if (!url.isLocalFile()) continue;
    // A path GBK cannot hold would reach the system with "?" in it: another file.
    if (!gui::gbkHolds(url.toLocalFile())) {
      gui::messageBox(0, texts::kPathNotGbk, texts::kAppName, gui::MB_OK);
      continue;
    }
    openDocument(platform::fromOsPath(url.toLocalFile().toStdString()));
  }
}

}  // namespace pageeditor
