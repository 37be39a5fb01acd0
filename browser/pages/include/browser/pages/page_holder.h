// The page holder behind every tab of a page strip: it presents the page interface, holds
// exactly one implementation (SCADA, HTML or text page), keeps the history of the commands
// opened in it and a process-wide unique id. Going back or forward to a command of another
// kind replaces the implementation. GUI thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "objmodel/value.h"
#include "browser/pages/page.h"

namespace browser {

class CyubPage_SCADA;
class CyubPage_TXT;

class CyubPage final : public YUB_IPage {
public:
  // An empty history container ("Util::assureObject"), index -1, the implementation of the
  // kind, and the next page id (the first page of the process is 1; ids are never reused).
  explicit CyubPage(int kind);
  ~CyubPage() override;
  CyubPage(const CyubPage&) = delete;
  CyubPage& operator=(const CyubPage&) = delete;

  // Replaces every implementation by a new one of the kind (1 HTML, 2 text, 4 SCADA; any
  // other kind leaves none). Once the holder had a window, the new implementation gets its
  // window at once: made, fitted, and shown only while the holder is shown.
  void setKind(int kind);
  // setKind(kind) when getType differs.
  void ensureKind(int kind);

  // Forwarded to the implementation (SCADA, then HTML, then text); without one: false, 0,
  // an empty text, or nothing.
  bool save() override;
  int getType() override;
  bool createWnd(int32_t parentWindow) override;
  bool ownsCtrlId(int id) override;
  void destroyWnd() override;
  void show(bool visible) override;
  void resize() override;
  // The page loaded anew; a text page with unsaved edits asks first (mayClose) and stays as
  // it is when the user keeps them.
  void refresh() override;
  bool getTitle(std::string& out) override;
  bool getTabTitle(std::string& out) override;
  bool getUrl(std::string& out) override;
  bool activate(bool on) override;

  // What a person reads of the page (the window's title, the tab, the address box): a SCADA
  // or text page's file path and address in this host's form (platform::shownPath,
  // shownAddress), where getTitle and getUrl give scripts the system's. Nothing for the tab
  // when getTabTitle has nothing.
  ShownTitle shownTitle();
  std::optional<ShownTitle> shownTabTitle();
  std::string shownAddress();

  // A command without a page scheme is refused (false) and changes nothing. So is every
  // command, history step or file that would replace a text page with unsaved edits the
  // user keeps when asked (mayClose: 是 saves, 否 discards, 取消 keeps the page). Otherwise
  // the value joins the history, the index becomes -1, the kind follows the scheme and the
  // implementation's answer is the result.
  bool openCmd(YUB_X& command) override;
  // An HTML page walks its own browser history; the others re-open the history entry
  // before (after) the index, or before (after) the last entry when the index is -1.
  void goBack() override;
  void goForward() override;

  // Opens a page file as a SCADA page and records "SCADA://" + path in the history.
  // False when the holder cannot be a SCADA page, or keeps its modified text (mayClose).
  bool openScadaFile(const std::string& path);
  // Re-opens history entry n (the history itself unchanged); false when n is outside the
  // history, its command has no page scheme or the user keeps the modified text (mayClose),
  // else the implementation's answer.
  bool goToHistory(int32_t n);

  // True while the holder shows a text page with unsaved edits.
  bool hasUnsavedEdits() const;
  // Before the holder closes: a text page with unsaved edits asks the user
  // (CyubPage_TXT::mayClose). True when the holder may close.
  bool mayClose();

  // The status bar text the page's scripts set ("setStatusbarText"), or a text page's
  // encoding (CyubPage_TXT::encodingNote) once its file is loaded. It belongs to the page:
  // the frame shows it only while the page is current, and a command, history step, file or
  // refresh that loads the holder anew empties it (the page site hears pageStatusChanged).
  const std::string& statusText() const { return status_; }
  void setStatusText(std::string text) { status_ = std::move(text); }
  // Empties the status text; the page site hears of it when there was one.
  void clearStatusText();
  // The id of the holder whose own opening, history step, file or refresh runs now, so that
  // what its scripts ask for (a status text) is the page's; 0 when none does.
  static int32_t loadingPageId();

  int32_t pageId() const { return id_; }
  int32_t historyIndex() const { return index_; }
  // The history: a container of the command values opened, oldest first.
  YUB_X& history() { return history_; }
  CyubPage_SCADA* scadaPage() { return scada_.get(); }
  YUB_IPage* htmlPage() { return html_.get(); }
  CyubPage_TXT* textPage() { return text_.get(); }

  // The id the last holder took (0 before the first): what "getCurPageID" reads.
  static int32_t lastPageId();

private:
  YUB_IPage* impl();
  // Removes every entry whose command text equals the value's without regard to case
  // (last first), then appends the value itself.
  void pushHistory(YUB_X& value);
  // After a kind change: the new implementation gets the holder's window.
  void adoptWindow();
  // A text page's status text: the encoding its file was read in (and is saved in).
  void tellEncoding();

  std::unique_ptr<CyubPage_SCADA> scada_;
  std::unique_ptr<YUB_IPage> html_;
  std::unique_ptr<CyubPage_TXT> text_;
  YUB_X history_;
  int32_t index_ = -1;
  int32_t id_ = 0;
  std::string status_;
  int32_t parent_ = 0;    // the window handle given to createWnd; 0 before
  bool visible_ = false;  // the last show
};

}  // namespace browser
