// The SCADA toolbar bar: its window, its SCADA window and its script face.
#include "host/screen/toolbar_scada.h"

#include <QWidget>
#include <optional>

#include "gui/gui_thread.h"
#include "gui/qt_window.h"
#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"

namespace hostgui {
namespace {

// An argument's int when it is one (references followed).
bool intArg(YUB_CallRecord* r, int index, int32_t& out) {
  YUB_X* value = objmodel::argAt(r, index);
  YUB_IX* held = value != nullptr ? value->deref() : nullptr;
  return held != nullptr && held->isInt() && held->getInt(out) == 1;
}

void putInt(YUB_CallRecord* r, int32_t value) {
  if (r->result != nullptr) r->result->setInt(value);
}

}  // namespace

ToolbarSCADA::ToolbarSCADA(Fill fill) : fill_(fill) {
  objmodel::sendRuntime("SCADA::newScadaObj", &scadaWnd_);
}

gui::WindowRect ToolbarSCADA::dialogBarPageRect(uint32_t style, int width, int height) {
  if (style & 0xAA00) return {0, kDialogBarStrip, width, height - kDialogBarStrip};
  if (style & 0x5500) return {kDialogBarStrip, 0, width - kDialogBarStrip, height};
  return {0, 0, width, height};
}

ToolbarSCADA::~ToolbarSCADA() {
  pageVars_.clear();
  scadaWnd_.clear();
  window_.destroy();
}

uint8_t ToolbarSCADA::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  using Method = uint8_t (ToolbarSCADA::*)(YUB_CallRecord*);
  static constexpr struct {
    const char* name;
    Method method;
  } kMethods[] = {
      {"createWnd", &ToolbarSCADA::methodCreateWnd},
      {"modifyStyle", &ToolbarSCADA::methodModifyStyle},
      {"getWndHandle", &ToolbarSCADA::methodGetWndHandle},
      {"redrawWnd", &ToolbarSCADA::methodRedrawWnd},
      {"loadScadaFile", &ToolbarSCADA::methodLoadScadaFile},
  };
  const std::string_view name(record->name);
  for (const auto& row : kMethods)
    if (name == row.name) {
      // The bar's window lives on the GUI thread: a bar page worker's call is carried there
      // while the worker waits (letting go of its script lock); a stopped worker gets 0.
      uint8_t answer = 0;
      const gui::GuiRun ran =
          gui::runWhereWidgetsLive([&] { answer = (this->*row.method)(record); });
      return ran == gui::GuiRun::Done ? answer : 0;
    }
  return 0;
}

bool ToolbarSCADA::create(int32_t parent, uint32_t style, int32_t id) {
  if (window_.alive()) return true;
  // A handle given by a script is looked up first: only a live window takes a bar.
  if (parent == 0 || !gui::Window(parent).alive()) return false;
  style_ = style | gui::win::WS_CHILD | gui::win::WS_VISIBLE;
  window_ = gui::Window::create(parent, id, gui::WindowRect{}, style_, this);
  if (!window_.alive()) return false;
  // The browser's bar draws nothing of its own and erases nothing: the SCADA window covers
  // it. A dialog bar keeps its erased background round the page.
  QWidget* widget = gui::qtWidget(window_.handle());
  if (widget != nullptr && fill_ == Fill::dialogBar) {
    widget->setAutoFillBackground(true);
  } else if (widget != nullptr) {
    widget->setAutoFillBackground(false);
    widget->setAttribute(Qt::WA_NoSystemBackground);
  }
  window_.show(true);
  Wrapper_YUB_IScadaWnd(scadaWnd_).createWnd(window_.handle(), kScadaWindowId);
  // The bar's first size came before its SCADA window existed.
  if (std::optional<gui::WindowRect> client = window_.clientRect())
    onSize(client->width, client->height);
  if (!pageFile.empty()) {
    Wrapper_YUB_IScadaWnd(scadaWnd_).loadScadaFile(pageFile.c_str());
    setPageVars();
  }
  return true;
}

bool ToolbarSCADA::loadScadaFile(const std::string& path) {
  YUB_X context;
  objmodel::sendUtil_newObject(&context);
  Wrapper_YUB_IScadaWnd page(scadaWnd_);
  bool loaded = page.loadScadaFile(path.c_str(), &context);
  setPageVars();
  page.doEvent("onLoad", &scadaWnd_);
  return loaded;
}

