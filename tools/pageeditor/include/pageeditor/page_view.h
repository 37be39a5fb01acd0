// The view of one page: a tab bar at the bottom (control 101: "设计", "源码", "预览") over
// three panes of which the selected one shows: the design window (a SCADA window in design
// mode, control 103), the source edit (control 102) and the preview window (control 100). The
// view loads all three from the page file and saves either the source text or the design
// window's design section spliced into the file. Messages go through the window layer's
// message boxes (so through the chooser seam in tests). GUI thread only.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <set>
#include <string>

#include "gui/gbk_input.h"
#include "gui/window.h"
#include "objmodel/abi.h"
#include "objmodel/value.h"
#include "pageeditor/save_plan.h"
#include "pageeditor/design_save.h"
#include "pageeditor/design_text.h"
#include "pageeditor/page_document.h"
#include "pageeditor/page_file.h"
#include "pageeditor/section_splice.h"

class QObject;
class QScrollArea;
class QTabBar;
class QWidget;

namespace gui {
class CodedText;
class TextFeed;
}

namespace pageeditor {

enum ViewCommand : int {
  kCmdRefresh = 32771,
  kCmdSave = 57603,
  kCmdSaveVisualDesign = 32773,
  kCmdCopyBrick = 32775,
};

class PageView final : private gui::WindowEvents {
public:
  enum Tab { kDesignTab = 0, kSourceTab = 1, kPreviewTab = 2 };
  static constexpr int kTabsId = 101, kPreviewId = 100, kEditId = 102, kDesignId = 103;
  static constexpr int kTabBarHeight = 30;

  // Makes the preview and then the design window object ("SCADA::newScadaObj"; none without
  // the SCADA module, and every call on them is then skipped) and puts the design window in
  // design mode. `mainFace` (the frame's `$$main`, may be null) must outlive the view.
  PageView(std::shared_ptr<PageDocument> document, YUB_IEntry* mainFace);
  // "Runtime::decReferCountTo0" for the preview, then the design window; then the widgets.
  ~PageView();
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  // The view's window (a top-level widget until its owner takes it in).
  QWidget* widget() const;
  int32_t handle() const { return window_.handle(); }

  // Once, when the view first shows: the tab bar, the three panes, tab 0, the page loaded.
  void initialUpdate();

  // The view's commands (refresh, save, save visual design, copy brick); false for others.
  bool command(int id);

  // Loads both windows (`$$main` to the design window only) and the edit from the page file.
  void loadPage();
  // Save by the selected tab; true when the file was written.
  bool saveByTab();
  // The design window's page form of the section into the file after a ".bak" copy; the
  // windows stay as they are, the source tab takes the design (an edited source keeps its
  // own unsaved text). True when written.
  bool saveVisualDesign();
  // The edit's text to `path` (whatever the tab), with unsaved design changes spliced in as a
  // save would write them; on success both windows and the edit are reloaded from it. The
  // document's new path is its owner's business.
  bool saveAs(const std::string& path);
  // "setCurTool"(name) to the design window.
  void setCurTool(const std::string& name);

  // Unsaved changes: a design edit (a brick placed, moved, resized, deleted, copied or given
  // other properties) since the design window last loaded or saved, or source text other
  // than the one last loaded or saved.
  bool modified() const { return designChanged_ || sourceChanged_; }
  // Told whenever modified() may have changed (the owner shows the mark).
  std::function<void()> onModifiedChanged;
  // Saves the changes: the source when only the source changed, or when both did and the
  // source tab shows; else the design (the template form for a template). True when written.
  bool saveChanges();
  // The page has no file of its own yet (an untitled page shows the shared default page, which
  // no save writes): its saves go through Save As.
  bool needsName() const;

  void showTab(int tab);
  int currentTab() const;

