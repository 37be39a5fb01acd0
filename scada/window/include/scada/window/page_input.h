// What the page window's input keeps between events: the bricks the mouse and the design
// tools are working on, the cursor a page asked for, and the id of the last control
// notification. The window owns one; its handlers read and change it through these calls.
//
// The brick pointers do not own: they point into the window's brick tree. Every change that
// takes bricks out of the tree forgets them first: forgetBricks before the window clears the
// tree, forget for a brick leaving it (the design tools' delete, or a script's "delete",
// which the brick reports through the page-window seam).
#pragma once
#include <cstdint>

class ScadaBrick;

namespace scada {

class PageInput {
public:
  // The brick under the pointer whose "onMouseOn" ran (run mode).
  ScadaBrick* hovered() const { return hovered_; }
  void setHovered(ScadaBrick* brick) { hovered_ = brick; }
  // The brick the left button went down on, until it comes up (run mode).
  ScadaBrick* pressed() const { return pressed_; }
  void setPressed(ScadaBrick* brick) { pressed_ = brick; }
  // The brick the design tools work on (design mode).
  ScadaBrick* selected() const { return selected_; }
  void setSelected(ScadaBrick* brick) { selected_ = brick; }
  // The brick a design-mode drag moves, from the press to the release.
  ScadaBrick* dragged() const { return dragged_; }
  void setDragged(ScadaBrick* brick) { dragged_ = brick; }

  // The brick the design keys and the status text work on: hovered, else pressed, else
  // selected, else dragged.
  ScadaBrick* current() const;
  bool holdsBrick() const;
  // Every brick pointer to null: the tree is about to change.
  void forgetBricks() { hovered_ = pressed_ = selected_ = dragged_ = nullptr; }
  // The pointers to that brick and to every brick below it to null: they are leaving the
  // tree. Every pointer held must still be live (it walks their parents).
  void forget(const ScadaBrick* brick);
  // How many times bricks left the tree: a handler that found a brick before running a
  // script compares it afterwards to know whether the brick may be gone.
  uint64_t departures() const { return departures_; }

  // The cursor handle shown while the pointer is over the page; 0 for none asked for.
  int32_t cursor() const { return cursor_; }
  void setCursor(int32_t handle) { cursor_ = handle; }
  // The control id of the last command notification, unfolded; -1 before the first.
  int32_t lastCtrlId() const { return lastCtrlId_; }
  void setLastCtrlId(int32_t id) { lastCtrlId_ = id; }

private:
  ScadaBrick* hovered_ = nullptr;
  ScadaBrick* pressed_ = nullptr;
  ScadaBrick* selected_ = nullptr;
  ScadaBrick* dragged_ = nullptr;
  int32_t cursor_ = 0;
  int32_t lastCtrlId_ = -1;
  uint64_t departures_ = 0;
};

}  // namespace scada
