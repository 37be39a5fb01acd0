// Shared pieces of the window tests: a page-like top-level window that records what it
// hears, and access to the widget behind a handle.
#pragma once
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gui/control.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "platform/handles.h"

namespace guitest {

// One onMessage call as it arrived. id() and code() split wParam into its low and next 16 bits:
// wParam 0x00020BB8 gives id 3000 and code 2.
struct Message {
  uint32_t message;
  uint64_t wParam;
  int64_t lParam;
  int id() const { return static_cast<int>(wParam & 0xFFFF); }
  int code() const { return static_cast<int>((wParam >> 16) & 0xFFFF); }
};

struct MouseSeen {
  gui::MouseAction action;
  int button;
  int keyState;
  gui::WindowPoint at;
};

// The defaulted equality lets a test compare a whole expected key event in one check.
struct KeySeen {
  gui::KeyAction action;
  int virtualKey, repeat, flags;
  bool operator==(const KeySeen&) const = default;
};

// Each callback appends its arguments, in arrival order, to the vector of its kind. The recorder
// never clears anything itself, so a test that wants only new events clears the vector first.
class RecordingEvents : public gui::WindowEvents {
public:
  void onMessage(uint32_t message, uint64_t wParam, int64_t lParam) override {
    messages.push_back({message, wParam, lParam});
  }
  // Records which handle had the focus and answers with enterAnswer, which a test sets beforehand
  // to choose the reply.
  bool onEnterKey(int32_t focused) override {
    enterAsked.push_back(focused);
    return enterAnswer;
  }
  void onMouse(gui::MouseAction action, int button, int keyState, gui::WindowPoint at) override {
    mouse.push_back({action, button, keyState, at});
  }
  // The point is dropped: only the delta and the key state are kept.
  void onWheel(int delta, int keyState, gui::WindowPoint) override {
    wheels.push_back({delta, keyState});
  }
  void onKey(gui::KeyAction action, int virtualKey, int repeat, int flags) override {
    keys.push_back({action, virtualKey, repeat, flags});
  }
  void onFocus(bool gained) override { focus.push_back(gained); }
  void onTimer(int id) override { timers.push_back(id); }
  void onSize(int width, int height) override { sizes.push_back({width, height}); }

  // The command notifications heard, as (id, code) pairs.
  std::vector<std::pair<int, int>> commands() const {
    // Built on each call by filtering messages for WM_COMMAND. It keeps arrival order and is empty
    // when none arrived.
    std::vector<std::pair<int, int>> seen;
    for (const Message& m : messages)
      if (m.message == gui::win::WM_COMMAND) seen.emplace_back(m.id(), m.code());
    return seen;
  }

  std::vector<Message> messages;
  std::vector<int32_t> enterAsked;
  bool enterAnswer = false;
  std::vector<MouseSeen> mouse;
  std::vector<std::pair<int, int>> wheels;
  std::vector<KeySeen> keys;
  std::vector<bool> focus;
  std::vector<int> timers;
  std::vector<std::pair<int, int>> sizes;
};

// Looks the handle up among window handles. The static_cast takes the object behind a window
// handle to be a QWidget.
inline QWidget* widgetOf(int32_t handle) {
  return static_cast<QWidget*>(platform::resolveHandle(handle, platform::HandleKind::Window));
}

template <typename T>
T* widgetAs(int32_t handle) {
  // qobject_cast gives nullptr when the widget is not a T, or when widgetOf gives nullptr.
  return qobject_cast<T*>(widgetOf(handle));
}

// A shown top-level window with its recorder; destroyed with the fixture.
class PageFixture {
public:
  // A top-level page (parent 0, id 0), shown, whose events go to the member recorder.
  explicit PageFixture(gui::WindowRect rect = {10, 20, 480, 360}) {
    page = gui::Window::create(0, 0, rect, gui::win::WS_VISIBLE, &events);
  }
  // Runs before the members are destroyed, so the page is gone while events still exists.
  ~PageFixture() { page.destroy(); }

  gui::Control control(gui::ControlKind kind, uint32_t style, int id,
                       gui::WindowRect rect = {10, 10, 120, 28}, const char* text = "",
                       uint32_t exStyle = 0) {
    // Every control is made a visible child of the page, whatever style bits the caller passes.
    return gui::Control::create(kind, style | gui::win::WS_CHILD | gui::win::WS_VISIBLE,
                                exStyle, id, page.handle(), rect, text);
  }

  // Declared before page, so it is constructed before the page is created with a pointer to it and
  // destroyed only after the page.
  RecordingEvents events;
  gui::Window page;
};

// Lets posted work run until `done` holds (at most a few seconds).
inline bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }

}  // namespace guitest
