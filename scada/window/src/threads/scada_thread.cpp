// A page window's thread object: its run and its script face (five methods).
#include <chrono>
#include <cstring>
#include <mutex>

#include "gui_marshal.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "page_values.h"
#include "platform/crtrand.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/work_thread.h"

using scada::values::intArg;
using scada::values::stringArg;

namespace {

CwndScadaThread* threadOf(YUB_IEntry* self) { return static_cast<CwndScadaThread*>(self); }

uint8_t methodDelete(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  threadOf(self)->destroyFromScript();
  return 1;
}

uint8_t getThreadStatus(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  if (r->result != nullptr) r->result->setInt(threadOf(self)->state());
  return 1;
}

uint8_t setThreadStatus(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t state = 0;
  if (!objmodel::argcIs(r, 1) || !intArg(r, 0, state)) return 0;
  threadOf(self)->setState(state);
  return 1;
}

uint8_t asynRunScript(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string script;
  if (!objmodel::argcIs(r, 1) || !stringArg(r, 0, script)) return 0;
  threadOf(self)->setScript(std::move(script));
  threadOf(self)->start();  // a running thread keeps the text for its next start
  return 1;
}

uint8_t endThread(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t timeout = -1;
  if (r->argc > 1 || (r->argc == 1 && !intArg(r, 0, timeout))) return 0;
  threadOf(self)->stop(timeout);
  return 1;
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &methodDelete},
    {"getThreadStatus", &getThreadStatus},
    {"setThreadStatus", &setThreadStatus},
    {"asynRunScript", &asynRunScript},
    {"endThread", &endThread},
};

const YUB_Container* methodTable() noexcept {
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

// The state calls are plain atomics and answer on any thread (a worker polls its status
// while the GUI thread waits for it); the others touch the window's list or the thread's
// handle and run on the GUI thread.
bool runsAnywhere(const char* name) {
  return std::strcmp(name, "getThreadStatus") == 0 || std::strcmp(name, "setThreadStatus") == 0;
}

}  // namespace

CwndScadaThread::~CwndScadaThread() { stop(-1); }

int CwndScadaThread::run() {
  if (CwndSCADA* window = owner()) {
    platform::crtSrand(static_cast<uint32_t>(
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
    window->runScriptText(script().c_str());
  }
  setState(-1);
  return 0;
}

void CwndScadaThread::setScript(std::string text) {
  std::lock_guard<std::mutex> hold(scriptGuard_);
  script_ = std::move(text);
}

std::string CwndScadaThread::script() const {
  std::lock_guard<std::mutex> hold(scriptGuard_);
  return script_;
}

void CwndScadaThread::destroyFromScript() {
  // Out of the window's list first, so a later stopAllThreads never reaches it.
  if (CwndSCADA* window = owner()) window->forgetThread(this);
  dispose();
}

uint8_t CwndScadaThread::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  const YUB_Container* table = methodTable();
  if (table->findMethod(record->name) == nullptr) return 0;
  if (runsAnywhere(record->name)) return objmodel::dispatchByName(this, table, record);
  if (isCurrent() && std::strcmp(record->name, "endThread") == 0) {
    stop(-1);  // ending itself: marked to stop, never waited for
    return 1;
  }
  if (scada::offGuiThread()) return scada::entryOnGuiThread(this, record);
  return objmodel::dispatchByName(this, table, record);
}
