// The control window a window brick owns: destroyed with the brick and before every new
// build, so a brick never leaves a second control behind.
#pragma once
#include <cstdint>

#include "gui/control.h"

namespace scada_wnd {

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
  }
  int32_t handle() const { return window.handle(); }
  bool alive() const { return window.alive(); }

  gui::Control window;
};

// The style words a copy takes from its source's control.
struct StyleWords {
  uint32_t style = 0;
  uint32_t exStyle = 0;
};

}  // namespace scada_wnd
