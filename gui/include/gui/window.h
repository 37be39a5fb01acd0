// Windows behind handles. A window handle is an id of the platform handle registry
// (HandleKind::Window), never a pointer; a dead, forged or foreign id makes every call
// below fail softly (false, 0, nothing). Every call may be made from any thread: the work
// runs on the GUI thread (gui_thread.h), and without a GUI application it fails.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/export.h"

namespace gui {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WindowPoint {
  int x = 0, y = 0;
};

// Input a window's owner hears. Mouse points are client coordinates; key states are the
// Windows MK_ flags (window_styles.h), keys Windows virtual-key codes.
enum class MouseAction { Press, Release, DoubleClick, Move, Enter, Leave };
enum class KeyAction { Down, Up };

// What the owner of a window made by Window::create hears. Called on the GUI thread.
class WindowEvents {
public:
  virtual ~WindowEvents() = default;
  // A message delivered to the window: the command notifications of its controls
  // (WM_COMMAND with wParam = id | code << 16 and lParam = the control's handle) and
  // whatever postWindowMessage sends it.
  virtual void onMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
    (void)message, (void)wParam, (void)lParam;
  }
  // A control's notification (WM_COMMAND's id and code: a button's click, a list's
  // selection or double click, an edit's focus) while the control's own signal runs, so it
  // takes its place among the input around it. The owner may only keep it for later (code
  // run now could delete the control inside its own signal) and answers true; false, the
  // default, has it posted instead and delivered through onMessage.
  virtual bool onNotification(int id, int code, int32_t control) {
    return (void)id, (void)code, (void)control, false;
  }
  // Return or Enter is about to reach the focused control `focused`, a descendant of this
  // window. Windows are asked innermost first; true consumes the key.
  virtual bool onEnterKey(int32_t focused) { return (void)focused, false; }
  // The client area's new size.
  virtual void onSize(int width, int height) { (void)width, (void)height; }
  // Mouse input over the window itself (not over a child control that takes it). For a
  // press, release or double click `button` is the MK_ flag of the button concerned.
  virtual void onMouse(MouseAction action, int button, int keyState, WindowPoint at) {
    (void)action, (void)button, (void)keyState, (void)at;
  }
  // The wheel: delta in Windows' units (120 a notch, positive away from the user).
  virtual void onWheel(int delta, int keyState, WindowPoint at) {
    (void)delta, (void)keyState, (void)at;
  }
  // A key while the window has the focus: the virtual-key code, the repeat count and the
  // key-data flags as Windows gives them in the message's high word (0x4000: the key was
  // already down, an auto-repeat; 0x100: an extended key such as the arrows).
  virtual void onKey(KeyAction action, int virtualKey, int repeat, int flags) {
    (void)action, (void)virtualKey, (void)repeat, (void)flags;
  }
  // The window gained or lost the keyboard focus.
  virtual void onFocus(bool gained) { (void)gained; }
  // A timer set with Window::setTimer is due.
  virtual void onTimer(int id) { (void)id; }
};

// A window handle with the operations every window has. Copies refer to the same window;
// the window lives until destroy().
class GUI_API Window {
public:
  Window() = default;
  explicit Window(int32_t handle) : handle_(handle) {}

  // A plain window: a child of `parent` when it is a window handle (the style's WS_CHILD is
  // implied), a top-level window for parent 0. `events` (not owned; may be null) must
  // outlive the window. Created hidden unless the style has WS_VISIBLE.
  static Window create(int32_t parent, int id, WindowRect rect, uint32_t style,
                       WindowEvents* events, std::string_view gbkTitle = {});

  int32_t handle() const { return handle_; }
  // True while the handle names a window.
  bool alive() const;

  // Destroys the window and every window below it; their handles die at once.
  bool destroy();
  // Position and size in the parent's client coordinates (screen for a top-level window).
  bool move(WindowRect rect);
  std::optional<WindowRect> rect() const;
  bool show(bool visible);
  bool enable(bool enabled);
  bool setFocus();
  // The window's own visibility flag (WS_VISIBLE), whatever its parent's.
  bool isVisible() const;
  bool isEnabled() const;

  // The style words the window was made with, WS_VISIBLE and WS_DISABLED following the
  // window's own flags.
  uint32_t style() const;
  uint32_t exStyle() const;
  // The control id given at creation; 0 for a dead handle.
  int id() const;
  // The parent's handle; 0 for a top-level or dead window.
  int32_t parent() const;
  // True when a direct child window (not a grandchild) has the id.
  bool hasChildWithId(int id) const;
  // The first id, counting up from `from`, that no direct child window has (`from` for a
  // dead handle). Kept by the window as children come and go: a page of controls asking for
  // one id per control does not walk its children each time.
  int firstFreeChildId(int from) const;
  // A client point in screen coordinates.
  std::optional<WindowPoint> clientToScreen(WindowPoint point) const;
  std::optional<WindowPoint> screenToClient(WindowPoint point) const;

  // The window text in GBK (for a multi-line edit with CR LF line breaks). A text longer
  // than platform::limits::kControlTextBytes is refused (false, the text unchanged).
  std::string text() const;
  bool setText(std::string_view gbk);

  // Asks for a repaint of the whole window or of a part.
  bool update();
  bool update(WindowRect part);
  // The client area (origin 0, 0).
  std::optional<WindowRect> clientRect() const;

  // Timers of windows made by Window::create: WindowEvents::onTimer(id) every `ms`
  // milliseconds until killTimer; setting a live id again restarts it.
  bool setTimer(int id, int ms);
  bool killTimer(int id);

  // Mouse capture: the window gets all mouse input until released.
  bool captureMouse();
  bool releaseMouse();
  bool hasMouseCapture() const;

  // Keyboard focus and activation of the top-level window the window is in.
  bool hasFocus() const;
  bool isActive() const;
  bool activate();

  // The tool tip shown while the mouse rests over `area` (client coordinates); an empty
  // text shows none. hideToolTip takes a shown tip away.
  bool setToolTip(std::string_view gbkText, WindowRect area);
  bool hideToolTip();

protected:
  int32_t handle_ = 0;
};

// Posts a message to a window, delivered on the GUI thread after the current call returns:
// to its WindowEvents when it was made by Window::create, else to the widget's invokable
// onWindowMessage(uint, qulonglong, qlonglong) when it has one. The handle is resolved at
// delivery, so a window destroyed meanwhile gets nothing. False without a GUI application or
// for handle 0. Safe from any thread.
GUI_API bool postWindowMessage(int32_t window, uint32_t message, uint64_t wParam,
                               int64_t lParam) noexcept;

// The window handle of the focused window; 0 when none.
GUI_API int32_t focusedWindow();

}  // namespace gui
