// Worker threads of a page window. A thread object runs one operating-system thread at a
// time; its script face lets page scripts start it, poll and change its state and end it.
//
// No thread is ever killed. Ending a thread that does not stop by itself raises its
// cancellation (platform::ThreadStop): the interpreter ends that thread's script frames at
// the next instruction, and blocking natives (sleeps, lock and event waits, waits for the
// GUI thread) give up within 50 ms. A thread still running 200 ms later is stuck in a native
// call that does not honour the stop: it is abandoned (detached, state -1, one debug-output
// line); its object is handed to it and freed when it ends, and the runner it runs on stays
// alive through the run's own counted reference. A thread's system resources go as soon as
// its run ends.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "objmodel/abi.h"
#include "objmodel/value.h"
#include "platform/thread_stop.h"

class CwndScadaThread;

namespace scada {
// What a page window's thread needs of its window: the run of a script on the page's
// runner, whether the window still runs scripts, whether a thread of it may start now (not
// while the window stops its threads: the stop would miss it), and the end of a thread it
// listed.
class ThreadOwner {
public:
  virtual bool runScriptText(const char* text) = 0;
  virtual bool stopped() const = 0;
  virtual bool mayStartThread() const = 0;
  virtual void forgetThread(CwndScadaThread* thread) = 0;

protected:
  ~ThreadOwner() = default;
};
}  // namespace scada

class yub_WorkThread {
public:
  yub_WorkThread();
  yub_WorkThread(const yub_WorkThread&) = delete;
  yub_WorkThread& operator=(const yub_WorkThread&) = delete;

  // False when state is 0 or 1 (one thread at a time), while a stop of this object waits
  // (its waits serve other threads' calls, and one of them may ask for a start) or when no
  // thread could be made (state back to -1); else state 1 and a new thread runs `run`.
  bool start();
  // Asks the thread to stop (state 0) and polls every 50 ms until it ends, up to
  // 50,000 ms or `timeoutMs` (negative: no limit of its own); a thread still running then
  // is cancelled (see above). When that would wait on the caller (waitsOnCaller) it only
  // marks it to stop.
  virtual void stop(int32_t timeoutMs);
  // Raises the cancellation of a run that has not ended (as a stop that gave up polling
  // does) without waiting for it: a caller stopping several threads asks them all before it
  // waits for the script lock again, which one of them may hold in a native call.
  void cancel();
  // The thread body; its result is the thread's exit code.
  virtual int run() = 0;

  // -1 not running, 1 running, 0 asked to stop.
  int32_t state() const { return state_.load(std::memory_order_acquire); }
  void setState(int32_t value) { state_.store(value, std::memory_order_release); }
  // Whether a run was started and not yet closed (ended and waited for, or abandoned).
  bool hasHandle() const { return hasRun_.load(std::memory_order_acquire); }
  // Whether the calling thread is this object's running thread.
  bool isCurrent() const { return current() == this; }
  // The thread object whose thread is calling, or null.
  static yub_WorkThread* current();
  // Whether waiting for this thread would wait on the caller: it is the calling thread, or
  // a thread whose call the calling (GUI) thread is running while that thread waits, at any
  // depth (a worker's call to the GUI thread may serve another worker's call, which ends
  // the first worker's window).
  bool waitsOnCaller() const;

  // While it lives, the calling thread runs a call on behalf of `requester` (a worker
  // waiting for the GUI thread); null: nobody's.
  class ServingScope {
  public:
    explicit ServingScope(const yub_WorkThread* requester);
    ~ServingScope();
    ServingScope(const ServingScope&) = delete;
    ServingScope& operator=(const ServingScope&) = delete;

  private:
    friend class yub_WorkThread;
    const yub_WorkThread* requester_;
    const ServingScope* outer_;  // the scope this one nests in
  };

  // Ends the object: stops its thread first, then deletes it, or hands it to its thread
  // when that still runs (freed at its end). When that would wait on the caller
  // (waitsOnCaller) it only marks the run to stop and hands the object over: a thread never
  // waits on itself.
  void dispose();

  // How many thread objects exist (abandoned ones until their thread frees them).
  static int alive() { return alive_.load(); }