  std::string pagePath() const { return document_->pagePath(); }
  const std::shared_ptr<PageDocument>& document() const { return document_; }
  QTabBar* tabs() const { return tabs_; }
  QPlainTextEdit* edit() const { return edit_; }
  // The page's source text, each line whole: the edit's, or while a file's text still goes
  // into the edit (or its loading was stopped with Esc, the edit read-only), that text.
  QString sourceText() const;
  // True while a text still goes into the source edit.
  bool sourceLoading() const;
  YUB_X& previewWindow() { return preview_; }
  YUB_X& designWindow() { return design_; }

private:
  void onSize(int width, int height) override;
  void layout();
  // The page window taken into a scroll area of the view (once), and sized to its page.
  QScrollArea* holdInScrollArea(YUB_X& window, QScrollArea* area);
  // `onlyGrow`: from the window's present size (an edit), else from the view's (a layout).
  void fitPage(YUB_X& window, QScrollArea* area, bool onlyGrow);
  void loadWindows(const std::string& path);
  // The design window from the page file at `path` (whose text is `text`, null when it could
  // not be read).
  void loadDesign(const std::string& path, const std::string* text);
  // Puts the bricks the page's own script deleted as the page loaded (its design section
  // holds them, the design window does not show them) back into the design a save writes:
  // the design section is loaded alone, without the rest of the page's script, to write
  // them as the design window would.
  void keepBricksTheLoadDeleted(const std::string& path, const std::string& text);
  void loadSource(const std::string& path);
  // The edit shows `text` (lines ended by '\n'), put in bit by bit while the editor answers.
  void showSource(const QString& text);
  // Leaving a tab: the design's unsaved edits are written into the edit's text, the edit's
  // into the design window (loaded from it). False, said in a message, when they cannot be.
  bool leaveTab(int tab);
  bool carryDesignIntoSource();
  bool carrySourceIntoDesign();
  // The view's state as a save plans from it (save_plan.h).
  SaveState saveState(SaveState::Kind kind) const;
  // The one save: does what `plan` says before it, writes the text it says to `path` (after
  // a backup when it says so), then afterSave. False, said, when nothing was written.
  bool save(const SavePlan& plan, const std::string& path);
  // The text a design write puts at `path`: the design spliced into the edit's text or the
  // file's (there over the section an edited source gave the design window), in the form
  // `plan` says, once it loads back to the bricks shown. False, said, when nothing may be
  // written (the default page, a design that lost the file's bricks).
  bool pageTextWithDesign(const SavePlan& plan, const std::string& path, std::string& text);
  // The after-save step, as `plan` says: the edit counted as loaded; the windows loaded
  // again, or else the design `written` counted as loaded; the edit loaded again. An edit
  // that holds the very bytes written (`text`) counts as loaded whatever the plan: its changes
  // are saved.
  void afterSave(const SavePlan& plan, const std::string& path, const std::string& written,
                 const std::string& text);
  // Whether the edit's text, as the file's bytes, is `bytes` (said nowhere when it cannot be).
  bool editHolds(const std::string& bytes) const;
  // The file's bytes shown in the edit, converted as they go in.
  void showSourceBytes(std::string bytes);
  // The text of the bytes being fed, whole (made once, when first asked for).
  QString fedText() const;
  // The feed's end: the loaded text and the design's, when they are the fed text, become it.
  void sourceFedIn(bool whole);
  // The texts the flags stand for, made before another text goes into the edit.
  void settleFedTexts();
  QString loadedText() const { return loadedIsFed_ ? fedText() : sourceLoadedText_; }
  QString inDesignText() const { return inDesignIsFed_ ? fedText() : sourceInDesign_; }
  // sourceInDesign_ becomes the source text.
  void keepSourceInDesign();
  // True when the edit cannot hold the file's bytes (sourceAltered_, or while the bytes still
  // go in, what their whole text says).
  bool altered() const;
  // The page text with the design a save writes, by the save rule (design_save.h): `text`
  // itself when the design is unchanged, else the author's section with the user's changes,
  // else (asked) the whole section; checked by loading it back. None, said, when nothing may
  // be written.
  std::optional<std::string> designedPageText(PageFile file, const std::string& text,
                                              const std::string& path, bool templateForm);
  // Whether `text` loads back (in a scratch window) to the design `expected` (the template
  // form when `templateForm`); when not and `tell`, a box says why.
  bool loadsBack(const std::string& text, const std::string& path, const std::string& pageCode,
                 const std::string& expected, bool templateForm, bool tell);
  // A brick the last click of a brick tool made without a size gets the tool's usual size.
  void sizeClickedBrick();
  // The box naming the bricks whose type the system does not know (they show as plain
  // bricks); not again for the same bricks (a save's reload).
  void tellUnknownTypes();
  // The edit's text as the file's bytes (GBK, the file's line ends); false, said in a message,
  // when those bytes would not hold what the edit shows.
  bool sourceBytes(std::string& text);
  // Every write of the view: never the default page; the page's own file only when it still
  // holds what the view read or wrote last, or is gone (else the user is asked whether to
  // overwrite it); failures said.
  bool writeFile(const std::string& path, const std::string& text);
  // What the view last read from or wrote to its page file.
  void rememberDisk(PageFile file, const std::string& text);
  void message(const char* gbkText) const;
  // The engine's report on the page's script from the design window's last load, in a box.
  void tellCompileReport() const;
  // Design input: the code before it, compared with the code once the input has been handled
  // (timers may change live values between inputs; those are no edit of the user's).
  void beforeDesignInput(bool press = false);
  void afterDesignInput(bool release = false);
  // Around a resize of the design window (`done` false before, true after it).
  void designRelaid(bool done);
  void setDesignChanged(bool changed);
  void sourceEdited();
  void designLoaded();
  void sourceLoaded();