void ToolbarSCADA::setPageVars() {
  objmodel::sendUtil_assureObject(&pageVars_);
  Wrapper_YUB_IContainer vars(pageVars_);
  YUB_X name("$$scadaWndParent"), face(static_cast<YUB_IEntry*>(this));
  vars.set(&name, &face);
  Wrapper_YUB_IScadaWnd page(scadaWnd_);
  const int32_t size = vars.getSize();
  for (int32_t i = 0; i < size; ++i) {
    YUB_X index(i), memberName, value;
    if (vars.getWithName(&index, &memberName, &value) != 1) continue;
    const char* text = memberName.isString() ? memberName.getCStr() : nullptr;
    page.setContextVar(text != nullptr ? text : "", &value);
  }
}

void ToolbarSCADA::modifyStyle(uint32_t remove, uint32_t add) {
  style_ = (style_ & ~remove) | add;
  if (!window_.alive()) return;
  window_.show((style_ & gui::win::WS_VISIBLE) != 0);
  window_.enable((style_ & gui::win::WS_DISABLED) == 0);
}

uint32_t ToolbarSCADA::style() const {
  uint32_t bits = style_ & ~(gui::win::WS_VISIBLE | gui::win::WS_DISABLED);
  if (!window_.alive()) return style_;
  if (window_.isVisible()) bits |= gui::win::WS_VISIBLE;
  if (!window_.isEnabled()) bits |= gui::win::WS_DISABLED;
  return bits;
}

void ToolbarSCADA::onSize(int width, int height) {
  gui::Window page(Wrapper_YUB_IScadaWnd(scadaWnd_).getWndHandle());
  page.move(fill_ == Fill::dialogBar ? dialogBarPageRect(style_, width, height)
                                     : gui::WindowRect{0, 0, width, height});
  page.update();
}

// ---- script methods ---------------------------------------------------------------------

// (parent window, style, id): 1 when the bar has a window afterwards.
uint8_t ToolbarSCADA::methodCreateWnd(YUB_CallRecord* r) {
  int32_t parent = 0, style = 0, id = 0;
  if (!objmodel::argcIs(r, 3) || !intArg(r, 0, parent) || !intArg(r, 1, style) ||
      !intArg(r, 2, id))
    return 0;
  putInt(r, create(parent, static_cast<uint32_t>(style), id) ? 1 : 0);
  return 1;
}

// (remove, add): both ints change the style; other kinds change nothing but are handled.
uint8_t ToolbarSCADA::methodModifyStyle(YUB_CallRecord* r) {
  if (!objmodel::argcIs(r, 2)) return 0;
  int32_t remove = 0, add = 0;
  if (intArg(r, 0, remove) && intArg(r, 1, add))
    modifyStyle(static_cast<uint32_t>(remove), static_cast<uint32_t>(add));
  return 1;
}

uint8_t ToolbarSCADA::methodGetWndHandle(YUB_CallRecord* r) {
  if (!objmodel::argcIs(r, 0)) return 0;
  putInt(r, window_.alive() ? window_.handle() : 0);
  return 1;
}

// Any arguments: the bar and its children repainted.
uint8_t ToolbarSCADA::methodRedrawWnd(YUB_CallRecord*) {
  if (QWidget* widget = gui::qtWidget(window_.handle())) widget->repaint();
  return 1;
}

// (page path): 1 when the window's load answered non-zero.
uint8_t ToolbarSCADA::methodLoadScadaFile(YUB_CallRecord* r) {
  YUB_X* path = objmodel::argcIs(r, 1) ? objmodel::argAt(r, 0) : nullptr;
  YUB_IX* held = path != nullptr ? path->deref() : nullptr;
  if (held == nullptr || !held->isString()) return 0;
  std::string text;
  held->getString(text);
  // A page that reloads its own bar keeps its runner alive while its script runs, so the
  // caller's result is still there once the load returns.
  const bool loaded = loadScadaFile(text);
  putInt(r, loaded ? 1 : 0);
  return 1;
}

}  // namespace hostgui
