// The page window's life, its values, its events and the page-window seam the bricks use.
#include "scada/window/cwnd_scada.h"

#include <strings.h>

#include <cassert>
#include <chrono>
#include <optional>
#include <utility>

#include "gui/application.h"
#include "gui/cursor.h"
#include "gui/gui_thread.h"
#include "gui/window_styles.h"
#include "objmodel/container.h"
#include "objmodel/stubs.h"
#include "page_values.h"
#include "platform/script_lock.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"
#include "gui/lock_retry.h"
#include "qt_adapter.h"
#include "scada/bricks/brick_face.h"
#include "scada/bricks/records/border.h"
#include "scada/window/dlg_scada.h"
#include "scada/window/routing.h"
#include "scada/window/work_thread.h"
#include "scada_wnd_face.h"

using objmodel::sendCall;
using scada::values::memberText;
using scada::values::objectOf;
using scada::values::send;

namespace {

// The "archor" text a click without a handler sends to the host: the brick's own reading
// when the object is a brick's property object, else the object's member (any object a
// script hands to "doEvent"). False when there is none or it is empty: nothing is sent.
bool clickArchor(YUB_IEntry* object, std::string& out) {
  if (ScadaBrick* brick = scada::brickOfProperties(object))
    return brick->getArchor(out) && !out.empty();
  return memberText(object, "archor", out);
}

}  // namespace

// What design mode reaches of its window.
class CwndSCADA::DesignSide final : public scada::DesignSurface {
public:
  explicit DesignSide(CwndSCADA& window) : w_(window) {}
  scada::PageWindow& designedPage() override { return w_; }
  bool getContextEntry(const char* name, YUB_X* out) override {
    return w_.getContextEntry(name, out);
  }
  bool setContextEntry(const char* name, YUB_X* value) override {
    return w_.setContextEntry(name, value);
  }
  YUB_X& contextValue() override { return w_.context_; }
  void redraw() override { w_.redrawWnd(); }
  void relayout() override { w_.layoutRoot(); }
  void hideTip() override { w_.tips_.hide(); }
  void takeFocus() override { w_.window_.setFocus(); }
  void captureMouse() override { w_.window_.captureMouse(); }
  void releaseMouse() override { w_.window_.releaseMouse(); }
  bool holdsMouse() override { return w_.window_.hasMouseCapture(); }
  void showCursor(int32_t handle) override { gui::setWindowCursor(w_.window_.handle(), handle); }
  uint64_t pageGeneration() const override { return w_.generation_; }
  bool pageStopped() const override { return w_.stopped(); }
  bool runPropertyPage(const std::string& page, YUB_X& edited, YUB_X& echo) override {
    return scada::runPropertyPage(page, edited, echo);
  }

private:
  CwndSCADA& w_;
};

CwndSCADA::CwndSCADA()
    : designSide_(std::make_unique<DesignSide>(*this)), design_(*designSide_, root_, input_) {
  tips_.setOwner(&window_);
  // The root is a member: no "delete" and no end of its faces may free it.
  root_.markEmbedded();
}

CwndSCADA::~CwndSCADA() {
  // Every run of the window's own code (RunScope) touches the window when it returns: the
  // window ends only once the outermost one has (endContent, destroy, leaveRun).
  assert(busy_ == 0 && "a page window is not destroyed while one of its runs is on the stack");
  gui::cancelRetries(this);  // its parked end, if any, is this
  releasePage();
}

// A page may end its own window from any of its events, and a host may let go of it
// inside one: the handlers up the stack still use the window, its bricks and its widget,
// so the end waits until the outermost run returns.
//
// On the GUI thread the end never waits for the script lock without bound: when another
// thread keeps it (another page's worker in a long native call), the end is parked and runs
// once the lock frees (lock_retry.h); the window answers nothing meanwhile.
void CwndSCADA::endContent() noexcept {
  if (busy_ > 0)
    endPending_ = true;
  else
    releaseOrPark();
}

