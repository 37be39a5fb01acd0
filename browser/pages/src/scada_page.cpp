// The SCADA page over its page window object.
#include "pages/scada_page.h"

#include "gui/window.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "pages/page_window.h"
#include "pages/command_value.h"
#include "pages/page_site.h"
#include "text_match.h"

namespace browser {
namespace {

// Page windows start this far below the top of the view and are fitted from here.
constexpr int kFittedTop = 50;
// "SCADA://" is skipped whole: the path follows the two slashes.
constexpr std::size_t kSchemeAndSlashes = 8;

// "\" separators as "/", double-byte characters kept whole.
std::string withSlashes(const std::string& path) {
  std::string out(path);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if ((static_cast<unsigned char>(out[i]) & 0x80) != 0 && i + 1 < out.size()) ++i;
    else if (out[i] == '\\') out[i] = '/';
  }
  return out;
}

}  // namespace

CyubPage_SCADA::CyubPage_SCADA() { objmodel::sendRuntime("SCADA::newScadaObj", &window_); }

CyubPage_SCADA::~CyubPage_SCADA() {
  destroyWnd();
  window_.clear();
}

int32_t CyubPage_SCADA::windowHandle() const {
  return Wrapper_YUB_IScadaWnd(window_).getWndHandle();
}

bool CyubPage_SCADA::createWnd(int32_t parentWindow) {
  if (windowHandle() != 0) return true;
  parent_ = parentWindow;
  const int id = firstFreePageCtrlId(kFirstCtrlId);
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

bool CyubPage_SCADA::ownsCtrlId(int id) {
  const int32_t handle = windowHandle();
  return handle != 0 && gui::Window(handle).id() == id;
}

void CyubPage_SCADA::destroyWnd() {
  gui::Window window(windowHandle());
  if (window.alive()) window.destroy();
  note_.clear();
}

void CyubPage_SCADA::show(bool visible) { pagewindow::show(windowHandle(), visible); }

void CyubPage_SCADA::resize() { pagewindow::fit(windowHandle(), parent_, kFittedTop); }

bool CyubPage_SCADA::getTitle(std::string& out) {
  out = filePath_.empty() ? note_ : filePath_;
  return true;
}

bool CyubPage_SCADA::getUrl(std::string& out) {
  out = command_;
  return true;
}

bool CyubPage_SCADA::openPath(const std::string& path) {
  command_ = "SCADA://" + withSlashes(path);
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
  Wrapper_YUB_IScadaWnd(window_).loadScadaFile(filePath_.c_str(), &context);
  resize();
}

}  // namespace browser
