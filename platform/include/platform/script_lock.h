// The script lock: the one lock of the process that every thread holds while it runs script
// code (or touches what scripts share: page windows, their bricks and values). Script values
// are counted and shared freely between runners, pages and windows, with references into
// containers that are not counted; only one thread at a time may therefore work on them.
//
// - Recursive: nested runs, event loops of modal dialogs and menus on the GUI thread.
// - Held across a wait only where the wait says so: every blocking region (a sleep, a stop
//   poll, a lock or event wait) lets it go completely and takes it back afterwards
//   (platform::BlockingRegion); a wait for the GUI thread lends it instead (below).
// - Fair, with the GUI thread first: a thread asking for it asks the holder to hand it over
//   (the holder's ThreadStop yield request). The interpreter serves that request only at an
//   instruction boundary where the running thread's script frames borrow nothing (no
//   reference into a container taken mid-statement, see script/src/quiet_points.cpp). The
//   GUI thread is never asked; a thread that let it go while others waited takes it back
//   only after one of them had it.
// - Lent: a holder that waits for work it handed to the GUI thread lends the lock to that
//   thread, so no third thread runs between the holder's statement and its GUI work; the
//   GUI thread, while it waits for the lock, runs the work handed to it (wait service).
// - Everyone's during a modal loop (a dialog, a message box, a menu) on the GUI thread, as
//   between the events of the main loop (ModalLoop, below).
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/blocking_region.h"
#include "platform/export.h"
#include "platform/thread_stop.h"

namespace platform {

class PLATFORM_API ScriptLock final : public ReleasableLock {
public:
  // The process's one lock.
  static ScriptLock& instance() noexcept;

  // Waits without a bound. The priority (GUI) thread never may while another thread holds
  // it, outside work that thread lent it: the GUI thread would wait for as long as the
  // holder likes (a worker's native call that never hands over). Such a take is counted
  // (tests read unboundedTakes) and, in debug builds run with YUB_SCRIPT_LOCK_CHECK=abort or
  // set so by setUnboundedTakeCheck, aborts the program with a message naming the rule (the
  // display tests run every program they drive so). The GUI thread's own work uses
  // lockWithin, or keeps or parks what cannot wait.
  void lock() noexcept;
  enum class UnboundedTake { abort, count };
  void setUnboundedTakeCheck(UnboundedTake check) noexcept { unboundedCheck_.store(check); }
  // The priority thread's unbounded takes while another thread held the lock, so far.
  std::uint64_t unboundedTakes() const noexcept { return unboundedTakes_.load(); }
  // Takes it as lock() does unless the calling thread is asked to stop first (its
  // ThreadStop, checked before and while it waits): then it gives up, holds nothing and
  // answers false. What a worker thread's run takes first, so a worker queued behind a
  // long holder can always be stopped and joined. Giving up keeps the hand-over order of
  // the others; a thread that already holds it just counts another level.
  bool lockUnlessStopped() noexcept;
  // Takes it as lock() does unless it cannot be had within `limit` (or the calling thread is
  // asked to stop first): then it gives up, holds nothing and answers false. What the GUI
  // thread's own work takes when it may be left undone (a page's tick, paint or input, a
  // close): a holder that neither hands over nor lets go (native work that never reaches a
  // hand-over) keeps that work waiting, never the thread. Work handed to the waiting thread
  // meanwhile (its wait service) starts the limit again: a holder waiting for that thread is
  // no such holder. A thread that already holds it just counts another level.
  bool lockWithin(std::chrono::milliseconds limit) noexcept;
  void unlock() noexcept;
  // True when the calling thread holds it (or holds it lent).
  bool heldByCaller() const noexcept;
  int releaseAll() noexcept override;
  void retake(int depth) noexcept override;

  // The thread that goes first and is never asked to hand over (the GUI thread), told
  // apart by a test the GUI layer installs; and what that thread runs while it waits for
  // the lock (the work other threads handed to it; true when it ran any). Installed once,
  // before other threads start.
  using ThreadTest = bool (*)();
  using WaitService = bool (*)();
  void setPriorityThread(ThreadTest isPriority, WaitService serve) noexcept;

