// The control window a window brick owns: destroyed with the brick and before every new
// build, so a brick never leaves a second control behind.
#pragma once
#include <cstdint>

#include "gui/control.h"

namespace scada_wnd {

// The style words a copy takes from its source's control.
struct StyleWords {
  uint32_t style = 0;
  uint32_t exStyle = 0;
};

class OwnedControl {
public:
  OwnedControl() = default;
  OwnedControl(const OwnedControl&) = delete;
  OwnedControl& operator=(const OwnedControl&) = delete;
  ~OwnedControl() { window.destroy(); }

  // Destroys the current window (if any) and keeps the new one.
  void reset(gui::Control next = {}) {
    window.destroy();
    window = next;
    built = {};
  }
  // The same, remembering the words the build gave the window (WS_VISIBLE when it is shown),
  // which stand for the window where none could be made (a page window never shown).
  void reset(gui::Control next, StyleWords words) {
    reset(next);
    built = words;
  }
  int32_t handle() const { return window.handle(); }
  bool alive() const { return window.alive(); }
  // The window's words; without a window, those of the last build.
  StyleWords words() const {
    return alive() ? StyleWords{window.style(), window.exStyle()} : built;
  }

  gui::Control window;
  StyleWords built;
};

}  // namespace scada_wnd
