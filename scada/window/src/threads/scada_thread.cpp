// A page window's thread object: its run, its end, and its script face (five methods).
#include <cassert>
#include <chrono>
#include <cstring>
#include <mutex>

#include "gui_marshal.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "page_values.h"
#include "platform/crtrand.h"
#include "platform/script_lock.h"
#include "scada/window/work_thread.h"
#include "thread_face.h"

using scada::values::intArg;
using scada::values::stringArg;

namespace {

// The thread a face passes its call to. Only the face's own dispatch uses it: the state
// calls hold the face's guard meanwhile, the others run where the thread only retires
// after them (see CwndScadaThread::enterCall).
CwndScadaThread* threadOf(YUB_IEntry* self) { return scada::ThreadFace::target(self); }

uint8_t methodDelete(YUB_IEntry*, YUB_CallRecord*) noexcept {
  return 0;  // answered by the face itself (the shared end of script objects)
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
  // A thread whose window has ended or is ending, or that is being ended itself, starts
  // nothing more.
  if (!threadOf(self)->mayRun()) return 0;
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

// ---- the thread ------------------------------------------------------------------------------

CwndScadaThread::CwndScadaThread(scada::ThreadOwner* owner) : owner_(owner) {
  face_ = new scada::ThreadFace(this);
  faceValue_.setObject(face_);
  // Without a runtime nothing counts the face: the thread frees it when it retires.
  faceListed_ = objmodel::sendRuntime_putObjIntoLC(&faceValue_) == 1;
}

CwndScadaThread::~CwndScadaThread() {
  stop(-1);
  detachFace(true);  // retired threads have let it go already
}

YUB_IEntry* CwndScadaThread::face() const { return face_; }

int CwndScadaThread::run() {
  platform::crtSrand(static_cast<uint32_t>(
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
  {
    // The window is taken only under the script lock, under which its end clears it: a run
    // that starts late (the thread was slow to come up, or its stop gave up on it) finds
    // none rather than a window that has gone. A run still queued for the lock when it is
    // stopped (the holder is the one ending the window, or the runtime) gives up the wait
    // and runs nothing, so its stop can always join it.
    platform::ScriptLock::HoldUnlessStopped hold;
    scada::ThreadOwner* window = hold.held() ? owner() : nullptr;
    if (window != nullptr && !window->stopped()) window->runScriptText(script().c_str());
  }
  setState(-1);
  return 0;
}

bool CwndScadaThread::mayRun() const {
  if (retiring_) return false;
  platform::ScriptLock::Hold hold;
  scada::ThreadOwner* window = owner();
  return window != nullptr && !window->stopped() && window->mayStartThread();
}

void CwndScadaThread::clearOwner() {
  platform::ScriptLock::Hold hold;
  owner_.store(nullptr, std::memory_order_release);
}

void CwndScadaThread::setScript(std::string text) {
  std::lock_guard<std::mutex> hold(scriptGuard_);
  script_ = std::move(text);
}

std::string CwndScadaThread::script() const {
  std::lock_guard<std::mutex> hold(scriptGuard_);
  return script_;
}

void CwndScadaThread::detachFace(bool faceStays) {
  scada::ThreadFace* face = face_;
  if (face == nullptr) return;
  face_ = nullptr;
  {
    std::lock_guard<std::mutex> hold(face->guard_);
    face->thread_ = nullptr;
  }
  // Counts change under the script lock; the last one frees the face here.
  platform::ScriptLock::Hold hold;
  // Released as a script's "delete" releases an object: every later call answers 0, a
  // "delete" included. (A face nobody counts goes below instead; a face that is itself
  // going, at the runtime's final "delete", is not sent another.)
  if (faceListed_ && faceStays) objmodel::sendCall(face, "delete", nullptr, {});
  faceValue_.clear();
  if (!faceListed_ && faceStays) delete face;
}

void CwndScadaThread::retire() {
  // Out of its window's reach from now on: a run that has not begun yet runs nothing.
  clearOwner();
  detachFace(true);
  if (calls_.load() > 0) {
    retirePending_ = true;  // the outermost call of the face disposes it
    return;
  }
  dispose();
}

void CwndScadaThread::retireFromScript() {
  if (retiring_) {
    detachFace(true);  // the window's stopAllThreads ends it
    return;
  }
  // Out of the window's list first, so a later stopAllThreads never reaches it.
  if (scada::ThreadOwner* window = owner()) window->forgetThread(this);
  retire();
}

void CwndScadaThread::leaveCall() {
  // Paired with enterCall: an unpaired leave would leave a pending retire undone.
  assert(calls_.load() > 0);
  if (--calls_ == 0 && retirePending_.exchange(false)) dispose();
}

// ---- its face --------------------------------------------------------------------------------

namespace scada {

CwndScadaThread* ThreadFace::target(YUB_IEntry* self) {
  return static_cast<ThreadFace*>(self)->thread_;
}

void ThreadFace::endContent() noexcept {
  if (CwndScadaThread* attached = thread()) attached->retireFromScript();
}

void ThreadFace::destroy() noexcept {
  // A face goes while its thread lives when nobody counts it (a "delete" without a
  // runtime) or at the runtime's final "delete" (its end lets go of every listed object).
  if (CwndScadaThread* attached = thread()) {
    attached->detachFace(false);
    attached->retireFromScript();
  }
  delete this;
}

uint8_t ThreadFace::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (ended()) return answerEnded(record);
  const bool isDelete = std::strcmp(record->name, "delete") == 0;
  CwndScadaThread* attached = thread();
  // The thread has gone: the face answers as a released object does.
  if (attached == nullptr) return isDelete ? answerDelete(record) : 0;
  const YUB_Container* table = methodTable();
  // The table itself for a program that reads what a thread object answers (module_protocol.h).
  if (record->name == objmodel::kTableQuery) return objmodel::dispatchByName(this, table, record);
  if (table->findMethod(record->name) == nullptr) return 0;
  if (runsAnywhere(record->name)) {
    std::lock_guard<std::mutex> hold(guard_);
    if (thread_ == nullptr) return 0;
    return objmodel::dispatchByName(this, table, record);
  }
  if (attached->isCurrent() && std::strcmp(record->name, "endThread") == 0) {
    attached->stop(-1);  // ending itself: marked to stop, never waited for
    return 1;
  }
  if (scada::offGuiThread()) return scada::entryOnGuiThread(this, record);
  if (isDelete) return answerDelete(record);
  // On the GUI thread: the thread retires only there (or under the caller's script lock).
  attached = thread();
  if (attached == nullptr) return 0;
  attached->enterCall();
  const uint8_t answer = objmodel::dispatchByName(this, table, record);
  attached->leaveCall();
  return answer;
}

}  // namespace scada
