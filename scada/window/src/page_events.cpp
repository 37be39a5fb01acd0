// The page window's input in run mode: the mouse protocol (brick events, then the window's),
// the wheel, keys, focus, media notifications and the control notifications that reach
// bricks by their control ids. Design-mode input belongs to the design tools.
#include <cstring>

#include "gui/cursor.h"
#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "page_values.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/routing.h"

using scada::values::memberText;
using scada::values::objectOf;
using scada::values::send;

namespace {

constexpr uint32_t kMciNotify = 0x3B9;  // the runtime's media player posts it to a window
// The window posts it to itself to deliver the notifications it kept (onNotification).
constexpr uint32_t kDeliverKept = 0xBE01;  // in the range of an application's own messages

// Control notifications by the folded id and the code: the brick event each one runs.
struct CommandRow {
  int base;
  int code;
  const char* event;
};
constexpr CommandRow kCommands[] = {
    {6000, gui::win::LBN_SELCHANGE, "onSelectChange"},
    {6000, gui::win::LBN_DBLCLK, "onDbClick"},
    {3000, gui::win::BN_CLICKED, "onClick"},
    {3000, 6, "onSetFocus"},   // BN_SETFOCUS
    {3000, 7, "onKillFocus"},  // BN_KILLFOCUS
    {4000, gui::win::EN_SETFOCUS, "onSetFocus"},
    {4000, gui::win::EN_KILLFOCUS, "onKillFocus"},
};

}  // namespace

// ---- input the page cannot take now --------------------------------------------------------

void CwndSCADA::takeInput(scada::KeptInput::Kind kind, std::function<void()> deliver) {
  if (stopped()) return;
  // Behind what is kept already, it waits its turn: the tick delivers them all in order
  // (kept_input.h). Otherwise it runs now when the lock comes within the short try.
  if (kept_.empty()) {
    RunScope scope(this, kInputTry);
    if (scope.entered()) {
      deliver();
      return;
    }
    if (stopped()) return;
  }
  kept_.keep(kind, std::move(deliver));
}

void CwndSCADA::deliverKept() {
  if (kept_.empty()) return;
  RunScope scope(this);  // within the caller's: the lock is held
  if (!scope.entered()) return;
  // A page that ended meanwhile takes nothing more. Each event looks up its bricks as it
  // runs, so one after a script that changed the page finds the page as it is.
  kept_.deliver([this] { return !stopped(); });
  if (stopped()) kept_.discard();
}

bool CwndSCADA::brickEventStillValid(const char* name, ScadaBrick* brick) {
  const uint64_t before = generation_;
  fireBrickEvent(name, objectOf(brick->properties));
  return generation_ == before && !stopped();
}

void CwndSCADA::fireWndEventWithInfo(
    const char* name, const char* var,
    std::initializer_list<std::pair<const char*, int32_t>> entries) {
  if (design_.on()) return;
  RunScope scope(this);  // within the input's scope: the lock is held
  if (!scope.entered()) return;
  std::string script;
  if (!memberText(objectOf(eventProcs_), name, script)) return;
  YUB_X info;
  objmodel::sendUtil_assureObject(&info);
  for (const auto& [key, number] : entries) {
    YUB_X k(key), v(number);
    send(info, "set", nullptr, {&k, &v});
  }
  setRunnerExternVar(var, &info);
  info.clear();
  YUB_X runner(runner_);  // the variable leaves the runner it was set on
  runScriptText(script.c_str());
  YUB_X key(var);
  send(runner, "eraseExternVar", nullptr, {&key});
}

// ---- mouse -------------------------------------------------------------------------------

void CwndSCADA::onMouse(gui::MouseAction action, int button, int keyState, gui::WindowPoint at) {
  // Only the last of a run of kept moves matters to the page.
  using Kind = scada::KeptInput::Kind;
  takeInput(action == gui::MouseAction::Move ? Kind::Move : Kind::Other,
            [this, action, button, keyState, at] { mouseNow(action, button, keyState, at); });
}

