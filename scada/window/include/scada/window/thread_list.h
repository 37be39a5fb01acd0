// The worker threads of one page window. The list owns the threads in it: one that leaves
// it other than through takeOut or forget retires (its face lets go, then it ends; see
// CwndScadaThread::retire). The threads a script took out ("killThreadObj") are kept apart:
// the window still stops them at every page load and at its end, but their end is their
// face's, never the window's. GUI thread only.
#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "objmodel/abi.h"

class CwndScadaThread;

namespace scada {

class ThreadList {
public:
  struct Retire {
    void operator()(CwndScadaThread* thread) const noexcept;
  };
  using Owned = std::unique_ptr<CwndScadaThread, Retire>;

  ThreadList() = default;
  ThreadList(const ThreadList&) = delete;
  ThreadList& operator=(const ThreadList&) = delete;

  // Appends the thread, owned from now on; the thread itself.
  CwndScadaThread* add(Owned thread);
  // The owned thread with that face goes to the taken-out ones (neither stopped nor
  // retired); false when no owned thread has it.
  bool takeOut(YUB_IEntry* face);
  // The thread leaves the list without retiring: its own end is under way.
  void forget(CwndScadaThread* thread);
  // Every owned thread, handed to the caller; the list owns none after.
  std::vector<Owned> takeAll() { return std::exchange(owned_, {}); }
  // The taken-out threads; releaseTakenOut lets go of them (the window's end).
  const std::vector<CwndScadaThread*>& takenOut() const { return takenOut_; }
  std::vector<CwndScadaThread*> releaseTakenOut() { return std::exchange(takenOut_, {}); }

  // The owned threads, still owned by the list.
  std::vector<CwndScadaThread*> all() const;
  std::size_t size() const { return owned_.size(); }
  bool empty() const { return owned_.empty(); }
  bool owns(const CwndScadaThread* thread) const;

private:
  std::vector<Owned> owned_;
  std::vector<CwndScadaThread*> takenOut_;
};

}  // namespace scada