void CwndSCADA::releaseOrPark() noexcept {
  std::optional<platform::ScriptLock::HoldWithin> hold;
  if (lockForEnd(hold)) {
    releasePage();
    // A worker's call served while its threads stopped may have deleted the window: with no
    // run left to see the mark (leaveRun does when one is), it goes here, as a parked end's.
    if (doomed_ && busy_ == 0) {
      doomed_ = false;
      destroy();  // under the hold: the lock is the caller's, the window goes at once
    }
    return;
  }
  endParked_ = true;
  gui::retryUnderLock(this, [this] {
    endParked_ = false;
    ++busy_;  // releasing the page may let go of the window's last reference
    releasePage();
    --busy_;
    if (doomed_) {
      doomed_ = false;
      destroy();
    }
  });
}

void CwndSCADA::destroy() noexcept {
  if (busy_ > 0) {
    doomed_ = true;
    return;
  }
  std::optional<platform::ScriptLock::HoldWithin> hold;
  if (!lockForEnd(hold)) {
    endParked_ = true;
    gui::retryUnderLock(this, [this] {
      endParked_ = false;
      destroy();
    });
    return;
  }
  // A close still waiting for the lock runs first: its page's last event. A "delete" of
  // the window from that event only marks it: it goes here.
  if (closePending_) {
    ++busy_;
    finishClose();
    --busy_;
  }
  delete this;
}

bool CwndSCADA::lockForEnd(std::optional<platform::ScriptLock::HoldWithin>& hold) {
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  if (!gui::isGuiThread() || lock.heldByCaller()) return true;
  // The window's own workers end first (bounded, the lock let go meanwhile): one of them
  // may be the holder. A released window has none left; a close waiting for the lock
  // retires them after its "onDestroy".
  if (!released_ && !closePending_) {
    ++busy_;  // stopping serves handed calls, one of which may end the window
    stopAllThreads();
    --busy_;
  }
  hold.emplace(kInputTry);
  return hold->held();
}

void CwndSCADA::leaveRun() noexcept {
  assert(busy_ > 0 && "every run left was entered");
  if (--busy_ > 0) return;
  // A scope that never had the lock (its wait gave up) may find the end parked.
  if (endPending_) {
    endPending_ = false;
    ++busy_;  // releasing the page may let go of the window's last reference
    releaseOrPark();
    --busy_;
  }
  if (doomed_) {
    doomed_ = false;
    destroy();
  }
}

void CwndSCADA::releasePage() {
  if (released_) return;
  released_ = true;
  kept_.discard();  // the page it was for goes
  closePending_ = false;
  // Closing: the threads' calls that the stop serves start nothing of this window.
  scada::PagePhase::Scope closing(phase_, scada::PagePhase::Kind::Close, gui::handedCallDepth());
  // No thread runs on a released page: its own stop first, removed ones cut loose.
  stopAllThreads();
  cutThreadsLoose();
  platform::ScriptLock::Hold hold;
  ++generation_;  // handlers up the stack drop what they held of the page
  input_.forgetBricks();
  clearTree();
  // The root is a member and stays with the window, which the runtime may free only at its
  // own end, after the objects the root's values held: it keeps none of them.
  root_.letContentGo();
  input_.setCursor(0);
  timeouts_.release();
  queuedLoad_.reset();
  eventProcs_.clear();
  runner_.clear();
  // The page keeps "$$scadaWnd" as long as it likes; from now on it answers 0.
  if (faceObject_ != nullptr) faceObject_->detach();
  context_.clear();
  face_.clear();
  if (faceUnlisted_) delete faceObject_;
  faceObject_ = nullptr;
  if (adapter_ != nullptr) gui::runOnGuiThread([&]() { adapter_.reset(); });
  window_.destroy();
}

