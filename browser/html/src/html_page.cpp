// The HTML page on its two engines.
#include "browser/html/html_page.h"

#include <QWidget>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "gui/cursor.h"
#include "gui/lock_retry.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "browser/html/html_pages.h"
#include "browser/html/ldl_page.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"
#include "browser/pages/command_value.h"
#include "browser/pages/page_site.h"
#include "browser/pages/page_window.h"
#include "platform/gbk.h"
#include "platform/ospath.h"
#include "browser/base/text_match.h"

namespace browser {
namespace {

// Page windows are made this far below the top of the view and fitted from here.
constexpr int kCreatedTop = 60;
constexpr int kFittedTop = 50;

// What a form's data is sent with; the cache is neither read nor written for it.
const std::vector<gui::WebHeader> kFormHeaders = {
    {"Content-Type", "application/x-www-form-urlencoded"}, {"Cache-Control", "no-cache"}};

// The parent's client area from `top` pixels down.
gui::WindowRect pageRect(int32_t parent, int top) {
  const std::optional<gui::WindowRect> client = gui::Window(parent).clientRect();
  if (!client) return {};
  return {client->x, client->y + top, client->width,
          client->height > top ? client->height - top : 0};
}

// Shows the wait cursor for the life of the guard.
struct WaitCursor {
  WaitCursor() { gui::showWaitCursor(true); }
  ~WaitCursor() { gui::showWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

Wrapper_YUB_ICefWnd cef(const YUB_X& window) { return Wrapper_YUB_ICefWnd(window); }

// 网页视图无法创建：: the heading of the reason a web page shows nothing.
constexpr char kNoWebViewText[] =
    "\xcd\xf8\xd2\xb3\xca\xd3\xcd\xbc\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8\xa3\xba";
// LDL 页面的名字无效：只能是用户 ldl 文件夹里的脚本名。 (an "ldl:" command refused)
constexpr char kLdlRefusedText[] =
    "LDL \xD2\xB3\xC3\xE6\xB5\xC4\xC3\xFB\xD7\xD6\xCE\xDE\xD0\xA7\xA3\xBA\xD6\xBB\xC4\xDC"
    "\xCA\xC7\xD3\xC3\xBB\xA7 ldl \xCE\xC4\xBC\xFE\xBC\xD0\xC0\xEF\xB5\xC4\xBD\xC5\xB1\xBE"
    "\xC3\xFB\xA1\xA3";
// 以 root 身份运行时，网页引擎需要关闭它的沙箱：请设置环境变量
// QTWEBENGINE_DISABLE_SANDBOX=1（./yub run 会自动设置）。
constexpr char kRootSandboxText[] =
    "\xd2\xd4 root \xc9\xed\xb7\xdd\xd4\xcb\xd0\xd0\xca\xb1\xa3\xac\xcd\xf8\xd2\xb3"
    "\xd2\xfd\xc7\xe6\xd0\xe8\xd2\xaa\xb9\xd8\xb1\xd5\xcb\xfc\xb5\xc4\xc9\xb3\xcf\xe4"
    "\xa3\xba\xc7\xeb\xc9\xe8\xd6\xc3\xbb\xb7\xbe\xb3\xb1\xe4\xc1\xbf "
    "QTWEBENGINE_DISABLE_SANDBOX=1\xa3\xa8./yub run \xbb\xe1\xd7\xd4\xb6\xaf\xc9\xe8\xd6"
    "\xc3\xa3\xa9\xa1\xa3";
// 网页引擎无法启动。
constexpr char kNoEngineText[] =
    "\xcd\xf8\xd2\xb3\xd2\xfd\xc7\xe6\xce\xde\xb7\xa8\xc6\xf4\xb6\xaf\xa1\xa3";

}  // namespace

std::string webAddressOf(const std::string& address) {
  if (!startsWithNoCase(address, "file:")) return address;
  std::size_t start = 5;
  while (start < address.size() && (address[start] == '/' || address[start] == '\\')) ++start;
  const std::string path = address.substr(start);
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (!drive) return address;
  const std::optional<std::string> os = platform::osPathFor(path);
  if (!os) return address;
  return "file://" + gui::gbkText(QString::fromUtf8(os->c_str()));
}

std::string CyubPage_HTML::webViewUnavailableReason() {
  if (::geteuid() != 0) return {};
  const char* off = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
  if (off != nullptr && *off != '\0' && std::strcmp(off, "0") != 0) return {};
  const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (flags != nullptr && std::strstr(flags, "--no-sandbox") != nullptr) return {};
  return kRootSandboxText;
}

CyubPage_HTML::CyubPage_HTML(int engine) : engine_(engine) {}

CyubPage_HTML::~CyubPage_HTML() {
  gui::cancelRetries(this);  // an LDL page still waiting for the script lock is not wanted
  view_.reset();
  window_.clear();
}

std::string CyubPage_HTML::startDocumentUrl() {
  std::string folder, root;
  objmodel::getExeFolder(folder);
  if (!objmodel::getParentFolder(root, folder.c_str())) root.clear();
  // A drive ("Z:") stands for the root of the file system here.
  if (root.size() >= 2 && root[1] == ':') root.erase(0, 2);
  root = platform::gbk::withSlashes(root);
  return "file://" + root + "/wwwroot/yubBrowserData/index.html";
}

// ---- windows --------------------------------------------------------------------------------

int CyubPage_HTML::ctrlId() const { return view_ ? view_->window().id() : 0; }

int32_t CyubPage_HTML::embeddedWindow() const { return cef(window_).getWndHandle(); }

void CyubPage_HTML::makeWebView(int id, gui::WindowRect rect) {
  failure_.clear();
  view_ = gui::createWebView(parent_, id, gui::win::WS_CHILD, this);
  if (!view_) {
    std::string reason = webViewUnavailableReason();
    if (reason.empty()) reason = kNoEngineText;
    QWidget* parent = gui::qtWidget(parent_);
    failure_.set(parent_, std::string(), kNoWebViewText + reason,
                 parent != nullptr ? &parent->font() : nullptr);
    failure_.fit(kFittedTop);
    failure_.show(true);
    return;
  }
  view_->move(rect);
  view_->show(true);
  view_->setSilent(true);
}

void CyubPage_HTML::makeEmbedded(int id, gui::WindowRect rect) {
  objmodel::sendRuntime("CEF::newCefWnd", &window_);
  const Wrapper_YUB_ICefWnd window = cef(window_);
  window.createWnd(parent_, id, rect.x, rect.y, rect.width, rect.height);
  PageSite* site = pageSite();
  window.setYubHandler(site != nullptr ? site->frameFace() : nullptr);
  if (gui::Window handle(window.getWndHandle()); handle.alive()) handle.show(true);
}

bool CyubPage_HTML::createWnd(int32_t parentWindow) {
  if (engine_ != 0 && engine_ != 1) return false;
  parent_ = parentWindow;
  const gui::WindowRect rect = pageRect(parentWindow, kCreatedTop);
  const int id = firstFreePageCtrlId(kFirstCtrlId);
  if (engine_ == 0) makeWebView(id, rect);
  else makeEmbedded(id, rect);
  return true;
}

bool CyubPage_HTML::ownsCtrlId(int id) {
  return engine_ == 0 && view_ != nullptr && view_->window().id() == id;
}

void CyubPage_HTML::destroyWnd() {
  failure_.clear();
  view_.reset();
  window_.clear();
  note_.clear();
}

void CyubPage_HTML::show(bool visible) {
  if (engine_ == 0) {
    if (!view_) {
      failure_.show(visible);
      return;
    }
    const int32_t handle = view_->handle();
    const HtmlPageSettings& settings = htmlPageSettings();
    if (!settings.htmlSwitchMode || settings.htmlSwitchMode() == 0) {
      pagewindow::show(handle, visible);
    } else {
      gui::Window window(handle);
      window.show(visible);
      if (visible) {
        window.setFocus();
        window.activate();
        resize();
      } else {
        window.move({0, 0, 0, 0});
        window.update();
      }
    }
    failure_.show(visible);  // over the view, which was just raised
    return;
  }
  const int32_t handle = embeddedWindow();
  if (!gui::Window(handle).alive()) return;
  pagewindow::show(handle, visible);
  gui::Window(handle).update();
}

void CyubPage_HTML::resize() {
  if (engine_ == 0) {
    failure_.fit(kFittedTop);
    if (view_) pagewindow::fit(view_->handle(), parent_, kFittedTop);
  } else {
    pagewindow::fit(embeddedWindow(), parent_, kFittedTop);
  }
}

bool CyubPage_HTML::activate(bool on) {
  if (engine_ != 1 || !on) return true;
  cef(window_).redrawWnd();
  const int32_t handle = embeddedWindow();
  pagewindow::show(handle, true);
  gui::Window(handle).update();
  return true;
}

// ---- navigation -----------------------------------------------------------------------------

void CyubPage_HTML::goBack() {
  if (engine_ == 0) {
    forgetRefusal();
    if (view_) view_->back();
  } else {
    cef(window_).goBack();
  }
}

void CyubPage_HTML::goForward() {
  if (engine_ == 0) {
    forgetRefusal();
    if (view_) view_->forward();
  } else {
    cef(window_).goForward();
  }
}

void CyubPage_HTML::refresh() {
  if (engine_ == 0) {
    forgetRefusal();
    if (view_) view_->reload();
  } else {
    cef(window_).refresh();
  }
}

void CyubPage_HTML::navigate(const std::string& address, const std::string& formData) {
  if (engine_ != 0) {
    embeddedAddress_ = address;
    cef(window_).navigate(address, formData);
    return;
  }
  ldlCommand_.clear();
  if (!view_) {
    if (failure_.shown()) {
      lastAddress_ = address;  // the note names the address the page could not show
      QWidget* parent = gui::qtWidget(parent_);
      const std::string reason = failure_.text().substr(failure_.text().rfind('\n') + 1);
      failure_.set(parent_, address, reason, parent != nullptr ? &parent->font() : nullptr);
      failure_.fit(kFittedTop);
      failure_.show(true);
    }
    return;
  }
  forgetRefusal();
  lastAddress_ = address;
  view_->setSilent(true);
  WaitCursor wait;
  const std::string target = webAddressOf(address);
  if (!formData.empty()) view_->navigatePost(target, formData, kFormHeaders);
  else view_->navigate(target);
}

bool CyubPage_HTML::openCmd(YUB_X& command) {
  CommandParts parts;
  if (!readCommand(command, parts)) return false;
  note_ = parts.note;
  if (startsWithNoCase(parts.cmd, "http:") || startsWithNoCase(parts.cmd, "file:") ||
      startsWithNoCase(parts.cmd, "https:")) {
    gui::cancelRetries(this);  // an LDL page still waiting for the lock: this one is later
    navigate(parts.cmd, parts.post);
    return true;
  }
  if (!startsWithNoCase(parts.cmd, "ldl:")) return false;
  // The page's script runs under the script lock: at once when it comes within a short try,
  // else once it frees (another page's worker may keep it for long).
  gui::runUnderLock(this, [this, cmd = parts.cmd] { openLdl(cmd); });
  return true;
}

void CyubPage_HTML::openLdl(const std::string& cmd) {
  if (engine_ == 0) {
    ensureDocument();
    resetDocument();
  }
  const HtmlPageSettings& settings = htmlPageSettings();
  std::string html;
  const bool built =
      html::openLdlPage(cmd, settings.userName ? settings.userName() : std::string(), html);
  if (engine_ == 0) writeHtml(html);
  ldlCommand_ = cmd;
  forgetRefusal();
  if (!built && view_) {
    // A refused name builds no page: the place says so instead of staying blank.
    QWidget* parent = gui::qtWidget(parent_);
    failure_.set(parent_, cmd, kLdlRefusedText, parent != nullptr ? &parent->font() : nullptr);
    failure_.fit(kFittedTop);
    failure_.show(gui::Window(view_->handle()).isVisible());
  }
}

void CyubPage_HTML::forgetRefusal() {
  // With a web view the note only ever tells of a refused "ldl:" command.
  if (view_) failure_.clear();
}

void CyubPage_HTML::switchToEmbedded() {
  if (engine_ == 1) return;
  std::string address;
  getUrl(address);
  view_.reset();
  engine_ = 1;
  createWnd(parent_);
  resize();
  navigate(address, "");
}

void CyubPage_HTML::switchToWebBrowser() {
  if (engine_ == 0) return;
  std::string address;
  // Without the embedded-browser module the window knows no address: the page reopens the
  // one it last sent there, rather than an empty one.
  if (!cef(window_).getUrl(address)) address = embeddedAddress_;
  window_.clear();
  engine_ = 0;
  createWnd(parent_);
  resize();
  navigate(address, "");
}

// ---- document -------------------------------------------------------------------------------

bool CyubPage_HTML::writeHtml(const std::string& html) {
  if (engine_ != 0 || !view_ || !view_->hasDocument()) return false;
  lastAddress_.clear();
  return view_->setHtml(html, startDocumentUrl());
}

void CyubPage_HTML::resetDocument() {
  if (engine_ == 0) writeHtml("");
}

void CyubPage_HTML::ensureDocument() {
  if (engine_ == 0 && view_ && !view_->hasDocument()) view_->navigate(startDocumentUrl());
}

// ---- titles and addresses -------------------------------------------------------------------

bool CyubPage_HTML::getTitle(std::string& out) {
  if (engine_ != 0) return cef(window_).getTitle(out);
  if (view_ && view_->hasDocument()) {
    out = view_->title();
    if (out.empty()) out = note_;
    if (!out.empty()) return true;
  }
  return getUrl(out);
}

bool CyubPage_HTML::getTabTitle(std::string& out) {
  if (engine_ != 0) return cef(window_).getTitle(out);
  out.clear();
  if (!view_ && failure_.shown()) {  // the tab names what could not be shown
    out = note_.empty() ? lastAddress_ : note_;
    return !out.empty();
  }
  if (!view_ || !view_->hasDocument()) return false;
  out = view_->title();
  if (out.empty()) out = note_;
  if (out.empty()) out = ldlCommand_;
  return true;
}

bool CyubPage_HTML::getUrl(std::string& out) {
  if (engine_ != 0) return cef(window_).getUrl(out);
  out = view_ ? view_->url() : lastAddress_;
  return true;
}

bool CyubPage_HTML::isLocalServerPage() const {
  constexpr std::size_t kExtension = sizeof kLocalPageExtension - 1;
  return startsWithNoCase(lastAddress_, kLocalServerPrefix) &&
         lastAddress_.size() >= kExtension &&
         equalsNoCase(std::string_view(lastAddress_).substr(lastAddress_.size() - kExtension),
                      kLocalPageExtension);
}

bool CyubPage_HTML::localServerPath(std::string& out) const {
  out.clear();
  if (!isLocalServerPage()) return false;
  out = lastAddress_.substr(sizeof kLocalServerPrefix - 1);
  return true;
}

// ---- events of the web view -----------------------------------------------------------------

void CyubPage_HTML::onLoadStarted(std::string_view) {
  if (PageSite* site = pageSite(); site != nullptr && view_) site->webBeforeNavigate(ctrlId());
}

void CyubPage_HTML::onLoadFinished(bool) {
  if (PageSite* site = pageSite(); site != nullptr && view_) site->webNavigateComplete(ctrlId());
}

void CyubPage_HTML::onUrlChanged(std::string_view) {
  if (PageSite* site = pageSite(); site != nullptr && view_) site->webNavigateComplete(ctrlId());
}

// The engine has no flags for the request: it takes the branch that opens the address as a
// page. The view never opens a window of its own, whatever the answer.
void CyubPage_HTML::onNewWindowRequested(std::string_view url, bool) {
  if (PageSite* site = pageSite(); site != nullptr && view_)
    site->webNewWindow(ctrlId(), kNewWindowOther, std::string(url));
}

}  // namespace browser
