// The page window's script face: the method table (33 names, in their fixed order) and its
// handlers. Any other name goes to the page context.
#include <cstring>

#include "gui/window_styles.h"
#include "platform/debug.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "objmodel/page_file.h"
#include "objmodel/stubs.h"
#include "method_args.h"
#include "scada/window/design_methods.h"
#include "page_values.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/page_file.h"
#include "threads/gui_marshal.h"
#include "threads/thread_methods.h"

using objmodel::argcIs;
using scada::values::objectOf;
using scada::values::send;
using namespace scada::methods;

namespace {

// The shared end: a listed window ends now and is freed with its last reference; one
// nobody counts (a dialog's) is destroyed at once; during a run of one of its scripts, when
// the outermost run returns. A nested page's window refuses (deleteWindow).
uint8_t methodDelete(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return windowOf(self)->deleteWindow(r);
}

uint8_t isDesignMode(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  putInt(r, windowOf(self)->designMode() ? 1 : 0);
  return 1;
}

uint8_t hitTest(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t x = 0, y = 0;
  if (!intAt(r, 0, x) || !intAt(r, 1, y)) return 0;
  ScadaBrick* brick = windowOf(self)->rootGroup()->hitTestDeep(x, y);
  putObject(r, brick != nullptr ? objectOf(brick->properties) : nullptr);
  return 1;
}

uint8_t getContext(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  putObject(r, objectOf(windowOf(self)->contextValue()));
  return 1;
}

uint8_t setEventProc(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string name, script;
  if (!argcIs(r, 2) || !stringAt(r, 0, name) || !stringAt(r, 1, script)) return 0;
  YUB_X& procs = windowOf(self)->eventProcs();
  objmodel::sendUtil_assureObject(&procs);
  YUB_X key(name), text(script);
  send(procs, "set", nullptr, {&key, &text});
  return 1;
}

uint8_t setDesignMode(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  YUB_IX* flag = argcIs(r, 1) ? valueAt(r, 0) : nullptr;
  int32_t value = 0;
  if (flag == nullptr || !flag->isInt() || !flag->getInt(value)) return 0;
  windowOf(self)->setDesignMode(value != 0);
  return 1;
}

uint8_t redrawWnd(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  CwndSCADA* window = windowOf(self);
  if (r->argc == 0) {
    window->redrawWnd();
    return 1;
  }
  if (!argcIs(r, 1)) return 0;
  YUB_IX* area = valueAt(r, 0);
  YUB_IEntry* object = area != nullptr ? area->getObject() : nullptr;
  int32_t part[4] = {};
  const char* keys[4] = {"x", "y", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    YUB_X key(keys[i]), value;
    if (objmodel::sendCall(object, "get", &value, {&key}) != 1 || !value.getInt(part[i]))
      return 0;
  }
  window->redrawWnd(gui::WindowRect{part[0], part[1], part[2], part[3]});
  return 1;
}

uint8_t createWnd(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  YUB_IX* parent = argcIs(r, 2) ? valueAt(r, 0) : nullptr;
  YUB_IX* id = argcIs(r, 2) ? valueAt(r, 1) : nullptr;
  if (parent == nullptr || id == nullptr || !parent->isInt() || !id->isInt()) return 0;
  int32_t parentHandle = 0, idValue = 0;
  parent->getInt(parentHandle);
  id->getInt(idValue);
  CwndSCADA* window = windowOf(self);
  bool made = window->windowHandle() != 0 ||
              window->createWnd(parentHandle, idValue,
                                gui::win::WS_CHILD | gui::win::WS_CLIPCHILDREN | gui::win::WS_VISIBLE);
  putInt(r, made ? 1 : 0);
  return 1;
}

uint8_t getWndHandle(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argcIs(r, 0)) return 0;
  putInt(r, windowOf(self)->windowHandle());
  return 1;
}