void CwndSCADA::clearTree() {
  // A pointer the input kept would outlive its brick; scripts on worker threads read the
  // tree under the script lock.
  assert(!input_.holdsBrick() && "the input lets go of its bricks before the tree changes");
  assert(platform::ScriptLock::instance().heldByCaller());
  root_.clearSons();
  // The root stays for the next page; what scripts kept of it belongs to the page that
  // went and answers 0 from now on.
  root_.letFacesGo();
}

void CwndSCADA::faceEnding(const scada::ScadaWndFace* face) noexcept {
  if (face == nullptr || face != faceObject_) return;
  faceObject_ = nullptr;
  face_.clear();  // the runtime no longer lists it: nothing is counted down
}

YUB_IEntry* CwndSCADA::forwardingFace() {
  if (released_) return nullptr;  // a face made now would outlive the window unseen
  if (faceObject_ == nullptr) {
    faceObject_ = new scada::ScadaWndFace(this, [](YUB_IEntry* window,
                                                   const scada::ScadaWndFace* face) noexcept {
      static_cast<CwndSCADA*>(static_cast<objmodel::ScriptObject*>(window))->faceEnding(face);
    });
    face_.setObject(faceObject_);
    // Without a runtime nothing counts it: the window frees it itself.
    faceUnlisted_ = objmodel::sendRuntime_putObjIntoLC(&face_) != 1;
  }
  return faceObject_;
}

// ---- values ------------------------------------------------------------------------------

YUB_Container* CwndSCADA::pageContext() {
  objmodel::sendUtil_assureObject(&context_);
  return static_cast<YUB_Container*>(context_.getObject());
}

bool CwndSCADA::setContextEntry(const char* name, YUB_X* value) {
  objmodel::sendUtil_assureObject(&context_);
  YUB_X key(name);
  return send(context_, "set", nullptr, {&key, value}) == 1;
}

bool CwndSCADA::getContextEntry(const char* name, YUB_X* out) {
  objmodel::sendUtil_assureObject(&context_);
  YUB_X key(name);
  return send(context_, "get", out, {&key}) == 1;
}

bool CwndSCADA::setRunnerExternVar(const char* name, YUB_X* value) {
  platform::ScriptLock::Hold hold;
  YUB_X key(name);
  return send(runner_, "setExternVar", nullptr, {&key, value}) == 1;
}

bool CwndSCADA::runScriptText(const char* text) {
  if (text == nullptr || *text == '\0' || stopped()) return false;
  // A worker being stopped runs nothing more.
  if (platform::stopRequested()) return false;
  // A run on the GUI thread keeps the window (see RunScope); a worker's run does not: the
  // window's end stops its threads first, and the run touches nothing of the window after
  // the script returns.
  std::optional<RunScope> scope;
  std::optional<platform::ScriptLock::Hold> hold;
  if (yub_WorkThread::current() == nullptr) {
    scope.emplace(this);
    if (!scope->entered()) return false;
  } else {
    hold.emplace();
  }
  // The run keeps its runner alive: a page loaded from inside the script replaces runner_.
  YUB_X held(runner_);
  if (objectOf(held) == nullptr) return false;
  YUB_X script(text);
  return send(held, "runScript", nullptr, {&script}) == 1;
}

// ---- events ------------------------------------------------------------------------------

void CwndSCADA::fireWndEvent(const char* name) {
  if (design_.on()) return;
  std::string script;
  if (!memberText(objectOf(eventProcs_), name, script)) return;
  runScriptText(script.c_str());
}

bool CwndSCADA::setEventObj(YUB_IEntry* object) {
  YUB_X value;
  value.setObject(object);
  setRunnerExternVar("$$eventObj", &value);
  return true;
}