  // The holder lends the lock to the priority thread while it waits for work it handed
  // there: the lock is reserved for that work (run inside a ServeLent scope on the
  // priority thread) and for the holder taking it back (endLend). Answers whether it was
  // lent (the caller holds it and is not the priority thread). Work that itself waits in a
  // blocking region opens the lock to everyone until it takes it back.
  bool lendToPriorityThread() noexcept;
  void endLend() noexcept;
  // Lent work waiting (a blocking region on the priority thread, for a thread it stops,
  // say) opens the lend to every thread until it is back, whether or not it holds the lock
  // meanwhile: the threads it waits for may need the lock to reach their end. Its waits
  // nest (work it serves in one may wait again), so each counts. Answers whether it opened
  // it; the region closes what it opened after taking its levels back.
  bool openLendForWait() noexcept;
  void closeLendAfterWait() noexcept;
  // Marks work handed over by another thread while it runs on the priority thread.
  class PLATFORM_API ServeLent {
  public:
    ServeLent() noexcept;
    ~ServeLent();
    ServeLent(const ServeLent&) = delete;
    ServeLent& operator=(const ServeLent&) = delete;

  private:
    bool outer_;
  };

  // A modal loop on the priority thread (a dialog, a message box, a menu) lets every thread
  // take its turns while it runs, as the main event loop does: the levels the caller holds
  // are let go for the scope (a blocking region) and, when the loop runs as work another
  // thread lent the lock to, the lend is opened to every thread until the scope ends. The
  // loop's own handlers take the lock as they would in the main loop. Whatever the caller
  // keeps across the loop (bricks, windows, values of scripts) may have gone meanwhile and
  // is checked again afterwards.
  class PLATFORM_API ModalLoop {
  public:
    ModalLoop() noexcept;
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

  private:
    BlockingRegion region_;  // made first, so the levels are let go before the lend opens
    bool opened_ = false;
  };

  // Holds the lock for a scope, unless the calling thread is asked to stop while it waits
  // for it (see lockUnlessStopped): check held().
  class HoldUnlessStopped {
  public:
    HoldUnlessStopped() noexcept : held_(instance().lockUnlessStopped()) {}
    ~HoldUnlessStopped() {
      if (held_) instance().unlock();
    }
    bool held() const noexcept { return held_; }
    HoldUnlessStopped(const HoldUnlessStopped&) = delete;
    HoldUnlessStopped& operator=(const HoldUnlessStopped&) = delete;

  private:
    bool held_;
  };

  // Holds the lock for a scope when it can be had within the limit (see lockWithin): check
  // held().
  class HoldWithin {
  public:
    explicit HoldWithin(std::chrono::milliseconds limit) noexcept
        : held_(instance().lockWithin(limit)) {}
    ~HoldWithin() {
      if (held_) instance().unlock();
    }
    bool held() const noexcept { return held_; }
    HoldWithin(const HoldWithin&) = delete;
    HoldWithin& operator=(const HoldWithin&) = delete;

  private:
    bool held_;
  };

  // Holds the lock for a scope.
  class Hold {
  public:
    Hold() noexcept { instance().lock(); }
    ~Hold() { instance().unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
  };

private:
  ScriptLock() = default;
  bool isPriority() const noexcept;
  // How a wait for the lock came about: a first level (lock), the levels a blocking region
  // let go of (retake), or the lender taking its lock back (endLend).
  enum class Take { first, retake, endLend };
  // Waits for the lock and takes it with `depth` levels; with `giveUpOn`, gives up once
  // that stop request is set, with `patience`, once it waited that long since it began or
  // last ran work handed to it (answers false, nothing taken).
  bool acquire(int depth, Take take, const ThreadStop* giveUpOn = nullptr,
               const std::chrono::milliseconds* patience = nullptr);
  void releaseLocked();
  void checkUnboundedTake() noexcept;

  mutable std::mutex guard_;
  std::condition_variable changed_;
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;            // the owner's levels; only the owner changes it
  bool lent_ = false;        // reserved for the priority thread's lent work and the lender
  int lentOpen_ = 0;         // blocking regions the lent work waits in: anyone may take it
  int lentDepth_ = 0;        // the lender's levels, given back by endLend
  int modalOpen_ = 0;        // modal loops of lent work running: the lend is everyone's
  int waiting_ = 0;          // threads waiting for it
  int priorityWaiting_ = 0;  // of them, the priority thread
  std::thread::id yielder_;  // let it go while others waited: waits until one had it
  std::shared_ptr<ThreadStop> holderStop_;
  std::atomic<ThreadTest> isPriority_{nullptr};
  std::atomic<WaitService> serve_{nullptr};
#ifdef NDEBUG
  std::atomic<UnboundedTake> unboundedCheck_{UnboundedTake::count};
#else
  std::atomic<UnboundedTake> unboundedCheck_{UnboundedTake::abort};
#endif
  std::atomic<std::uint64_t> unboundedTakes_{0};
};

}  // namespace platform