void CwndSCADA::mouseNow(gui::MouseAction action, int button, int keyState, gui::WindowPoint at) {
  if (design_.mouse(action, button, at)) return;
  using gui::MouseAction;
  const bool left = button == gui::win::MK_LBUTTON, right = button == gui::win::MK_RBUTTON;
  switch (action) {
    case MouseAction::Press:
      if (left) leftDown(at.x, at.y);
      if (right) {
        tips_.hide();
        if (ScadaBrick* hit = root_.hitTestDeep(at.x, at.y))
          brickEventStillValid("onRButtonDown", hit);
      }
      break;
    case MouseAction::Release:
      if (left) leftUp(at.x, at.y);
      if (right) {
        if (ScadaBrick* hit = root_.hitTestDeep(at.x, at.y))
          brickEventStillValid("onRButtonUp", hit);
      }
      break;
    case MouseAction::DoubleClick:
      // The second press of a double click; a right double click means nothing here.
      if (left) {
        tips_.hide();
        if (ScadaBrick* hit = root_.hitTestDeep(at.x, at.y))
          brickEventStillValid("onDbClick", hit);
      }
      break;
    case MouseAction::Move:
      mouseMove(keyState, at.x, at.y);
      break;
    case MouseAction::Enter:
    case MouseAction::Leave:
      break;  // leaving is a move at the pointer's place (the adapter sends it)
  }
}

void CwndSCADA::leftDown(int x, int y) {
  tips_.hide();
  setCapture(true);
  if (ScadaBrick* hit = root_.hitTestDeep(x, y)) {
    input_.setPressed(hit);
    if (!brickEventStillValid("onLButtonDown", hit)) return;
  }
  fireWndEvent("onLButtonDown");
}

void CwndSCADA::leftUp(int x, int y) {
  ScadaBrick* was = input_.pressed();
  if (was != nullptr && !brickEventStillValid("onLButtonUp", was)) return;
  // A brick its own "onLButtonUp" deleted is no longer the pressed one: no click.
  ScadaBrick* hit = root_.hitTestDeep(x, y);
  if (hit != nullptr && hit == input_.pressed()) {
    setCapture(false);
    if (!brickEventStillValid("onClick", hit)) return;
  }
  input_.setPressed(nullptr);
  setCapture(false);
  fireWndEvent("onLButtonUp");
}

void CwndSCADA::mouseMove(int keyState, int x, int y) {
  const int32_t cursor = input_.cursor();
  if (cursor != 0 && cursor != shownCursor_ && gui::setWindowCursor(window_.handle(), cursor))
    shownCursor_ = cursor;
  const uint64_t before = generation_;
  fireWndEvent("onMouseMove");
  if (generation_ != before || stopped()) return;
  const bool leftIsDown = (keyState & gui::win::MK_LBUTTON) != 0;
  if (ScadaBrick* pressed = input_.pressed(); leftIsDown && pressed != nullptr) {
    brickEventStillValid("onMouseMove", pressed);
    return;
  }
  ScadaBrick* hit = root_.hitTestDeep(x, y);
  if (hit != nullptr) {
    showTipOf(hit);
    const uint64_t departures = input_.departures();
    if (!brickEventStillValid("onMouseMove", hit)) return;
    // The script may have taken bricks out of the tree, this one among them.
    if (input_.departures() != departures) hit = root_.hitTestDeep(x, y);
  }
  if (hit != nullptr && hit->getChildHwnd() != 0) {
    // The native control takes the mouse: no hover tracking over it.
    if (!leftIsDown) setCapture(false);
    return;
  }
  if (!leftIsDown) {
    gui::WindowRect client = window_.clientRect().value_or(gui::WindowRect{});
    setCapture(x >= 0 && y >= 0 && x < client.width && y < client.height);
  }
  if (ScadaBrick* left = input_.hovered(); left != nullptr && left != hit) {
    input_.setHovered(nullptr);
    const uint64_t departures = input_.departures();
    if (!brickEventStillValid("onMouseOut", left)) return;
    // "onMouseOut" may have taken bricks out of the tree, the one entered among them.
    if (input_.departures() != departures) hit = root_.hitTestDeep(x, y);
  }
  if (hit != nullptr && hit != input_.hovered()) {
    input_.setHovered(hit);
    brickEventStillValid("onMouseOn", hit);
  }
}

void CwndSCADA::onWheel(int delta, int keyState, gui::WindowPoint) {
  takeInput(scada::KeptInput::Kind::Other, [this, delta, keyState] {
    fireWndEventWithInfo("onMouseWheel", "$$mouseWheelInfo",
                         {{"flags", keyState}, {"delta", static_cast<int16_t>(delta)}});
  });
}