uint8_t loadScadaFile(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string file;
  if ((r->argc != 1 && r->argc != 2) || !stringAt(r, 0, file)) return 0;
  YUB_IX* context = r->argc == 2 ? valueAt(r, 1) : nullptr;
  YUB_IEntry* contextObject = context != nullptr ? context->getObject() : nullptr;
  // A page past the budget of a text fails as a call past any budget does: no result,
  // the window's page as it was, one debug line. A closing window loads nothing and
  // answers 0.
  // The file is looked at once, here, before anything of the load runs: the load takes what
  // was found, and so does a caller's platform::FileProbeCapture (the browser's page tells
  // from it why a load failed).
  if (windowOf(self)->phase().closing() || windowOf(self)->stopped()) {
    putInt(r, 0);
    return 1;
  }
  const platform::FileProbe probe = objmodel::probePageFile(file.c_str());
  if (!scada::pageFileWithinBudget(probe)) return 0;
  // The result is written first: the load may replace the window's whole page, and the
  // record's result may live in the runner that page drops.
  putInt(r, 1);
  windowOf(self)->loadProbedPage(probe, contextObject);
  return 1;
}

uint8_t reloadScadaFile(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string file;
  if ((r->argc != 1 && r->argc != 2) || !stringAt(r, 0, file)) return 0;
  // Closing, or its page let go: no reload, answered 0.
  if (!windowOf(self)->phase().mayAskReload() || windowOf(self)->stopped()) {
    putInt(r, 0);
    return 1;
  }
  windowOf(self)->timeouts().askReload(file);
  putInt(r, 1);
  return 1;
}

uint8_t setContextVar(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string name;
  if (!argcIs(r, 2) || !stringAt(r, 0, name) || r->argv[1] == nullptr) return 0;
  putInt(r, windowOf(self)->setContextEntry(name.c_str(), r->argv[1]) ? 1 : 0);
  return 1;
}

uint8_t setExternVar(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string name;
  if (!argcIs(r, 2) || !stringAt(r, 0, name) || r->argv[1] == nullptr) return 0;
  putInt(r, windowOf(self)->setRunnerExternVar(name.c_str(), r->argv[1]) ? 1 : 0);
  return 1;
}

uint8_t recalSize(YUB_IEntry* self, YUB_CallRecord*) noexcept {
  windowOf(self)->layoutRoot();
  windowOf(self)->redrawWnd();
  return 1;
}

uint8_t setBgnTransparent(YUB_IEntry* self, YUB_CallRecord*) noexcept {
  windowOf(self)->setBgnTransparent(true);
  return 1;
}

uint8_t clearBgnTransparent(YUB_IEntry* self, YUB_CallRecord*) noexcept {
  windowOf(self)->setBgnTransparent(false);
  return 1;
}

// The fixed order of the face's names.
constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &methodDelete},
    {"isDesignMode", &isDesignMode},
    {"cloneCurObj", &scada::design::cloneCurObj},
    {"hitTest", &hitTest},
    {"getContext", &getContext},
    {"setEventProc", &setEventProc},
    {"setTimeout", &setTimeout},
    {"setCurTool", &scada::design::setCurTool},
    {"getDesignCode", &scada::design::getDesignCode},
    {"getTemplateDesignCode", &scada::design::getTemplateDesignCode},
    {"setDesignMode", &setDesignMode},
    {"redrawWnd", &redrawWnd},
    {"createWnd", &createWnd},
    {"getWndHandle", &getWndHandle},
    {"loadScadaFile", &loadScadaFile},
    {"reloadScadaFile", &reloadScadaFile},
    {"doEvent", &doEvent},
    {"setContextVar", &setContextVar},
    {"setExternVar", &setExternVar},
    {"getClientRect", &getClientRect},
    {"setCursor", &setCursor},
    {"recalSize", &recalSize},
    {"setBgnTransparent", &setBgnTransparent},
    {"clearBgnTransparent", &clearBgnTransparent},
    {"getCursorPos", &getCursorPos},
    {"isActiveWindow", &isActiveWindow},
    {"setActiveWindow", &setActiveWindow},
    {"isFocus", &isFocus},
    {"setFocus", &setFocus},
    {"popupMenu", &popupMenu},
    {"asynRunScript", &scada::threads::asynRunScript},
    {"newThreadObj", &scada::threads::newThreadObj},
    {"killThreadObj", &scada::threads::killThreadObj},
};
static_assert(std::size(kMethods) == 33);

