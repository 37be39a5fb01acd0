// The page holder: kind, forwarding, history and ids.
#include "browser/pages/page_holder.h"

#include "gui/lock_retry.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "browser/pages/command_value.h"
#include "browser/pages/page_site.h"
#include "browser/pages/scada_page.h"
#include "browser/pages/text_page.h"
#include "browser/base/shown_address.h"
#include "browser/base/text_match.h"

namespace browser {
namespace {

// One counter for the process, touched only on the GUI thread.
int32_t lastId = 0;
// The holder loading now (loadingPageId), GUI thread only.
int32_t loadingId = 0;

// Marks the holder as the one loading for the scope; an opening within it (a page script
// opening another page) takes over and gives it back after.
class Loading {
public:
  explicit Loading(int32_t id) : previous_(loadingId) { loadingId = id; }
  ~Loading() { loadingId = previous_; }
  Loading(const Loading&) = delete;
  Loading& operator=(const Loading&) = delete;

private:
  int32_t previous_;
};

// The command text of a value: its text, or its object's "cmd".
std::string commandTextOf(YUB_X& value) {
  CommandParts parts;
  readCommand(value, parts);
  return parts.cmd;
}

}  // namespace

CyubPage::CyubPage(int kind) {
  objmodel::sendUtil_assureObject(&history_);
  setKind(kind);
  id_ = ++lastId;
}

CyubPage::~CyubPage() {
  scada_.reset();
  html_.reset();
  text_.reset();
  // Under the script lock, as the window above (scada_page.cpp).
  gui::releaseUnderLock(history_);
}

int32_t CyubPage::lastPageId() { return lastId; }
int32_t CyubPage::loadingPageId() { return loadingId; }

void CyubPage::clearStatusText() {
  if (status_.empty()) return;
  status_.clear();
  if (PageSite* site = pageSite()) site->pageStatusChanged();
}

void CyubPage::setKind(int kind) {
  scada_.reset();
  html_.reset();
  text_.reset();
  if (kind == kPageHtml) {
    if (HtmlPageKind* maker = htmlPageKind()) html_ = maker->make();
  } else if (kind == kPageText) {
    text_ = std::make_unique<CyubPage_TXT>();
    // A large file's progress, its end and its stop change what the status bar says.
    text_->setStatusListener([this] { tellEncoding(); });
  } else if (kind == kPageScada) {
    scada_ = std::make_unique<CyubPage_SCADA>();
  }
  adoptWindow();
}

void CyubPage::ensureKind(int kind) {
  if (getType() != kind) setKind(kind);
}

void CyubPage::adoptWindow() {
  YUB_IPage* page = impl();
  if (parent_ == 0 || page == nullptr) return;
  page->createWnd(parent_);
  page->resize();
  page->show(visible_);
}

YUB_IPage* CyubPage::impl() {
  if (scada_) return scada_.get();
  if (html_) return html_.get();
  if (text_) return text_.get();
  return nullptr;
}

// ---- forwarding -----------------------------------------------------------------------------

bool CyubPage::save() { return impl() != nullptr && impl()->save(); }
int CyubPage::getType() { return impl() != nullptr ? impl()->getType() : kPageNone; }

bool CyubPage::createWnd(int32_t parentWindow) {
  parent_ = parentWindow;
  return impl() != nullptr && impl()->createWnd(parentWindow);
}

bool CyubPage::ownsCtrlId(int id) { return impl() != nullptr && impl()->ownsCtrlId(id); }
void CyubPage::destroyWnd() {
  if (impl() != nullptr) impl()->destroyWnd();
}
void CyubPage::show(bool visible) {
  visible_ = visible;
  if (impl() != nullptr) impl()->show(visible);
}
void CyubPage::resize() {
  if (impl() != nullptr) impl()->resize();
}
void CyubPage::refresh() {
  if (impl() == nullptr) return;
  // A text page reads its file again: unsaved edits are asked about first, as closing asks,
  // and a page the user keeps stays as it is, its status too.
  if (!mayClose()) return;
  clearStatusText();
  Loading loading(id_);
  impl()->refresh();
  tellEncoding();
}

bool CyubPage::getTitle(std::string& out) {
  out.clear();
  return impl() != nullptr && impl()->getTitle(out);
}
bool CyubPage::hasUnsavedEdits() const { return text_ != nullptr && text_->modified(); }

bool CyubPage::mayClose() { return !hasUnsavedEdits() || text_->mayClose(); }

bool CyubPage::getTabTitle(std::string& out) {
  out.clear();
  return impl() != nullptr && impl()->getTabTitle(out);
}
bool CyubPage::getUrl(std::string& out) {
  out.clear();
  return impl() != nullptr && impl()->getUrl(out);
}
bool CyubPage::activate(bool on) { return impl() != nullptr && impl()->activate(on); }

ShownTitle CyubPage::shownTitle() {
  if (scada_) return scada_->shownTitle();
  if (text_) return text_->shownTitle();
  ShownTitle title;
  getTitle(title.text);
  return title;
}

std::optional<ShownTitle> CyubPage::shownTabTitle() {
  if (scada_) return scada_->shownTitle();
  if (text_) return text_->shownTabTitle();
  ShownTitle title;
  if (!getTabTitle(title.text)) return std::nullopt;
  return title;
}

std::string CyubPage::shownAddress() {
  std::string url;
  getUrl(url);
  return browser::shownAddress(url);
}

// ---- commands and history -------------------------------------------------------------------

bool CyubPage::openCmd(YUB_X& command) {
  const PageKind kind = kindOfCommand(commandTextOf(command));
  if (kind == kPageNone) return false;
  // Another file, or another kind of page, replaces the text: unsaved edits are asked about
  // first, and a page the user keeps stays as it is.
  if (!mayClose()) return false;
  pushHistory(command);
  index_ = -1;
  ensureKind(kind);
  clearStatusText();
  Loading loading(id_);
  const bool opened = impl() != nullptr && impl()->openCmd(command);
  tellEncoding();
  return opened;
}

void CyubPage::tellEncoding() {
  if (!text_) return;
  status_ = text_->encodingNote();
  if (PageSite* site = pageSite()) site->pageStatusChanged();
}

void CyubPage::pushHistory(YUB_X& value) {
  const std::string text = commandTextOf(value);
  Wrapper_YUB_IContainer history(history_);
  for (int32_t i = history.getSize() - 1; i >= 0; --i) {
    YUB_X index(i), entry;
    if (history.get(&index, &entry) == 1 && equalsNoCase(commandTextOf(entry), text))
      history.erase(&index);
  }
  // The value itself (a reference's target), so an object entry is the caller's object.
  YUB_X entry;
  entry.assign(value.deref());
  history.push(&entry);
}

bool CyubPage::goToHistory(int32_t n) {
  Wrapper_YUB_IContainer history(history_);
  if (n < 0 || n >= history.getSize()) return false;
  YUB_X index(n), entry;
  if (history.get(&index, &entry) != 1) return false;
  const PageKind kind = kindOfCommand(commandTextOf(entry));
  if (kind == kPageNone) return false;
  if (!mayClose()) return false;
  index_ = n;
  ensureKind(kind);
  clearStatusText();
  Loading loading(id_);
  const bool opened = impl() != nullptr && impl()->openCmd(entry);
  tellEncoding();
  return opened;
}

void CyubPage::goBack() {
  if (html_) return html_->goBack();
  const int32_t size = Wrapper_YUB_IContainer(history_).getSize();
  const int32_t i = index_ >= 0 && index_ < size ? index_ : size - 1;
  if (i - 1 >= 0) goToHistory(i - 1);
}

void CyubPage::goForward() {
  if (html_) return html_->goForward();
  const int32_t size = Wrapper_YUB_IContainer(history_).getSize();
  const int32_t i = index_ >= 0 && index_ < size ? index_ : size - 1;
  if (i + 1 < size) goToHistory(i + 1);
}

bool CyubPage::openScadaFile(const std::string& path) {
  if (!mayClose()) return false;
  ensureKind(kPageScada);
  if (!scada_) return false;
  YUB_X command;
  objmodel::sendUtil_assureObject(&command);
  YUB_X name("cmd"), text(scadaAddressOf(path));
  Wrapper_YUB_IContainer(command).set(&name, &text);
  pushHistory(command);
  index_ = -1;
  clearStatusText();
  Loading loading(id_);
  return scada_->openPath(path);
}

}  // namespace browser
