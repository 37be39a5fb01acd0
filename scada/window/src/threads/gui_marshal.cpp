#include "gui_marshal.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "gui/application.h"
#include "gui/gui_thread.h"
#include "objmodel/named_call.h"
#include "platform/life_cycle.h"
#include "platform/script_lock.h"
#include "scada/window/work_thread.h"

namespace scada {
namespace {

// Windows whose last "delete" came on a worker that could not hand it over.
struct KeptWindows {
  std::mutex guard;
  std::vector<YUB_IEntry*> windows;
};

KeptWindows& kept() {
  static KeptWindows windows;
  return windows;
}

// Whether the record is the runtime's last "delete" of the object: a "delete" of an object
// the runtime does not list (any more). A listed object's count is taken and given back to
// ask; the caller holds the script lock, under which counts change.
bool isLastDelete(YUB_IEntry* object, const YUB_CallRecord* record) {
  if (record->argc != 0 || std::strcmp(record->name, "delete") != 0) return false;
  const platform::LifeCycleCalls* calls = platform::lifeCycleCallsOf(objmodel::runtimeEntry());
  if (calls == nullptr) return false;
  if (!calls->incRefer(calls->kernel, object)) return true;
  calls->decRefer(calls->kernel, object);  // back to the count it had, one or more
  return false;
}

// How long a posted freeing waits for the script lock before it tries again later.
constexpr auto kKeptLockWait = std::chrono::milliseconds(50);

// The freeing as the GUI thread's queue holds it: a plain function, which the module's end
// takes back out (the queue keeps nothing of this library's code once it is unloaded).
void freeKeptLater() { freeKeptWindows(false); }

}  // namespace

bool offGuiThread() { return gui::hasApplication() && !gui::isGuiThread(); }

uint8_t entryOnGuiThread(YUB_IEntry* object, YUB_CallRecord* record) {
  uint8_t answer = 0;
  // The GUI thread knows whose call it runs: stopping that worker must not wait for it.
  const yub_WorkThread* requester = yub_WorkThread::current();
  gui::GuiRun ran = gui::runOnGuiThread([&] {
    yub_WorkThread::ServingScope serving(requester);
    answer = object->entry(record);
  });
  return ran == gui::GuiRun::Done ? answer : 0;
}

uint8_t windowEntryOnGuiThread(YUB_IEntry* window, YUB_CallRecord* record) {
  uint8_t answer = 0;
  const yub_WorkThread* requester = yub_WorkThread::current();
  gui::GuiRun ran = gui::runOnGuiThread([&] {
    yub_WorkThread::ServingScope serving(requester);
    answer = window->entry(record);
  });
  if (ran == gui::GuiRun::Done) return answer;
  if (!isLastDelete(window, record)) return 0;
  {
    std::lock_guard<std::mutex> hold(kept().guard);
    kept().windows.push_back(window);
  }
  gui::postFunctionToGuiThread(&freeKeptLater);
  return 1;
}

void freeKeptWindows(bool atModuleEnd) {
  if (atModuleEnd) gui::cancelPostedFunction(&freeKeptLater);  // what it would do is done here
  std::optional<platform::ScriptLock::Hold> waited;
  std::optional<platform::ScriptLock::HoldWithin> bounded;
  if (atModuleEnd) {
    waited.emplace();  // no worker runs any more
  } else {
    bounded.emplace(kKeptLockWait);
    if (!bounded->held()) {
      gui::postFunctionToGuiThread(&freeKeptLater);
      return;
    }
  }
  for (;;) {
    std::vector<YUB_IEntry*> windows;
    {
      std::lock_guard<std::mutex> hold(kept().guard);
      windows.swap(kept().windows);
    }
    if (windows.empty()) return;
    for (YUB_IEntry* window : windows) objmodel::sendCall(window, "delete", nullptr, {});
  }
}

}  // namespace scada