// ---- keyboard and focus --------------------------------------------------------------------

void CwndSCADA::onKey(gui::KeyAction action, int virtualKey, int repeat, int flags) {
  if (action != gui::KeyAction::Down) return;
  takeInput(scada::KeptInput::Kind::Other, [this, virtualKey, repeat, flags] {
    if (design_.on()) {
      design_.keyNow(virtualKey);
      return;
    }
    fireWndEventWithInfo("onKeyDown", "$$keyboardInfo",
                         {{"char", virtualKey}, {"repCnt", repeat}, {"flags", flags}});
  });
}

// Whether the page takes the Return: it does when it could not look yet (the Return is kept
// and reaches the brick's "onReturn" once the page can look), else when a brick owns the
// focused control and has the event.
bool CwndSCADA::onEnterKey(int32_t focused) {
  if (stopped()) return false;
  if (kept_.empty()) {
    RunScope scope(this, kInputTry);
    if (scope.entered()) return enterKeyNow(focused);
    if (stopped()) return false;
  }
  return kept_.keep(scada::KeptInput::Kind::Other, [this, focused] { enterKeyNow(focused); });
}

bool CwndSCADA::enterKeyNow(int32_t focused) {
  ScadaBrick* owner = root_.findByChildHwnd(focused);
  if (owner == nullptr) return false;
  return fireBrickEvent("onReturn", objectOf(owner->properties));
}

void CwndSCADA::onFocus(bool gained) {
  if (stopped()) return;
  if (!gained) setCapture(false);
  takeInput(scada::KeptInput::Kind::Other,
            [this, gained] { fireWndEvent(gained ? "onSetFocus" : "onKillFocus"); });
}

// ---- messages -------------------------------------------------------------------------------

// A control's notification (a button's click, a list's selection) and the media player's
// are kept as input is: the control showed the user's act, so the page gets it.
void CwndSCADA::onMessage(uint32_t message, uint64_t wParam, int64_t) {
  if (message == gui::win::WM_COMMAND) {
    const int id = static_cast<int>(wParam & 0xFFFF), code = static_cast<int>((wParam >> 16) & 0xFFFF);
    takeInput(scada::KeptInput::Kind::Other, [this, id, code] { onControlCommand(id, code); });
  } else if (message == kDeliverKept) {
    if (kept_.empty() || stopped()) return;
    RunScope scope(this, kInputTry);
    if (scope.entered()) deliverKept();  // else the tick delivers them when the lock frees
  } else if (message == kMciNotify) {
    takeInput(scada::KeptInput::Kind::Other, [this] { fireWndEvent("onMCINotify"); });
  }
}

// A notification comes while its control's signal runs: kept at once, so it keeps its place
// before input read after it, and delivered from the event loop, outside the signal.
bool CwndSCADA::onNotification(int id, int code, int32_t) {
  if (stopped()) return true;  // an ended page takes nothing more
  if (kept_.keep(scada::KeptInput::Kind::Other, [this, id, code] { onControlCommand(id, code); }))
    gui::postWindowMessage(window_.handle(), kDeliverKept, 0, 0);
  return true;
}

void CwndSCADA::onControlCommand(int id, int code) {
  input_.setLastCtrlId(id);
  const int base = scada::foldCtrlId(id);
  for (const CommandRow& row : kCommands) {
    if (row.base != base || row.code != code) continue;
    if (ScadaBrick* brick = root_.findByCtrlId(id)) brickEventStillValid(row.event, brick);
    return;
  }
}

void CwndSCADA::routeNewWindow(const std::string& address, int flags) {
  if (!scada::decideNewWindow(address, flags).forward) return;
  takeInput(scada::KeptInput::Kind::Other, [this, address] { routeNewWindowNow(address); });
}

void CwndSCADA::routeNewWindowNow(const std::string& address) {
  YUB_X host;
  if (!getContextEntry("$$main", &host)) return;
  YUB_IEntry* main = objectOf(host);
  if (main == nullptr) return;
  YUB_X text(address);
  objmodel::sendCall(main, "onCmd", nullptr, {&text});
}