bool CwndSCADA::fireBrickEvent(std::string_view eventName, YUB_IEntry* object) {
  if (object == nullptr || eventName.empty() || design_.on() || stopped()) return false;
  const std::string nameText(eventName);
  const char* name = nameText.c_str();
  RunScope scope(this);
  if (!scope.entered()) return false;
  YUB_X held;  // the object outlives a script that deletes its brick
  held.setObject(object);
  std::string script;
  if (memberText(object, name, script)) {
    setEventObj(object);
    runScriptText(script.c_str());
    return true;
  }
  std::string archor;
  if (strcasecmp(name, "onClick") == 0 && clickArchor(object, archor)) {
    // The archor is data for the host's "onCmd", never part of the script text: quotes
    // and backslashes arrive as they stand.
    YUB_X runner(runner_);  // the variable leaves the runner it was set on
    YUB_X text(archor);
    setRunnerExternVar("$$archorText", &text);
    runScriptText("$$main->onCmd($$archorText);");
    YUB_X key("$$archorText");
    send(runner, "eraseExternVar", nullptr, {&key});
    return true;
  }
  return false;
}

int CwndSCADA::newCtrlId(ScadaBrick* brick) const {
  return brick != nullptr ? PageWindow::newCtrlId(brick->getType()) : 0;
}

// ---- window ------------------------------------------------------------------------------

bool CwndSCADA::createWnd(int32_t parent, int id, uint32_t style) {
  if (window_.alive()) return true;
  // A window whose widget is going (or whose page has ended) gets no new one.
  if (stopped() || !phase_.mayCreateWindow()) return false;
  // A child window needs a parent that is a window (as CreateWindow refuses one).
  if (!gui::Window(parent).alive()) return false;
  window_ = gui::Window::create(parent, id, gui::WindowRect{}, style | gui::win::WS_CHILD, this);
  if (!window_.alive()) return false;
  gui::runOnGuiThread([&]() { adapter_ = scada::PageWidgetAdapter::attach(window_.handle(), this); });
  window_.setTimer(1, 10);
  return true;
}

// A close runs the page's last event, "onDestroy", whatever its workers do: they are asked to
// stop first (a worker whose long native call keeps the script lock ends it at its next
// stop check), then the lock is taken and "onDestroy" runs, then the workers are retired.
// When the lock still cannot be had (another page's worker keeps it), the GUI thread goes
// on and the rest of the close runs once the lock frees (lock_retry.h).
void CwndSCADA::windowGone() {
  window_ = gui::Window();
  captured_ = false;
  if (closePending_) return;
  platform::ScriptLock& lock = platform::ScriptLock::instance();
  askThreadsToStop(false);  // a script that looks at its state ends gracefully
  bool held = lock.lockWithin(kInputTry);
  if (!held) {
    // Its own worker is the likely holder when it has any: its stop ends the native call.
    const bool ownWorkers = !threads_.empty() || !threads_.takenOut().empty();
    askThreadsToStop(true);
    held = lock.lockWithin(ownWorkers ? kCloseWait : kInputTry);
  }
  if (held) {
    finishClose();  // its scope carries out an end the last event asked for
    lock.unlock();
    return;
  }
  closePending_ = true;
  gui::retryUnderLock(this, [this] {
    if (closePending_) finishClose();
  });
}

void CwndSCADA::finishClose() {
  closePending_ = false;
  RunScope scope(this, scada::PagePhase::Kind::Close);  // the lock is held already
  // A window whose end waits behind this close still runs its page's last events.
  const bool parked = std::exchange(endParked_, false);
  // What the user did before the close still reaches the page.
  deliverKept();
  if (!stopped()) fireWndEvent("onDestroy");
  endParked_ = parked;
  stopAllThreads();
}

// An update is always a later paint (queued on the GUI thread), so a redraw asked for
// during a paint never paints recursively.
void CwndSCADA::redrawWnd() { window_.update(); }

void CwndSCADA::redrawWnd(gui::WindowRect part) { window_.update(part); }

void CwndSCADA::layoutRoot() {
  gui::WindowRect client = window_.clientRect().value_or(gui::WindowRect{});
  root_.x = client.x;
  root_.y = client.y;
  root_.width = client.width;
  root_.height = client.height;
  root_.afterMove();
  fireWndEvent("onSize");
}

