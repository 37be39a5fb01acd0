// The page window's tool-tip manager: one tip for the whole window whose text and area
// follow the brick under the mouse. Only a change reaches the window layer, so a mouse
// moving over one brick does not restart the tip.
#pragma once
#include <string>

#include "gui/window.h"

namespace scada {

class TipsManager {
public:
  // The window the tip belongs to (its handle may be 0 until the window exists).
  void setOwner(gui::Window* owner) { owner_ = owner; }
  // Stores and shows a different text, a different area, or both; an unchanged pair
  // changes nothing. Answers true when the window's tip was updated.
  bool update(const std::string& gbkText, const gui::WindowRect& area);
  // Takes a shown tip away (a button press).
  void hide();
  const std::string& text() const { return text_; }
  const gui::WindowRect& area() const { return area_; }
  // How many times the window's tip was set: what a test counts.
  int updates() const { return updates_; }

private:
  gui::Window* owner_ = nullptr;
  std::string text_;
  gui::WindowRect area_;
  int updates_ = 0;
};

}  // namespace scada
