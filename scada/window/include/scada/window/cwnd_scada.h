// CwndSCADA: the window that shows one SCADA page. It runs the page script with its own
// runner, builds the brick tree under the root group "$$I", paints it into a back buffer
// and answers hosts and page scripts by method name through its script face. The core is
// plain C++ over the window layer's handles (gui::Window); the Qt adapter (qt_adapter.h)
// only hands it paints and the widget's end.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/application.h"
#include "gui/gui_thread.h"
#include "gui/window.h"
#include "objmodel/abi.h"
#include "objmodel/script_object.h"
#include "objmodel/value.h"
#include "platform/script_lock.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/page_window.h"
#include "scada/window/page_design.h"
#include "scada/window/kept_input.h"
#include "scada/window/page_file.h"
#include "scada/window/page_input.h"
#include "scada/window/page_phase.h"
#include "scada/window/page_timeouts.h"
#include "scada/window/painted_page.h"
#include "scada/window/thread_list.h"
#include "scada/window/tips.h"
#include "scada/window/work_thread.h"

namespace gui {
class Dc;
}

namespace scada {
class ScadaWndFace;
class PageWidgetAdapter;
}  // namespace scada

class CwndSCADA : public objmodel::ScriptObject,
                  public scada::PageWindow,
                  public scada::PaintedPage,
                  public scada::ThreadOwner {
public:
  CwndSCADA();
  // releasePage, then the members go. No window event fires here.
  virtual ~CwndSCADA();
  // Deletes the bricks, releases the values (eventProcs, timeouts, runner, context), cuts
  // the context's forwarding face loose and destroys a still existing window. Once only.
  void releasePage();
  CwndSCADA(const CwndSCADA&) = delete;
  CwndSCADA& operator=(const CwndSCADA&) = delete;

  // ---- the script face: the method table, then the page context ----------------------------
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // ---- page loading -------------------------------------------------------------------------
  // Loads the page file (null: an empty page) with a copy of the context object's entries
  // (null: none): the old page's threads, timeouts and events go, a fresh runner runs the
  // file on a fresh context, and the brick tree is built from the "$$I" the script filled
  // (the .cpp says why in that order). True, unless the page file is past the budget of a
  // page text (platform::FileReason::tooLarge) or the window is closing: false, nothing
  // changed. A load asked for by a call another thread handed over inside this window's own
  // load is queued instead (scada::PagePhase): the window's tick carries it out afterwards,
  // with the object's entries as they are then; true.
  bool loadPage(const char* file, YUB_IEntry* contextObject) override;
  // The same load of a page file already looked at (objmodel::probePageFile): the named call
  // probes once and hands the probe over, so a load looks at the disk once.
  bool loadProbedPage(const platform::FileProbe& probe, YUB_IEntry* contextObject);
  // Sends the runner "runScript" with the text, holding a counted reference to the runner
  // for the run (a load from inside the script replaces the runner without freeing it).
  // False for a null or empty text or without a runner.
  bool runScriptText(const char* text) override;
  // Root to the client rectangle, its sons laid out, then the window event "onSize".
  void layoutRoot();
  bool setContextEntry(const char* name, YUB_X* value);
  bool getContextEntry(const char* name, YUB_X* out);
  bool setRunnerExternVar(const char* name, YUB_X* value);
  // The reload asked for by "reloadScadaFile" (timeouts().askReload), carried out with a
  // shallow copy of the context; nothing when none is pending.
  void reloadTick();
  // The load a handed-over call asked for inside the window's own load, carried out now;
  // nothing when none is queued. The tick calls it once no load or close is under way.
  void loadQueued();
  bool hasQueuedLoad() const { return queuedLoad_.has_value(); }
  // The window's loads and closes as handed-over calls see them: what they may start.
  const scada::PagePhase& phase() const { return phase_; }
  // Runs the due timeouts (PageTimeouts::runDue) until the page changes under them.
  void runDueTimeouts();
  // The page's timeouts and pending reload, which the 10 ms tick carries out.
  scada::PageTimeouts& timeouts() { return timeouts_; }

  // ---- events -------------------------------------------------------------------------------
  // The window event procedure of that name; nothing in design mode or without a text.
  void fireWndEvent(const char* name);
  // A brick event on `object` (a brick's property object or a window face), run in this
  // window's runner; nothing in design mode or once the window stopped. See the .cpp.
  bool fireBrickEvent(std::string_view name, YUB_IEntry* object) override;
  bool setEventObj(YUB_IEntry* object);
  // The control id for a window brick of `brick`'s type (first free from the kind's base).
  int newCtrlId(ScadaBrick* brick) const;
  // Runs a window event that hands its run an info object as the extern variable `var`
  // (erased after the run) holding the int entries given. Nothing without a procedure text.
  void fireWndEventWithInfo(const char* name, const char* var,
                            std::initializer_list<std::pair<const char*, int32_t>> entries);
  // A control's command notification (WM_COMMAND): the id folded, the real id kept in
  // the input's lastCtrlId, the brick found by it.
  void onControlCommand(int id, int code);
  // A web view's request for a new window, routed by the new-window decision.
  void routeNewWindow(const std::string& address, int flags);
  // Whether the window holds the mouse (the left button went down on it, or the pointer is
  // inside with the button up).
  bool hasCapture() const { return captured_; }
  // True once the window stopped running page scripts: ended by "delete" (its content goes
  // when the outermost run returns), released, or destroyed at the end of the run.
  bool stopped() const override { return doomed_ || endParked_ || released_ || ended(); }
  // Input kept because the page could not take it when it came (see kept_input.h).
  const scada::KeptInput& keptInput() const { return kept_; }
  // True while the window's close (its "onDestroy", then its workers' end) waits for the
  // script lock another thread keeps; the GUI thread went on.
  bool closePending() const { return closePending_; }
  // A "delete" for the window (the shared end). During a run of one of its scripts the
  // window answers nothing more at once and releases its page when the outermost run
  // returns; an unlisted window (or the runtime's final "delete") is destroyed then. A
  // window another object holds (a nested page's, owned by its brick; a dialog's page)
  // goes with its holder: refused (0).
  uint8_t deleteWindow(YUB_CallRecord* record) {
    return outer_ != nullptr || held_ ? 0 : answerDelete(record);
  }
  // The window belongs to another object, which ends it with itself (a dialog's page).
  void markHeld() { held_ = true; }

  // Marks a stretch of the window's own code that may run page scripts; the outermost
  // one carries out a deferred end on leaving, so nothing may touch the window after it.
  // It holds the script lock (the window's own code reads the bricks and values that page
  // scripts on other threads change), taken once the window is marked busy: waiting for the
  // lock runs calls other threads hand to the GUI thread, and one of them may end the window.
  // A load's or a close's scope marks that phase too (scada::PagePhase), under the lock like
  // everything scripts share: a load a handed call asks for while the lock is waited for runs
  // whole before this one starts, never inside it.
  //
  // Work the GUI thread starts on its own (a tick, a paint, input, a host's call, a close)
  // waits for the lock at most `within` (the kinds below): a worker's native call that
  // never hands the lock over keeps that work undone, never the GUI thread. Then entered()
  // is false and the stretch runs no page code: it returns at once (the scope still carries
  // out a deferred end when it goes). A close's phase is marked either way.
  //
  // Without a limit of its own a stretch is nested in one that holds the lock already (or
  // runs on another thread, which may wait): on the GUI thread it still waits at most
  // kHostCallWait, and its caller checks entered().
  class RunScope {
  public:
    explicit RunScope(CwndSCADA* window) : window_(window) {
      ++window_->busy_;
      held_ = takeForRun();
    }
    RunScope(CwndSCADA* window, scada::PagePhase::Kind phase) : window_(window) {
      ++window_->busy_;
      held_ = takeForRun();
      phase_.emplace(window_->phase_, phase, gui::handedCallDepth());
    }
    RunScope(CwndSCADA* window, std::chrono::milliseconds within) : window_(window) {
      ++window_->busy_;
      held_ = platform::ScriptLock::instance().lockWithin(within);
    }
    RunScope(CwndSCADA* window, scada::PagePhase::Kind phase, std::chrono::milliseconds within)
        : window_(window) {
      ++window_->busy_;
      held_ = platform::ScriptLock::instance().lockWithin(within);
      phase_.emplace(window_->phase_, phase, gui::handedCallDepth());
    }
    ~RunScope() {
      phase_.reset();       // before the window may end
      window_->leaveRun();  // may end the window
      if (held_) platform::ScriptLock::instance().unlock();
    }
    bool entered() const { return held_; }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

  private:
    static bool takeForRun() {
      platform::ScriptLock& lock = platform::ScriptLock::instance();
      if (lock.heldByCaller() || !gui::isGuiThread()) {
        lock.lock();
        return true;
      }
      return lock.lockWithin(kHostCallWait);
    }

    CwndSCADA* window_;
    bool held_ = true;
    std::optional<scada::PagePhase::Scope> phase_;
  };
  // How long the GUI thread's own work waits for the script lock (see RunScope). A tick
  // comes again 10 ms later and a paint is asked for again, so theirs are short; input
  // that cannot have it by kInputTry is kept and delivered in order once the lock frees
  // (kept_input.h); a host's call is answered, so it waits longer than any hand-over of a
  // busy machine and is refused with a line on the debug output past it (a load is kept
  // instead); a close asks the window's workers to stop and, past kCloseWait, runs its last
  // event later (lock_retry.h).
  static constexpr std::chrono::milliseconds kTickWait{50};
  // After a tick gave up, every window's ticks skip without waiting for this long: a page
  // and its toolbars tick every 10 ms, and a wait each would leave the GUI thread little
  // time for the user's keys and clicks.
  static constexpr std::chrono::milliseconds kTickBackOff{200};
  static constexpr std::chrono::milliseconds kPaintWait{100};
  static constexpr std::chrono::milliseconds kInputTry{50};
  static constexpr std::chrono::milliseconds kHostCallWait{1000};
  static constexpr std::chrono::milliseconds kCloseWait{1000};

  // The runtime's final "delete" reached the window's forwarding face while the window
  // lives (the runtime's end lets go of every object it lists): the window forgets it.
  void faceEnding(const scada::ScadaWndFace* face) noexcept;
  // Counts page loads: a handler that ran a script compares it before it uses brick
  // pointers taken earlier (the script may have loaded another page).
  uint64_t generation() const { return generation_; }

  // ---- worker threads (src/threads) -------------------------------------------------------
  // A thread object of this window (idle, state -1, empty script), owned by its list.
  CwndScadaThread* newThread();
  // Stops every thread of the list (one grace second for all, then stop (0) each) and
  // retires them (their faces, which scripts may still hold, answer 0 from then on); threads
  // scripts took out of the list are stopped too, not freed. Called at the start of every
  // page load, after "onDestroy" and when the page is released.
  void stopAllThreads();
  // Whether a thread of the window may start now: not while its threads are being stopped
  // or it is closing (scada::PagePhase), nor once it has ended.
  bool mayStartThread() const override {
    return !stopped() && !closePending_ && phase_.mayStartThread();
  }
  // Takes the thread with that face (the object scripts hold) out of the list (neither
  // stopped nor deleted); true.
  bool removeThread(YUB_IEntry* face);
  // A thread object going away: out of both lists.
  void forgetThread(CwndScadaThread* thread) override;
  const scada::ThreadList& threads() const { return threads_; }

  // ---- window ----------------------------------------------------------------------------
  // Creates the window as a child of `parent` (WS_CHILD added) with the id, an empty
  // rectangle, then shows it; the 10 ms timer starts. False when the parent is no window, or
  // while the window is closing or has ended.
  bool createWnd(int32_t parent, int id, uint32_t style) override;
  // Asks for a repaint of the whole window; during a paint it becomes a later update.
  void redrawWnd();
  void redrawWnd(gui::WindowRect part);
  // The whole paint into `dc`, a back buffer of width x height: white (unless the
  // background is transparent), "onPaintBgn", the bricks, the design-mode focus rectangle,
  // "onPaint", so each layer lies over the one before. The DC's handle lives for this call
  // only. False, nothing drawn, when the script lock cannot be had within kPaintWait.
  bool paintPage(gui::Dc& dc, int width, int height) override;
  // The widget behind the window went (a parent deleted it, or destroy): forget the handle.
  void windowGone() override;
  // The window's own hover handling that keeps the tool tip in step with the bricks.
  void updateTipAt(int x, int y);

  // ---- the page-window seam ---------------------------------------------------------------
  int32_t windowHandle() const override { return window_.handle(); }
  bool designMode() const override { return design_.on(); }
  YUB_Container* pageContext() override;
  ScadaBrick_Combination* rootGroup() override { return &root_; }
  // The window's counted face ("$$scadaWnd"), which answers 0 once the window has gone: a
  // script keeps what "getScadaWnd" gives it past the nested-page brick's end.
  YUB_IEntry* scriptFace() override { return forwardingFace(); }
  bool hasChildWithId(int id) const override { return window_.hasChildWithId(id); }
  int firstFreeChildId(int base) const override { return window_.firstFreeChildId(base); }
  scada::ScreenPoint clientToScreen(scada::ScreenPoint client) const override;
  void initToolBrickFrame(int x, ScadaBrick* brick, int y) override;
  void postCommand(int id, int code, int32_t source) override;
  void requestNewWindow(std::string_view address, bool userInitiated) override;
  std::unique_ptr<scada::PageWindow> newInnerPage() override;
  std::string pageFile() const override { return pageFile_; }
  scada::PageWindow* outerPage() const override { return outer_; }
  void brickLeaving(ScadaBrick* brick) noexcept override { input_.forget(brick); }
  void letGo() noexcept override { destroy(); }

  // ---- gui::WindowEvents ----------------------------------------------------------------
  void onSize(int width, int height) override;
  void onTimer(int id) override;
  void onMouse(gui::MouseAction action, int button, int keyState, gui::WindowPoint at) override;
  void onWheel(int delta, int keyState, gui::WindowPoint at) override;
  void onKey(gui::KeyAction action, int virtualKey, int repeat, int flags) override;
  void onFocus(bool gained) override;
  void onMessage(uint32_t message, uint64_t wParam, int64_t lParam) override;
  bool onNotification(int id, int code, int32_t control) override;
  bool onEnterKey(int32_t focused) override;

  // ---- design mode ------------------------------------------------------------------------
  // The window as the page editor's canvas (scada::PageDesign).
  scada::PageDesign& design() { return design_; }

  // ---- state the method handlers use ------------------------------------------------------
  void setDesignMode(bool on) { design_.setOn(on); }
  void setBgnTransparent(bool on) { bgnTransparent_ = on ? 1 : 0; }
  bool bgnTransparent() const { return bgnTransparent_ != 0; }
  YUB_X& contextValue() { return context_; }
  YUB_X& eventProcs() { return eventProcs_; }
  YUB_X& runner() { return runner_; }
  scada::TipsManager& tips() { return tips_; }
  // The bricks the input works on, the cursor asked for, the last control id.
  scada::PageInput& input() { return input_; }
  const scada::PageInput& input() const { return input_; }

protected:
  // "delete" of a listed window ends it (its page released, the object answering nothing
  // more) and the runtime frees it when its last reference goes. While a script of the
  // window runs, the release (or the destruction of an unlisted window) waits until the
  // outermost run returns.
  void endContent() noexcept override;
  void destroy() noexcept override;

private:
  void leaveRun() noexcept;
  // Input from the user: delivered now when the script lock can be had within kInputTry and
  // nothing is kept before it, else kept (kept_input.h). `deliver` holds plain values only
  // and runs inside a RunScope that holds the lock.
  void takeInput(scada::KeptInput::Kind kind, std::function<void()> deliver);
  // What is kept, delivered while the window runs; inside a RunScope that holds the lock.
  void deliverKept();
  void mouseNow(gui::MouseAction action, int button, int keyState, gui::WindowPoint at);
  bool enterKeyNow(int32_t focused);
  void routeNewWindowNow(const std::string& address);
  // Asks the window's workers to stop (state 0) without waiting; with `cancel`, also raises
  // their stop request, which ends a native call that looks only at it.
  void askThreadsToStop(bool cancel);
  // The close's part under the lock: the kept input, "onDestroy", the workers retired.
  void finishClose();
  // On the GUI thread, takes the script lock for a window's end into `hold` unless it cannot
  // be had at once once the window's own workers were stopped: then false, and the caller
  // parks its end (lock_retry.h). Off the GUI thread the end may wait for it: true, nothing
  // held.
  bool lockForEnd(std::optional<platform::ScriptLock::HoldWithin>& hold);
  // Releases the page now when lockForEnd has the lock, else parks the release.
  void releaseOrPark() noexcept;
  void mouseMove(int keyState, int x, int y);
  void leftDown(int x, int y);
  void leftUp(int x, int y);
  // Runs `name` on the brick (its property object); false when the page changed meanwhile
  // or the window is doomed, so the caller stops using brick pointers.
  bool brickEventStillValid(const char* name, ScadaBrick* brick);
  void setCapture(bool on) { captured_ = on; }
  // Every son of the root out of the tree and ended. The input holds no brick by then.
  void clearTree();
  void showTipOf(ScadaBrick* brick);
  // The context's "$$scadaWnd": one forwarding face per window, made on first use.
  YUB_IEntry* forwardingFace();
  void runEventWithGraph(const char* name, int32_t dcHandle);

  uint8_t bgnTransparent_ = 0;
  scada::TipsManager tips_;
  ScadaBrick_Combination root_;
  scada::PageInput input_;
  // What design mode needs of the window (DesignSurface), and design mode itself.
  class DesignSide;
  std::unique_ptr<DesignSide> designSide_;
  scada::PageDesign design_;
  YUB_X context_;
  YUB_X runner_;
  scada::PageTimeouts timeouts_;
  YUB_X eventProcs_;
  std::string pageFile_;
  scada::PageWindow* outer_ = nullptr;  // the window whose nested-page brick holds this one
  bool held_ = false;                   // another object owns it (markHeld)

  gui::Window window_;
  std::unique_ptr<scada::PageWidgetAdapter> adapter_;
  YUB_X face_;                 // the forwarding face, counted by this window
  scada::ScadaWndFace* faceObject_ = nullptr;
  bool faceUnlisted_ = false;
  bool released_ = false;
  uint64_t generation_ = 0;
  bool captured_ = false;
  int32_t shownCursor_ = 0;
  int busy_ = 0;
  bool doomed_ = false;       // destroy when the outermost run returns
  bool endParked_ = false;    // the end waits for the script lock (lock_retry.h)
  bool closePending_ = false; // the close's last event waits for the script lock
  scada::KeptInput kept_;
  bool endPending_ = false;   // release the page when the outermost run returns

  // The threads taken out of the list: the window's end clears their owner.
  void cutThreadsLoose();
  scada::ThreadList threads_;

  // The window's loads and closes, and the load a handed-over call asked for inside one.
  struct QueuedLoad {
    std::optional<std::string> file;  // none: an empty page
    YUB_X context;                    // the object given, or none
  };
  void queueLoad(const char* file, YUB_IEntry* contextObject);
  bool keepHostLoad(YUB_CallRecord* record);
  scada::PagePhase phase_;
  std::optional<QueuedLoad> queuedLoad_;
};
