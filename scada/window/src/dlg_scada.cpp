// The modal page dialog: its initialisation (page window over the client area, variables in,
// page loaded, "onLoad", sized to the page), its script face and "SCADA::doModal"'s steps.
#include "scada/window/dlg_scada.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <sys/stat.h>

#include <cstring>
#include <optional>

#include "gui/application.h"
#include "gui/gui_thread.h"
#include "gui/modal_dialog.h"
#include "gui/qt_window.h"
#include "gui/window_styles.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/stubs.h"
#include "page_values.h"
#include "platform/debug.h"
#include "platform/ospath.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/page_design.h"

using scada::values::objectOf;
using scada::values::send;

namespace {

dlgScada* dialogOf(YUB_IEntry* self) { return static_cast<dlgScada*>(self); }

// Whether the page file is a regular file, found as the page's runner finds it (the page
// path rule against the program folder).
bool pageFileExists(const std::string& path) {
  if (path.empty()) return false;
  std::string resolved;
  objmodel::resolvePagePath(path.c_str(), resolved);
  const std::optional<std::string> os = platform::osPathFor(resolved);
  struct stat info {};
  return os && ::stat(os->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

uint8_t methodDelete(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return dialogOf(self)->answerDelete(r);
}
uint8_t methodOnOK(YUB_IEntry* self, YUB_CallRecord*) noexcept {
  dialogOf(self)->onOK();
  return 1;
}
uint8_t methodOnCancel(YUB_IEntry* self, YUB_CallRecord*) noexcept {
  dialogOf(self)->onCancel();
  return 1;
}
uint8_t methodSetBgnTransparent(YUB_IEntry* self, YUB_CallRecord*) noexcept {
  dialogOf(self)->setBgnTransparent(true);
  return 1;
}
uint8_t methodClearBgnTransparent(YUB_IEntry* self, YUB_CallRecord*) noexcept {
  dialogOf(self)->setBgnTransparent(false);
  return 1;
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &methodDelete},
    {"onOK", &methodOnOK},
    {"onCancel", &methodOnCancel},
    {"setBgnTransparent", &methodSetBgnTransparent},
    {"clearBgnTransparent", &methodClearBgnTransparent},
};

const YUB_Container* methodTable() noexcept {
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

bool intMember(YUB_IEntry* object, const char* name, int32_t& out) {
  YUB_X key(name), value;
  return objmodel::sendCall(object, "get", &value, {&key}) == 1 && value.getInt(out) == 1;
}

// The dialog's client rectangle in screen coordinates: centred on the owner's client area,
// or on the primary screen without an owner.
gui::WindowRect centredOn(int32_t owner, int width, int height) {
  QRect area;
  if (QWidget* widget = owner != 0 ? gui::qtWidget(owner) : nullptr)
    area = widget->geometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  return {area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2,
          width, height};
}

int32_t activeTopLevel() {
  QWidget* active = QApplication::activeWindow();
  return active != nullptr ? gui::windowHandleOf(active) : 0;
}

}  // namespace

dlgScada::dlgScada() : page_(std::make_unique<CwndSCADA>()) {
  // The page window is the dialog's: no script of the page may free it.
  page_->markHeld();
}

dlgScada::~dlgScada() { teardown(); }

void dlgScada::endContent() noexcept {
  // Ended by its own page while it runs: the dialog ends (Cancel) and the page and window go
  // once the modal loop has returned, never under the script or the loop using them.
  if (busy_) {
    teardownPending_ = true;
    if (running_)
      dialog_->end(kCancel);
    else
      earlyEnd_ = kCancel;
    return;
  }
  teardown();
}

void dlgScada::teardown() noexcept {
  teardownPending_ = false;
  if (page_ != nullptr) page_->releasePage();
  page_.reset();
  dialog_.reset();
  pageVars_.clear();
}

uint8_t dlgScada::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (ended()) return answerEnded(record);
  return objmodel::dispatchByName(this, methodTable(), record);
}

bool dlgScada::setPageVar(const char* name, YUB_X* value) {
  if (objmodel::sendUtil_assureObject(&pageVars_) != 1) return false;
  YUB_X key(name);
  return send(pageVars_, "set", nullptr, {&key, value}) == 1;
}

int32_t dlgScada::handle() const { return dialog_ != nullptr ? dialog_->handle() : 0; }

int dlgScada::runModal() {
  if (page_ == nullptr) return kCancel;
  int code = kCancel;
  gui::runOnGuiThread([&]() {
    int32_t owner = activeTopLevel();
    dialog_ = std::make_unique<gui::ModalDialog>(
        owner, centredOn(owner, kClientWidth, kClientHeight), "Dlg Scada", this);
    if (dialog_->handle() == 0) return;
    earlyEnd_ = 0;
    busy_ = true;
    initDialog();
    // A page that ended the dialog while it was being set up ("onOK" in "onLoad") ends it
    // before it shows, as the dialog's initialisation may.
    if (earlyEnd_ != 0) {
      code = earlyEnd_;
    } else {
      running_ = true;
      code = dialog_->run();
      running_ = false;
    }
    busy_ = false;
    if (teardownPending_) {
      code = kCancel;
      teardown();
    }
  });
  return code;
}

void dlgScada::initDialog() {
  gui::Window dialogWindow(dialog_->handle());
  page_->createWnd(dialog_->handle(), kPageId, gui::win::WS_CHILD | gui::win::WS_VISIBLE);
  if (std::optional<gui::WindowRect> client = dialogWindow.clientRect())
    gui::Window(page_->windowHandle()).move(*client);
  if (!pagePath.empty()) {
    YUB_X self;
    self.setObject(static_cast<YUB_IEntry*>(this));
    setPageVar("$$scadaWndParent", &self);
    YUB_IEntry* vars = objectOf(pageVars_);
    YUB_X size;
    int32_t count = 0;
    if (objmodel::sendCall(vars, "getSize", &size, {}) == 1) size.getInt(count);
    for (int32_t i = 0; i < count; ++i) {
      YUB_X index(i), name, value;
      if (objmodel::sendCall(vars, "get", &value, {&index, &name}) != 1) continue;
      std::string text;
      if (!name.isString() || !name.getString(text)) continue;
      page_->setContextEntry(text.c_str(), &value);
      page_->setRunnerExternVar(text.c_str(), &value);
    }
    page_->loadPage(pagePath.c_str(), vars);
    page_->fireBrickEvent("onLoad", static_cast<YUB_IEntry*>(page_.get()));
  }
  sizeToPage();
}

void dlgScada::sizeToPage() {
  YUB_IEntry* root = page_ != nullptr ? objectOf(page_->rootGroup()->properties) : nullptr;
  int32_t width = 0, height = 0;
  if (root == nullptr || !intMember(root, "defaultWidth", width) ||
      !intMember(root, "defaultHeight", height))
    return;
  std::optional<gui::WindowRect> client = gui::Window(dialog_->handle()).clientRect();
  if (!client) return;
  int dx = (width - client->width) / 2, dy = (height - client->height) / 2;
  if (dx == 0 || dy == 0) return;
  QWidget* widget = gui::qtWidget(dialog_->handle());
  if (widget == nullptr) return;
  QRect grown = widget->geometry().adjusted(-dx, -dy, dx, dy);
  if (grown.width() <= 0 || grown.height() <= 0) return;
  QWidget* owner = widget->parentWidget();
  QRect area = owner != nullptr ? owner->geometry()
                                : (QGuiApplication::primaryScreen() != nullptr
                                       ? QGuiApplication::primaryScreen()->availableGeometry()
                                       : grown);
  grown.moveCenter(area.center());
  // The resize reaches onSize, which gives the page window the new client area.
  widget->setGeometry(grown);
}

void dlgScada::onSize(int width, int height) {
  if (page_ == nullptr || page_->windowHandle() == 0) return;
  gui::Window(page_->windowHandle()).move({0, 0, width, height});
}

void dlgScada::onOK() {
  if (page_ != nullptr) {
    YUB_X context;
    context.setObject(objectOf(page_->contextValue()));
    send(page_->runner(), "copyExternVars", nullptr, {&context});
  }
  endWith(kOk);
}

void dlgScada::endWith(int code) {
  if (running_)
    dialog_->end(code);
  else if (dialog_ != nullptr && earlyEnd_ == 0)
    earlyEnd_ = code;
}

void dlgScada::onCancel() {
  endWith(kCancel);
}

namespace scada {

int doModal(const std::string& path, YUB_IEntry* object) {
  if (!gui::userCanAnswer() && !pageFileExists(path)) {
    // Without a display nobody could ever close the empty dialog of a page that cannot be
    // read (no page script runs that could end it): it is not shown, and the user learns why.
    platform::debugOutput("SCADA::doModal: cannot read the page \"" + path +
                          "\", and without a display nobody could close its dialog\n");
    return 0;
  }
  YUB_X held;
  held.setObject(static_cast<YUB_IEntry*>(new dlgScada()));
  bool listed = objmodel::sendRuntime_putObjIntoLC(&held) == 1;
  auto* dialog = static_cast<dlgScada*>(held.getObject());
  dialog->pagePath = path;
  YUB_X size;
  int32_t count = 0;
  if (objmodel::sendCall(object, "getSize", &size, {}) == 1) size.getInt(count);
  for (int32_t i = 0; i < count; ++i) {
    YUB_X index(i), name, value;
    if (objmodel::sendCall(object, "get", &value, {&index, &name}) != 1) continue;
    std::string text;
    if (name.isString() && name.getString(text) && !text.empty() && text[0] == '$')
      dialog->setPageVar(text.c_str(), &value);
  }
  int result = 0;
  if (dialog->runModal() == dlgScada::kOk) {
    objmodel::sendCall(object, "clear", nullptr, {});
    YUB_X output;
    if (dialog->page() != nullptr &&
        dialog->page()->getContextEntry("$$dlgOutput", &output)) {
      objmodel::sendCall(object, "cloneObjectTree", nullptr, {&output});
    }
    result = 1;
  }
  // Listed: ends it (page and window go now; memory with the last value). Not listed: the
  // value lets go first, then the dialog is destroyed.
  if (!listed) held.clear();
  YUB_CallRecord del{};
  del.name = "delete";
  dialog->answerDelete(&del);
  return result;
}

bool runPropertyPage(const std::string& page, YUB_X& edited, YUB_X& echo) {
  YUB_X held;
  held.setObject(static_cast<YUB_IEntry*>(new dlgScada()));
  const bool listed = objmodel::sendRuntime_putObjIntoLC(&held) == 1;
  auto* dialog = static_cast<dlgScada*>(held.getObject());
  dialog->pagePath = page;
  dialog->setPageVar("$$editObj", &edited);
  const bool ok = dialog->runModal() == dlgScada::kOk;
  if (ok && dialog->page() != nullptr) dialog->page()->getContextEntry("$$echoProps", &echo);
  if (!listed) held.clear();
  YUB_CallRecord del{};
  del.name = "delete";
  dialog->answerDelete(&del);
  return ok;
}

}  // namespace scada
