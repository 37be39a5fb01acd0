// The SCADA page over its page window object.
#include "browser/pages/scada_page.h"

#include <QWidget>

#include "gui/qt_window.h"
#include "gui/lock_retry.h"
#include "gui/window.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "browser/pages/page_window.h"
#include "browser/pages/command_value.h"
#include "browser/pages/page_site.h"
#include "platform/debug.h"
#include "platform/file_probe.h"
#include "platform/ospath.h"
#include "platform/script_lock.h"
#include "platform/gbk.h"
#include "browser/base/text_match.h"

namespace browser {
namespace {

// Page windows start this far below the top of the view and are fitted from here.
constexpr int kFittedTop = 50;
// "SCADA://" is skipped whole: the path follows the two slashes.
constexpr std::size_t kSchemeAndSlashes = 8;

// 页面脚本有错误：: the reason given for a page script that does not compile.
constexpr char kScriptErrorText[] =
    "\xd2\xb3\xc3\xe6\xbd\xc5\xb1\xbe\xd3\xd0\xb4\xed\xce\xf3\xa3\xba";

// The compiler's report in the debug output of a load: its message and the source where it
// stopped ("ERROR: …" then "ERROR Context: …"); empty when the load reported none.
std::string compileErrorIn(const std::string& output) {
  static constexpr char kError[] = "ERROR: ", kContext[] = "ERROR Context: ";
  const std::size_t error = output.find(kError);
  if (error == std::string::npos) return {};
  const std::size_t from = error + sizeof kError - 1;
  const std::size_t context = output.find(kContext, from);
  std::string message = output.substr(from, context == std::string::npos ? std::string::npos
                                                                        : context - from);
  // Each message is held as a line (its line end is not part of what is shown).
  const auto unended = [](std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  };
  message = unended(std::move(message));
  if (context != std::string::npos) {
    std::string near = output.substr(context + sizeof kContext - 1);
    if (const std::size_t next = near.find(kError); next != std::string::npos) near.resize(next);
    message += "\n" + unended(std::move(near));
  }
  return message;
}

// True when the page's root `$$I` holds nothing: its script built no page.
bool builtNothing(const YUB_X& window) {
  YUB_X name("$$I"), root;
  if (Wrapper_YUB_IContainer(window).get(&name, &root) != 1 || !root.deref()->isObject())
    return true;
  return Wrapper_YUB_IContainer(root).getSize() <= 0;
}

}  // namespace

CyubPage_SCADA::CyubPage_SCADA() { objmodel::sendRuntime("SCADA::newScadaObj", &window_); }

CyubPage_SCADA::~CyubPage_SCADA() {
  destroyWnd();
  // The window object's count, and the objects its end lets go, are shared with the workers
  // of other pages: they go under the script lock, later if a worker keeps it now.
  gui::releaseUnderLock(window_);
}

int32_t CyubPage_SCADA::windowHandle() const {
  return Wrapper_YUB_IScadaWnd(window_).getWndHandle();
}

bool CyubPage_SCADA::createWnd(int32_t parentWindow) {
  if (windowHandle() != 0) return true;
  parent_ = parentWindow;
  const int id = firstFreePageCtrlId(kFirstLocalPageCtrlId);
  Wrapper_YUB_IScadaWnd(window_).createWnd(parentWindow, id);
  gui::Window(windowHandle()).show(true);
  return true;
}

bool CyubPage_SCADA::openCmd(YUB_X& command) {
  CommandParts parts;
  if (!readCommand(command, parts)) return false;
  note_ = parts.note;
  if (!startsWithNoCase(parts.cmd, "SCADA:")) return false;
  command_ = parts.cmd;
  loadFile(commandTail(parts.cmd, kSchemeAndSlashes));
  return true;
}

bool CyubPage_SCADA::isWindow(YUB_IEntry* object) {
  YUB_IEntry* window = window_.getObject();
  if (object == nullptr || window == nullptr) return false;
  if (object == window) return true;
  YUB_X name("$$scadaWnd"), face;
  return objmodel::sendCall(window, "get", &face, {&name}) == 1 && face.deref() != nullptr &&
         face.deref()->isObject() && face.deref()->getObject() == object;
}

bool CyubPage_SCADA::ownsCtrlId(int id) {
  const int32_t handle = windowHandle();
  return handle != 0 && gui::Window(handle).id() == id;
}

void CyubPage_SCADA::destroyWnd() {
  failure_.clear();
  gui::Window window(windowHandle());
  if (window.alive()) window.destroy();
  note_.clear();
}

void CyubPage_SCADA::show(bool visible) {
  pagewindow::show(windowHandle(), visible);
  failure_.show(visible);
}

void CyubPage_SCADA::resize() {
  pagewindow::fit(windowHandle(), parent_, kFittedTop);
  failure_.fit(kFittedTop);
}

bool CyubPage_SCADA::getTitle(std::string& out) {
  out = filePath_.empty() ? note_ : filePath_;
  return true;
}

ShownTitle CyubPage_SCADA::shownTitle() const {
  if (filePath_.empty()) return {{}, note_, false};
  return {{}, platform::shownPath(filePath_), true};
}

bool CyubPage_SCADA::getUrl(std::string& out) {
  out = command_;
  return true;
}

std::string scadaAddressOf(const std::string& path) {
  return "SCADA://" + platform::gbk::withSlashes(path);
}

bool CyubPage_SCADA::openPath(const std::string& path) {
  command_ = scadaAddressOf(path);
  note_ = path;
  loadFile(path);
  return true;
}

void CyubPage_SCADA::loadFile(const std::optional<std::string>& path) {
  if (path) filePath_ = *path;
  YUB_X context;
  objmodel::sendUtil_assureObject(&context);
  if (PageSite* site = pageSite(); site != nullptr && site->frameFace() != nullptr) {
    YUB_X name("$$main"), face(site->frameFace());
    Wrapper_YUB_IContainer(context).set(&name, &face);
  }
  failure_.clear();
  std::string output;
  bool loaded = false;
  // The page window looks at the page file once, first thing in the named call; the look is
  // taken from there, so the reason shown is what the load found and the disk is not asked
  // again.
  platform::FileProbeCapture look;
  {
    // What the load writes to the debug output is held back and written after it, whole,
    // so that a compiler report can be read from it; each message stays a line.
    platform::DebugCapture capture(platform::DebugCapture::kLines, platform::DebugCapture::kCountsGoOn);
    loaded = Wrapper_YUB_IScadaWnd(window_).loadScadaFile(filePath_.c_str(), &context);
    output = capture.text();
  }
  if (!output.empty()) platform::debugOutputAsCounted(output);  // counted as it was written
  // A page that built nothing may be a page that could not be loaded; a refused load (a
  // page file past the budget of a page text) leaves the page before it in the window, which
  // the note then covers. The page is read under the script lock; while another page's
  // worker keeps it the load was kept for later (nothing is built yet) and is not judged.
  const auto builtNone = [&] {
    platform::ScriptLock::HoldWithin judging(gui::kRetryPatience);
    return judging.held() && builtNothing(window_);
  };
  if (window_.isObject() && (!loaded || builtNone())) {
    std::string reason = look.probe() ? fileReasonText(*look.probe()) : std::string();
    if (reason.empty()) {
      const std::string error = compileErrorIn(output);
      if (!error.empty()) reason = kScriptErrorText + error;
    }
    if (!reason.empty()) {
      QWidget* window = gui::qtWidget(windowHandle());
      failure_.set(parent_, platform::shownPath(filePath_), reason,
                   window != nullptr ? &window->font() : nullptr);
    }
  }
  resize();
  failure_.show(gui::Window(windowHandle()).isVisible());
}

}  // namespace browser
