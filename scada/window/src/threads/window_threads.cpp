// The page window's side of its worker threads: making them, the threads scripts took out
// of its list ("killThreadObj"), stopping them all, and the three window methods.
#include <algorithm>
#include <cassert>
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
constexpr auto kGraceStep = std::chrono::milliseconds(20);
// How long cancelled threads are given before each is stopped in turn (as a stop's own
// cancellation waits).
constexpr auto kCancelWait = std::chrono::milliseconds(200);

bool runs(const CwndScadaThread* thread) { return thread->hasHandle() && thread->state() == 1; }

}  // namespace

CwndScadaThread* CwndSCADA::newThread() {
  return threads_.add(scada::ThreadList::Owned(new CwndScadaThread(this)));
}

bool CwndSCADA::removeThread(YUB_IEntry* face) {
  // Still stopped by page loads and the window's end, never retired by the window.
  threads_.takeOut(face);
  return true;
}

void CwndSCADA::forgetThread(CwndScadaThread* thread) { threads_.forget(thread); }

void CwndSCADA::stopAllThreads() {
  // No thread starts until this stop is over: the stop takes the list as it is now, and the
  // calls its waits serve may ask for threads (scada::PagePhase).
  scada::PagePhase::Stopping stopping(phase_);
  std::vector<scada::ThreadList::Owned> owned = threads_.takeAll();
  // Their end is this call's: a script deleting one meanwhile only lets its face go.
  for (const auto& thread : owned) thread->markRetiring();
  std::vector<CwndScadaThread*> removed;
  for (CwndScadaThread* thread : threads_.takenOut())
    if (thread->hasHandle()) removed.push_back(thread);
  if (owned.empty() && removed.empty()) return;
  for (const auto& thread : owned)
    if (runs(thread.get())) thread->setState(0);
  for (CwndScadaThread* thread : removed)
    if (runs(thread)) thread->setState(0);
  // Whether any of them has a run that has not yet come to its end and that this thread may
  // wait for. A thread whose call this thread is serving (a worker deleting or reloading its
  // own window) ends only after this stop returns: it is asked to stop like the others and
  // not waited for, as a stop never waits on its caller (yub_WorkThread::stop). Waiting for it
  // would spend the whole grace for nothing, and the calls served meanwhile (other windows
  // deleted by their own workers) would each spend theirs inside it.
  const auto anyRunning = [&] {
    const auto running = [](const CwndScadaThread* t) {
      return t->hasHandle() && t->state() >= 0 && !t->waitsOnCaller();
    };
    return std::any_of(owned.begin(), owned.end(), [&](const auto& t) { return running(t.get()); }) ||
           std::any_of(removed.begin(), removed.end(), running);
  };
  {
    // One grace second for all together, over as soon as none runs (closing a page whose
    // threads sit idle takes no time); the script lock is let go meanwhile and the threads'
    // calls to the GUI thread are served.
    platform::BlockingRegion region;
    const auto waitWhileRunning = [&](std::chrono::milliseconds limit) {
      const auto until = std::chrono::steady_clock::now() + limit;
      for (auto now = std::chrono::steady_clock::now(); now < until && anyRunning();
           now = std::chrono::steady_clock::now())
        gui::waitServingHandedCalls(std::min<std::chrono::milliseconds>(
            kGraceStep, std::chrono::ceil<std::chrono::milliseconds>(until - now)));
    };
    // At the program's end every run had its one grace already (stopAllRunsOnce): a window
    // waits for none of its own, however many windows go after it.
    const bool ending = yub_WorkThread::programEnding();
    if (!ending) waitWhileRunning(kGrace);
    // Past the grace every thread still running is cancelled before the lock is taken back:
    // one whose native call keeps the script lock (looking only at the stop) would keep
    // this thread waiting for it. The stops below then find them ended.
    if (anyRunning()) {
      for (const auto& thread : owned) thread->cancel();
      for (CwndScadaThread* thread : removed) thread->cancel();
      if (!ending) waitWhileRunning(kCancelWait);
    }
  }
  for (auto& thread : owned) {
    thread->stop(0);
    thread.reset();  // retired: scripts still holding its face get 0 from now on
  }
  for (CwndScadaThread* thread : removed) thread->stop(0);
}

void CwndSCADA::askThreadsToStop(bool cancel) {
  const auto ask = [cancel](CwndScadaThread* thread) {
    if (!runs(thread) && !(cancel && thread->hasHandle())) return;
    if (runs(thread)) thread->setState(0);
    if (cancel) thread->cancel();
  };
  for (CwndScadaThread* thread : threads_.all()) ask(thread);
  for (CwndScadaThread* thread : threads_.takenOut()) ask(thread);
}

void CwndSCADA::cutThreadsLoose() {
  for (CwndScadaThread* thread : threads_.releaseTakenOut()) thread->clearOwner();
}

namespace scada::threads {

uint8_t asynRunScript(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string script;
  if (!objmodel::argcIs(r, 1) || !stringArg(r, 0, script)) return 0;
  // A window that has ended or is ending makes no threads, nor one that is stopping them.
  if (!static_cast<CwndSCADA*>(self)->mayStartThread()) return 0;
  CwndScadaThread* thread = static_cast<CwndSCADA*>(self)->newThread();
  thread->setScript(std::move(script));
  thread->start();
  if (r->result != nullptr) r->result->setObject(thread->face());
  return 1;
}

uint8_t newThreadObj(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0) || !static_cast<CwndSCADA*>(self)->mayStartThread()) return 0;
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