// The methods that read the widget and nothing scripts share.
bool readsOnlyTheWidget(const char* name) {
  return std::strcmp(name, "getWndHandle") == 0 || std::strcmp(name, "isActiveWindow") == 0 ||
         std::strcmp(name, "isFocus") == 0;
}

// Shared by every window; a static object, so unloading the library frees it.
const YUB_Container* methodTable() noexcept {
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

}  // namespace

// The host's page load while another thread keeps the script lock (the user navigates in
// one tab while a worker of another page runs a long filter): kept as the load a handed
// call asks for inside a load is, for the window's tick to carry out once the lock frees;
// answered 1 as a load that ran. The latest load asked for wins. False for a call that is
// no load (the caller refuses it as before).
bool CwndSCADA::keepHostLoad(YUB_CallRecord* r) {
  std::string file;
  if ((r->argc != 1 && r->argc != 2) || !stringAt(r, 0, file)) return false;
  if (phase_.closing() || stopped()) {
    putInt(r, 0);
    return true;
  }
  YUB_IX* context = r->argc == 2 ? valueAt(r, 1) : nullptr;
  // The host's context object is its own until the load: counting it without the script
  // lock is what the host itself does while it fills it.
  QueuedLoad load;
  load.file = std::move(file);
  load.context.setObject(context != nullptr ? context->getObject() : nullptr);
  queuedLoad_ = std::move(load);
  putInt(r, 1);
  return true;
}

uint8_t CwndSCADA::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  // A worker's call runs on the GUI thread. A window no other object owns is never lost
  // when its last "delete" comes on a worker being stopped (gui_marshal.h).
  if (scada::offGuiThread())
    return outer_ == nullptr && !held_ ? scada::windowEntryOnGuiThread(this, record)
                                       : scada::entryOnGuiThread(this, record);
  if (doomed_) return 0;
  if (ended()) return answerEnded(record);
  if (std::strcmp(record->name, "delete") == 0) return deleteWindow(record);
  const YUB_Container* table = methodTable();
  // The table itself for a program that reads what a window answers (module_protocol.h):
  // read without the script lock, as it changes nothing.
  if (record->name == objmodel::kTableQuery) return objmodel::dispatchByName(this, table, record);
  // What reads only the widget answers without the script lock: a host finds its page's
  // widget (to show, fit or close it) while a worker's native call keeps the lock.
  if (readsOnlyTheWidget(record->name) && table != nullptr)
    return objmodel::dispatchByName(this, table, record);
  // A window that never held a page and runs no worker shares nothing with other threads
  // yet: its widget is made without the lock, so a new tab opened while another page's
  // worker keeps it gets its window at once (and its load is then kept for the tick).
  if (std::strcmp(record->name, "createWnd") == 0 && generation_ == 0 && threads_.empty() &&
      threads_.takenOut().empty() && table != nullptr)
    return objmodel::dispatchByName(this, table, record);
  // A host's call waits for the lock a bounded time (a call from a page script holds it
  // already). A page load the host asks for (the user's navigation) is kept for the
  // window's tick once the short try fails; any other call past the wait is refused, as a
  // window that cannot answer now, and the debug output says so.
  const bool load = std::strcmp(record->name, "loadScadaFile") == 0;
  RunScope scope(this, load && windowHandle() != 0 ? kInputTry : kHostCallWait);
  if (!scope.entered()) {
    if (load && windowHandle() != 0 && keepHostLoad(record)) return 1;
    if (!stopped())
      platform::debugOutput(std::string("page window: busy, the host's \"") + record->name +
                            "\" was refused (another thread keeps the script lock)\n");
    return 0;
  }
  if (table != nullptr && table->findMethod(record->name) != nullptr)
    return objmodel::dispatchByName(this, table, record);
  // The unchanged record to the page context: its container methods and its extension.
  objmodel::sendUtil_assureObject(&context_);
  YUB_IEntry* context = context_.getObject();
  return context != nullptr ? context->entry(record) : 0;
}