  std::shared_ptr<PageDocument> document_;
  YUB_IEntry* mainFace_;
  gui::Window window_;
  // In the order the view has always held them.
  QTabBar* tabs_ = nullptr;
  YUB_X preview_;
  gui::GbkPlainTextEdit* edit_ = nullptr;
  YUB_X design_;
  QScrollArea* previewArea_ = nullptr;  // holds the preview window
  QScrollArea* designArea_ = nullptr;   // holds the design window
  // The design window's last load came up without the bricks the file's section lists
  // (no SCADA or data-store module, a read failure): a design save would wipe them.
  bool designLostBricks_ = false;
  // What the script engine reported while the design window last loaded (a page script that
  // does not compile: the error, where, the text there), a line each; empty when nothing.
  std::string compileReport_;
  // The file's bytes did not come back unchanged from the edit: a source save would alter
  // bytes the user never touched.
  bool sourceAltered_ = false;
  bool crlf_ = true;  // the line ends the edit's text is written back with
  // Unsaved changes.
  bool designChanged_ = false;
  bool sourceChanged_ = false;
  // The design as loaded and the user's edits to it: what a design save writes.
  DesignSave save_;
  std::string codeBeforePress_;   // the design code before the present press
  // The bricks whose type the system does not know, found at the last load.
  std::vector<UnknownType> unknownTypes_;
  std::string unknownTold_;  // the bricks the box named last
  // The user stopped the page's script as it last loaded: the save's check of the same page
  // stops it without asking again.
  bool loadStopped_ = false;
  // The page file as the view last read or wrote it.
  PageFile diskFile_ = PageFile::missing;
  std::string diskText_;
  // The lines the user agreed to lose in the save under way: a save that puts the design
  // into two texts (the file's, then the edit's) asks about the same lines once.
  std::set<DesignKey> lossAgreed_;
  QString sourceLoadedText_;      // the edit's text as last loaded or saved
  QString sourceInDesign_;        // the edit's text the design window shows
  std::unique_ptr<gui::TextFeed> sourceFeed_;  // a text on its way into the edit
  // Until all of that text is in the edit (also after Esc stopped it), it is the source text:
  // the file's bytes, converted by the feed part by part, and their whole text only when
  // asked for (fedText). Meanwhile the loaded text and the one in the design window may be
  // that text (the flags), so that a load converts nothing whole before it shows.
  bool sourceFedPending_ = false;
  std::string sourceFedBytes_;
  mutable std::optional<QString> sourceFedText_;
  mutable std::optional<bool> sourceFedAltered_;  // sourceAltered_ for them, when asked
  gui::CodedText* sourceCoded_ = nullptr;         // the feed's source of them
  bool loadedIsFed_ = false;
  bool inDesignIsFed_ = false;
  int shownTab_ = kDesignTab;
  QObject* designWatch_ = nullptr;  // the event filter on the design window
};

}  // namespace pageeditor
