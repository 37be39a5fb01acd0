// The list that owns a page window's worker threads (thread_list.h).
#include "scada/window/thread_list.h"

#include <algorithm>
#include <cassert>

#include "scada/window/work_thread.h"

namespace scada {

// Retire is the list's deleter: dropping an Owned pointer retires the thread (owner cleared, face
// detached, then disposed) instead of deleting it.
void ThreadList::Retire::operator()(CwndScadaThread* thread) const noexcept { thread->retire(); }

CwndScadaThread* ThreadList::add(Owned thread) {
  // A thread may sit in only one of the two lists, and only once.
  assert(thread != nullptr && !owns(thread.get()) &&
         std::find(takenOut_.begin(), takenOut_.end(), thread.get()) == takenOut_.end());
  owned_.push_back(std::move(thread));
  return owned_.back().get();
}

// A null face matches nothing and yields false; a matched thread leaves owned_ unretired, kept in
// takenOut_ so stopAllThreads still stops it.
bool ThreadList::takeOut(YUB_IEntry* face) {
  auto at = std::find_if(owned_.begin(), owned_.end(), [&](const Owned& thread) {
    return face != nullptr && thread->face() == face;
  });
  if (at == owned_.end()) return false;
  takenOut_.push_back(at->release());
  owned_.erase(at);
  return true;
}

// A thread found in neither list is ignored; it leaves both without being retired.
void ThreadList::forget(CwndScadaThread* thread) {
  auto at = std::find_if(owned_.begin(), owned_.end(),
                         [&](const Owned& owned) { return owned.get() == thread; });
  if (at != owned_.end()) {
    at->release();  // the caller ends it
    owned_.erase(at);
  }
  std::erase(takenOut_, thread);
}

// Copies only owned_'s pointers; taken-out threads are not included.
std::vector<CwndScadaThread*> ThreadList::all() const {
  std::vector<CwndScadaThread*> threads;
  threads.reserve(owned_.size());
  for (const Owned& thread : owned_) threads.push_back(thread.get());
  return threads;
}

bool ThreadList::owns(const CwndScadaThread* thread) const {
  return std::any_of(owned_.begin(), owned_.end(),
                     [&](const Owned& owned) { return owned.get() == thread; });
}

}  // namespace scada
