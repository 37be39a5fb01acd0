// The page window's side of its worker threads: the list it owns, the threads scripts took
// out of it ("killThreadObj"), stopping them all, and the three window methods.
#include <algorithm>
#include <chrono>
#include <thread>

#include "gui/gui_thread.h"
#include "objmodel/named_call.h"
#include "page_values.h"
#include "platform/blocking_region.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/work_thread.h"
#include "thread_methods.h"

using scada::values::stringArg;

namespace {

constexpr auto kGrace = std::chrono::milliseconds(1000);

bool runs(const CwndScadaThread* thread) { return thread->hasHandle() && thread->state() == 1; }

}  // namespace

CwndScadaThread* CwndSCADA::newThread() {
  auto* thread = new CwndScadaThread(this);
  threads_.push_back(thread);
  return thread;
}

bool CwndSCADA::removeThread(YUB_IEntry* face) {
  auto at = std::find_if(threads_.begin(), threads_.end(), [&](CwndScadaThread* thread) {
    return face != nullptr && thread->face() == face;
  });
  if (at != threads_.end()) {
    // Still stopped by page loads and the window's end, never deleted by the window.
    removedThreads_.push_back(*at);
    threads_.erase(at);
  }
  return true;
}

void CwndSCADA::forgetThread(CwndScadaThread* thread) {
  std::erase(threads_, thread);
  std::erase(removedThreads_, thread);
}

void CwndSCADA::stopAllThreads() {
  std::vector<CwndScadaThread*> owned = std::move(threads_);
  threads_.clear();
  // Their end is this call's: a script deleting one meanwhile only lets its face go.
  for (CwndScadaThread* thread : owned) thread->markRetiring();
  std::vector<CwndScadaThread*> removed;
  for (CwndScadaThread* thread : removedThreads_)
    if (thread->hasHandle()) removed.push_back(thread);
  if (owned.empty() && removed.empty()) return;
  for (CwndScadaThread* thread : owned)
    if (runs(thread)) thread->setState(0);
  for (CwndScadaThread* thread : removed)
    if (runs(thread)) thread->setState(0);
  {
    // One grace second for all together; the script lock is let go meanwhile.
    platform::BlockingRegion region;
    gui::waitServingHandedCalls(kGrace);  // the threads' calls to the GUI thread are served
  }
  for (CwndScadaThread* thread : owned) {
    thread->stop(0);
    thread->retire();  // scripts still holding its face get 0 from now on
  }
  for (CwndScadaThread* thread : removed) thread->stop(0);
}

void CwndSCADA::cutThreadsLoose() {
  for (CwndScadaThread* thread : removedThreads_) thread->clearOwner();
  removedThreads_.clear();
}

namespace scada::threads {

uint8_t asynRunScript(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string script;
  if (!objmodel::argcIs(r, 1) || !stringArg(r, 0, script)) return 0;
  CwndScadaThread* thread = static_cast<CwndSCADA*>(self)->newThread();
  thread->setScript(std::move(script));
  thread->start();
  if (r->result != nullptr) r->result->setObject(thread->face());
  return 1;
}

uint8_t newThreadObj(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  CwndScadaThread* thread = static_cast<CwndSCADA*>(self)->newThread();
  if (r->result != nullptr) r->result->setObject(thread->face());
  return 1;
}

uint8_t killThreadObj(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 1)) return 0;
  YUB_X* arg = objmodel::argAt(r, 0);
  YUB_IX* value = arg != nullptr ? arg->deref() : nullptr;
  YUB_IEntry* object = value != nullptr ? value->getObject() : nullptr;
  return static_cast<CwndSCADA*>(self)->removeThread(object) ? 1 : 0;
}

}  // namespace scada::threads