  // Asks every run of the process that has not ended to stop, and waits for them all,
  // without limit (no thread is ever killed): the module's end, before the runtime frees
  // what the runs use (their runners, the windows' objects) and the module's code goes.
  // The calling thread's script lock is let go meanwhile and, on the GUI thread, the runs'
  // calls to it are served.
  static void endAllRuns();
  // Asks every run of the process that has not ended to stop, without waiting for them.
  static void cancelAllRuns();
  // The program's end, once: every run of every window is asked to stop at once and all of
  // them are waited for together, at most `grace` in all however many windows there are
  // (the calling thread's script lock let go and, on the GUI thread, the runs' calls to it
  // served meanwhile). From then on no run starts and no stop waits: a window's own stop
  // finds its runs ended, or abandons those still in a native call (they free themselves
  // when they end, and the module's end waits for them, endAllRuns). Answers whether every
  // run ended within the grace. Later calls do nothing until the module's end
  // (endAllRuns) makes the process's runs startable again.
  static bool stopAllRunsOnce(std::chrono::milliseconds grace);
  // Whether the program's end has stopped every run (stopAllRunsOnce) and no stop waits.
  static bool programEnding() { return ending_.load(std::memory_order_acquire); }
  // The one grace period of the program's end.
  static constexpr std::chrono::milliseconds kEndGrace{1000};
  // While the answer lives, the program's end (the application's aboutToQuit: its last
  // window closed, or exit) stops every run at once (stopAllRunsOnce, one grace for all):
  // the windows go next, and none of them waits for its workers again. Null without an
  // application (a console host, whose runtime's end does the same, see the module).
  // Made and let go on the GUI thread.
  static std::shared_ptr<void> cancelRunsAtProgramEnd();

  // Test seam: when set, making a thread fails as the system would refuse it.
  static std::atomic<bool> refuseCreation;

protected:
  virtual ~yub_WorkThread();
  std::atomic<int32_t> state_{-1};

private:
  struct Run;  // what the object shares with its running thread
  static std::atomic<bool> ending_;  // stopAllRunsOnce ran; endAllRuns clears it
  // Raises the cancellation and waits up to 200 ms; then joins or abandons the thread.
  void forceEnd();
  // Waits up to `limit` for the run's end; true when it ended.
  bool waitForEnd(std::chrono::milliseconds limit);
  // Waits for the run's end (when one was started and not abandoned).
  void closeHandle();

  // The operating-system thread is detached as soon as it starts: it is gone the moment its
  // run ends, whether or not anyone waits for it (a page may start thousands).
  std::atomic<bool> hasRun_{false};
  std::shared_ptr<Run> run_;
  // Stops of this object under way (they wait for the run they know).
  std::atomic<int> stopping_{0};
  class Stopping;
  static std::atomic<int> alive_;
};

namespace scada {
class ThreadFace;
}

// A page window's worker. Scripts never hold it: they hold its face (scada::ThreadFace), a
// small counted object that passes their calls on while the thread lives and answers 0, as
// a released object does, once the thread has gone (the window stopped and freed it, or a
// script deleted it). The window owns the thread; its face lives as long as a value holds it.
class CwndScadaThread final : public yub_WorkThread {
public:
  explicit CwndScadaThread(scada::ThreadOwner* owner);
  // Seeds this thread's random numbers, runs the script on the owner (nothing once the
  // owner has gone or is ending), then state -1.
  int run() override;
  // One of the five methods on this thread (the face passes them on).
  uint8_t dispatch(YUB_CallRecord* record) noexcept;

  // What scripts hold: the face, counted by the runtime's life-cycle list when there is
  // one (without one the thread owns it); null once the thread has retired.
  YUB_IEntry* face() const;

  // The window, while the thread is in its lists and the window has not ended: the
  // window's end and the thread's retirement clear it under the script lock, so a run that
  // reads it under that lock never finds a window that has gone.
  scada::ThreadOwner* owner() const { return owner_.load(std::memory_order_acquire); }
  // The owner window is going, or the thread left it: a later start runs nothing.
  void clearOwner();
  // Whether a new run may start: the window lives, is not ending and starts threads now
  // (ThreadOwner::mayStartThread), and the thread is not being ended by it.
  bool mayRun() const;
  // The text the next start runs (set from the GUI thread while a run may read it).
  void setScript(std::string text);
  std::string script() const;

  // The end of the thread object: the face lets go of it (scripts' later calls answer 0),
  // then the thread is disposed (see dispose), or, while a call of its face runs on it,
  // when that call returns.
  void retire();
  // The window's stopAllThreads owns this thread's end from now on: a script's "delete"
  // only lets the face go.
  void markRetiring() { retiring_ = true; }
  // The script's "delete" through the face: out of the owner's list and retired (only the
  // face let go while the window is ending it).
  void retireFromScript();

  // Brackets a call of the face that works on this thread: a retire meanwhile waits for the
  // outermost one (a stop's polls serve other threads' calls, and one of them may end it).
  void enterCall() { ++calls_; }
  void leaveCall();

protected:
  ~CwndScadaThread() override;

private:
  friend class scada::ThreadFace;
  // The face lets go of this thread; the thread's count on the face goes (a face nobody
  // counts is deleted, and a listed one released, unless it is the one going: faceStays
  // false).
  void detachFace(bool faceStays);

  std::atomic<scada::ThreadOwner*> owner_;
  mutable std::mutex scriptGuard_;
  std::string script_;
  scada::ThreadFace* face_ = nullptr;
  YUB_X faceValue_;  // the thread's count on a listed face
  bool faceListed_ = false;
  bool retiring_ = false;
  std::atomic<int> calls_{0};
  std::atomic<bool> retirePending_{false};
};
