// The editor's main frame: a multi-document window (children maximised) with the standard
// toolbar 128, the menus 128 (no page open) and 129 (a page open) with their accelerators, a
// four-pane status bar and the tool box docked on the right. Every command carries its id
// (QAction data) and goes through command(). The frame is the pages' `$$main` (face()).
// GUI thread only.
#pragma once
#include <QList>
#include <QUrl>
#include <QMainWindow>
#include <QIcon>
#include <QMdiSubWindow>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pageeditor/frame_face.h"
#include "pageeditor/page_document.h"
#include "pageeditor/page_view.h"
#include "pageeditor/tool_box.h"

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace pageeditor {

// Command ids of the frame and the application.
enum FrameCommand : int {
  kCmdNew = 57600, kCmdOpen = 57601, kCmdClose = 57602, kCmdSaveAs = 57604,
  kCmdPrint = 57607, kCmdPrintPreview = 57609, kCmdPrintSetup = 57606,
  kCmdRecentFirst = 57616, kCmdExit = 57665,
  kCmdUndo = 57643, kCmdCut = 57635, kCmdCopy = 57634, kCmdPaste = 57637,
  kCmdNextPane = 58960, kCmdPrevPane = 58961,
  kCmdToolBar = 59392, kCmdStatusBar = 59393, kCmdToolBox = 32774,
  kCmdNewWindow = 57648, kCmdCascade = 57650, kCmdTile = 57651, kCmdArrange = 57649,
  kCmdAbout = 57664,
};

// The recent-file list keeps this many pages.
inline constexpr int kRecentFiles = 4;

// An MDI child holding one view; the view goes before the child's widgets.
class ChildFrame final : public QMdiSubWindow {
  Q_OBJECT
public:
  explicit ChildFrame(std::unique_ptr<PageView> view);
  // Asked before the child closes by the user; false keeps it open.
  std::function<bool(PageView&)> mayClose;
  ~ChildFrame() override;
  // Null once the child is being destroyed.
  PageView* view() const { return view_.get(); }
  // The view of an area's child; null for any other window and for a child being destroyed
  // (the area still reports it while its base destructor runs).
  static PageView* viewOf(QMdiSubWindow* child);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  std::unique_ptr<PageView> view_;
};

class EditorFrame final : public QMainWindow, private FrameActions {
  Q_OBJECT
public:
  EditorFrame();
  // The children (views and their page windows) first, then the tool box.
  ~EditorFrame() override;

  YUB_IEntry* face() { return &face_; }
  bool command(int id);
  QAction* action(int id) const;

  // A new untitled document (it shows the default page) in a maximised child.
  PageView* newDocument();
  // The page at a system path in a new child, or the child that shows it already. A page
  // that does not exist is said so in a message box, and nothing opens (null).
  PageView* openDocument(const std::string& path);
  // Opens the local files among `urls` (files dropped on the frame); one whose path GBK
  // cannot hold (it would name another file) is refused with a message instead.
  void openDropped(const QList<QUrl>& urls);
  // The document's save: the view's edit (with unsaved design changes) written to `path`,
  // ".sca" added to a name without an extension; on success the document takes the path and
  // title and joins the recent files.
  bool saveDocumentAs(PageView& view, const std::string& path);
  // Asks for a path (askSavePath) and saves the document there; false when cancelled.
  bool saveAsAsked(PageView& view);

  PageView* activeView() const;
  std::vector<PageView*> views() const;
  QMdiArea* mdiArea() const { return mdi_; }
  ToolBox& toolBox() { return *toolBox_; }
  bool toolBoxShown() const { return toolBoxShown_; }
  QString statusText() const;
  std::vector<std::string> recentFiles() const;

  // The view's unsaved changes, when it has any: Save (true when the save wrote), Discard
  // (true) or Cancel (false), asked with the program's question box.
  bool mayDropChanges(PageView& view);

  // Asked for a page to open and for a Save As path; the file dialogs by default.
  std::function<std::optional<std::string>()> askOpenPath;
  std::function<std::optional<std::string>(const std::string& current)> askSavePath;

protected:
  // Leaving asks about every page with unsaved changes; Cancel keeps the program open.
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void setCurTool(const std::string& gbkName) override;
  void setStatusbarText(const std::string& gbkText) override;

  QAction* makeAction(int id, const QString& label, const QList<QKeySequence>& keys = {},
                      bool enabled = true);
  void buildActions();
  void buildMenus();
  void buildToolBar();
  void buildStatusBar();
  PageView* addView(std::shared_ptr<PageDocument> document);
  void closeDocument(const std::shared_ptr<PageDocument>& document);
  void rememberRecent(const std::string& path);
  void forgetRecent(const std::string& path);
  void storeRecent(const std::vector<std::string>& files);
  void updateRecentMenu();
  void updateFrame();
  void updateTitles(const std::shared_ptr<PageDocument>& document);
  void showAbout();
  void arrangeIcons();

  FrameFace face_;
  QMdiArea* mdi_;
  QToolBar* toolBar_ = nullptr;
  QLabel* statusPane_ = nullptr;
  QDockWidget* toolDock_ = nullptr;
  std::unique_ptr<ToolBox> toolBox_;
  bool toolBoxShown_ = true;
  std::map<int, QAction*> actions_;
  std::vector<QAction*> recentActions_;
  std::vector<QMenu*> menus128_, menus129_;
  int untitled_ = 0;
  QIcon documentIcon_;  // every document window's
};

}  // namespace pageeditor
