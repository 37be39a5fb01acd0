// The application object's entry, its thread gate and the deferred page commands.
#include "browser/frame/app_object.h"

#include <atomic>

#include "gui/gui_thread.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"

namespace browser {
namespace {

std::atomic<bool> typeToSearch{false};

// The member's value, references followed; null when the record lacks it.
bool member(YUB_X& record, const char* name, YUB_X& out) {
  YUB_X key(name);
  return Wrapper_YUB_IContainer(record).get(&key, &out) == 1;
}

YUB_IEntry* heldObject(YUB_X& value) {
  YUB_IX* held = value.deref();
  return held != nullptr && held->isObject() ? held->getObject() : nullptr;
}

}  // namespace

bool typeToSearchOn() { return typeToSearch.load(); }
void setTypeToSearch(bool on) { typeToSearch.store(on); }

AppObject::AppObject(FrameModel& model, AppWindow& window) : model_(model), window_(window) {
  objmodel::sendUtil_assureObject(&extension_);
}

AppObject::~AppObject() {
  queue_.clear();
  extension_.clear();
}

uint8_t AppObject::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  // Widgets, the clipboard, timers and the view live on the GUI thread: a page worker's
  // call is carried there, so its results and boxes are those of a GUI-thread call.
  uint8_t answer = 0;
  const gui::GuiRun ran = gui::runWhereWidgetsLive([&] { answer = dispatch(record); });
  return ran == gui::GuiRun::Done ? answer : 0;
}

bool AppObject::pushAsyncCmd(YUB_X& record) {
  objmodel::sendUtil_assureObject(&queue_);
  Wrapper_YUB_IContainer(queue_).add(&record);
  return true;
}

int32_t AppObject::queuedCount() {
  return queue_.isObject() ? Wrapper_YUB_IContainer(queue_).getSize() : 0;
}

void AppObject::runAsyncCmd() {
  if (!queue_.isObject()) return;
  // Bounded to the records present now: a page that queues its own refresh while being
  // refreshed waits for the next tick instead of holding the GUI thread.
  for (int32_t left = queuedCount(); left > 0; --left) {
    YUB_X record;
    if (Wrapper_YUB_IContainer(queue_).popFirst(&record) != 1) break;
    runOne(record);
  }
}

void AppObject::runOne(YUB_X& record) {
  if (heldObject(record) == nullptr) return;
  std::string name;
  if (!Wrapper_YUB_IContainer(record).getString("name", name)) return;
  FrameView* view = window_.view();
  if (view == nullptr) return;
  YUB_X arg0;
  member(record, "arg0", arg0);
  if (name == "refreshPage") {
    if (YUB_IEntry* page = heldObject(arg0)) view->refreshPageOf(page);
  } else if (name == "reloadPage") {
    YUB_IEntry* page = heldObject(arg0);
    std::string file;
    if (page != nullptr && Wrapper_YUB_IContainer(record).getString("arg1", file) &&
        !file.empty())
      view->reloadPageOf(page, file);
  } else if (name == "newPage") {
    YUB_X command, key("cmd");
    objmodel::sendUtil_newObject(&command);
    Wrapper_YUB_IContainer(command).set(&key, &arg0);
    // The address was chosen by web content: it never starts a program.
    view->openCmd(command, false);
  }
}

}  // namespace browser