void CwndSCADA::onSize(int, int) {
  takeInput(scada::KeptInput::Kind::Move, [this] { layoutRoot(); });
}

void CwndSCADA::onTimer(int id) {
  if (id != 1 || stopped()) return;
  // While the user is asked whether to stop a slow script of this page, the page's timer
  // work waits: a timeout or a reload would run inside the paused script. The timeouts stay
  // queued and run at the first tick after the answer.
  if (platform::ScriptWatch::instance().paused(objectOf(runner_))) return;
  // A worker's native call that keeps the script lock pauses the page's ticks, never the
  // GUI thread: the tick gives up and the ticks after it try again a little later.
  using Clock = std::chrono::steady_clock;
  static Clock::time_point ticksResume;  // GUI thread only
  if (Clock::now() < ticksResume) return;
  RunScope scope(this, kTickWait);
  if (!scope.entered()) {
    ticksResume = Clock::now() + kTickBackOff;
    return;
  }
  // What the user did while the page could not take it comes first, in order.
  deliverKept();
  if (stopped()) return;
  // The loads asked for wait while a load or a close of the window is under way (a modal
  // loop of its script ticks): they run after it, never inside it.
  if (!phase_.busy() && queuedLoad_)
    loadQueued();
  else if (!phase_.busy() && !timeouts_.pendingReload().empty())
    reloadTick();
  else
    runDueTimeouts();
}

void CwndSCADA::runDueTimeouts() {
  if (stopped()) return;
  RunScope scope(this);  // within the tick's own
  if (!scope.entered()) return;
  const uint64_t page = generation_;
  timeouts_.runDue([&](const std::string& script) {
    runScriptText(script.c_str());
    return generation_ == page && !stopped();
  });
}

void CwndSCADA::updateTipAt(int x, int y) { showTipOf(root_.hitTestDeep(x, y)); }

void CwndSCADA::showTipOf(ScadaBrick* brick) {
  if (brick == nullptr || brick->visible == 0) return;
  if (brick->parent != nullptr && !brick->parent->isVisibleInTree()) return;
  std::string tip;
  brick->getTipText(tip);
  tips_.update(tip, gui::WindowRect{brick->x, brick->y, brick->width, brick->height});
}

// ---- the page-window seam ------------------------------------------------------------------

scada::ScreenPoint CwndSCADA::clientToScreen(scada::ScreenPoint client) const {
  std::optional<gui::WindowPoint> screen = window_.clientToScreen({client.x, client.y});
  return screen ? scada::ScreenPoint{screen->x, screen->y} : client;
}

void CwndSCADA::initToolBrickFrame(int x, ScadaBrick* brick, int y) {
  if (brick == nullptr) return;
  brick->x = x;
  brick->y = y;
  // A new common border: the first outline COLORREF 0xFF0000, the other two without a
  // colour, all opaque; no edge; rounded 10 x 10.
  auto frame = std::make_unique<scadaBorder>();
  frame->type = scadaBorder::Common;
  frame->color = scadaColor{0, 0xFF0000, 255};
  frame->color2 = scadaColor{1, 0, 255};
  frame->color3 = scadaColor{1, 0, 255};
  frame->edge = 0;
  frame->edgeFlags = 0;
  frame->roundSizeX = 10;
  frame->roundSizeY = 10;
  brick->border = std::move(frame);
}

void CwndSCADA::postCommand(int id, int code, int32_t source) {
  gui::postWindowMessage(window_.handle(), gui::win::WM_COMMAND,
                         gui::win::commandWParam(id, code), source);
}

void CwndSCADA::requestNewWindow(std::string_view address, bool userInitiated) {
  routeNewWindow(std::string(address), scada::newWindowFlags(userInitiated));
}

std::unique_ptr<scada::PageWindow> CwndSCADA::newInnerPage() {
  auto inner = std::make_unique<CwndSCADA>();
  inner->outer_ = this;
  return inner;
}
