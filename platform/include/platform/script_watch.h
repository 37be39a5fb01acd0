// The watch over scripts that hold the GUI thread. A script that loops there keeps every
// window of the program from painting and answering; once it has held the thread for the
// limit, the user is asked whether to stop it or wait, as browsers ask about a slow page
// script.
//
// - The script engine marks every call into a script runner (enterRun, leaveRun); on the
//   watched thread those calls are the thread's script runs, nested ones included.
// - The GUI layer reports the watched thread's passes through an event loop
//   (eventLoopPassed, from a timer that fires in every loop, nested ones included): while
//   they come, the thread answers its user, however long a script waiting in a message box
//   of its own has been running.
// - A watchdog thread raises the watched thread's ask request (ThreadStop::kAsk) once runs
//   have held the thread for the limit without a pass; the interpreter calls ask at its next
//   instruction boundary, which puts the question (the installed Question: a message box
//   with its own event loop, so painting goes on). On Stop the thread's stop request is set
//   until the run the question was about has returned: its frames end at their next
//   boundary and the waits they make give up. That run is everything the thread started
//   since it last passed through an event loop; runs started before (a script that opened
//   the message box in whose loop the slow one runs) go on.
// - The request is for the run that was innermost when it was raised. A run entered above it
//   since (a page's timer that the loop of a menu the raised run opened starts, say) did not
//   hold the thread: at its boundary the request is put off until the raised run is the
//   innermost again, and that run is timed from then on. A pass through an event loop
//   before the question is put withdraws the request: the thread answers its user again.
// - While the question is open, the runner whose code is paused is reported by paused(): its
//   page's events wait or are dropped rather than run inside the paused code.
// - A script that called a long native wait (a sleep, a lock or event wait, a wait for a
//   program) reaches no instruction boundary until the wait ends. The runner running on the
//   thread therefore installs an asker (SlowRunAskerScope), and every native wait checks at
//   each of its slices through stopRequestedInWait (thread_stop.h): a pending ask request is
//   served there by the asker, which puts the same question about the script's call. On
//   Wait the native waits out the rest of its time; on Stop the thread's stop request is set
//   and the wait gives up at once.
#pragma once
#include <chrono>
#include <string>

#include "platform/export.h"

namespace platform {

// How long a script may hold the GUI thread before the user is asked: about what browsers
// give a page's script before they ask. Long enough that a heavy but finite run (a big page's
// first load, sorting many rows on a slow machine) ends before anyone is bothered; short
// enough that the user still waits for the question instead of killing the program.
inline constexpr std::chrono::milliseconds kSlowScriptLimit{5000};
// YUB_SLOW_SCRIPT_MS in the environment (whole milliseconds, at least this) sets another
// limit for the process; the display tests shorten it so that a question comes sooner.
inline constexpr std::chrono::milliseconds kSlowScriptLimitFloor{100};

class PLATFORM_API ScriptWatch {
public:
  enum class Answer { Stop, Wait };
  // Asks the user about the script `what` names (GBK text); called on the watched thread.
  using Question = Answer (*)(const std::string& what);

  // The process's one watch.
  static ScriptWatch& instance() noexcept;

  // Watches the calling thread from now on, asking with `question` after `limit`. Meant for
  // the GUI thread, once per process; a later call from the same thread changes the
  // question and the limit only, one from another thread is ignored.
  void watchCallingThread(Question question, std::chrono::milliseconds limit) noexcept;
  // The limit YUB_SLOW_SCRIPT_MS names; kSlowScriptLimit without it, when it is not a whole
  // number or below kSlowScriptLimitFloor.
  static std::chrono::milliseconds limitFromEnvironment() noexcept;

  // A call into a script runner on the calling thread begins and ends (nothing on a thread
  // that is not watched).
  void enterRun() noexcept;
  void leaveRun() noexcept;
  // The watched thread passed through an event loop.
  void eventLoopPassed() noexcept;

  // At an instruction boundary of the watched thread that found the ask request: asks the
  // question about `what`, `owner` (the runner whose code runs there) paused meanwhile. True
  // when the user chose Stop (the thread's stop request is set, see above); false on Wait
  // (asked again after another limit), on another thread and without a question.
  bool ask(const void* owner, const std::string& what) noexcept;
  // True while a question about code of `owner` is open.
  bool paused(const void* owner) const noexcept;

private:
  ScriptWatch() = default;
  struct State;
  State& state() const noexcept;
};

// Puts the question about the script code running on the calling thread from inside a
// native wait (through ScriptWatch::ask, as the interpreter does at a boundary); `context`
// is what the installer gave.
using SlowRunAsker = void (*)(void* context) noexcept;

// Installs `asker` as the calling thread's asker while the scope lives and puts back the one
// installed before (scopes nest: a runner called from another runner's script asks about its
// own code, and the outer one's asker is back when it returns).
class PLATFORM_API SlowRunAskerScope {
public:
  SlowRunAskerScope(SlowRunAsker asker, void* context) noexcept;
  ~SlowRunAskerScope();
  SlowRunAskerScope(const SlowRunAskerScope&) = delete;
  SlowRunAskerScope& operator=(const SlowRunAskerScope&) = delete;

private:
  SlowRunAsker previous_;
  void* previousContext_;
};

}  // namespace platform
