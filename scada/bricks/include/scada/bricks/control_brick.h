// ScadaBrick_ControlBrick: the brick side every window kind shares. The control window is
// a child of the page window, placed over the brick's content rectangle, with an id counted
// from the kind's base so that the page can route its notifications back to the brick, and
// created disabled while the page is in design mode.
#pragma once
#include <cstdint>
#include <string>

#include "scada/bricks/brick.h"
#include "scada/bricks/owned_control.h"

class ScadaBrick_ControlBrick : public ScadaBrick {
public:
  int32_t getChildHwnd() override { return control.handle(); }
  // The control's id; 0 without a window.
  int32_t getCtrlId() override { return control.window.id(); }
  // Sets the flag and shows the window only while the brick and its ancestors are
  // visible.
  void showBrick(uint8_t flag) override;
  void moveChildWindow() override;
  // The base build, then the control (an earlier one destroyed first). Answers 1.
  bool initFromObject(scada::PageWindow* page, const YUB_X& object) override;
  // The base copy, then the control built again from the copied object with the source
  // control's style words and text, over the source's rectangle. 0 (after the base copy)
  // for a source of another kind.
  bool copyFrom(scada::PageWindow* page, ScadaBrick* source) override;

  scada_wnd::OwnedControl control;

protected:
  // Creates the kind's control from the object; `forced` replaces the style words that the
  // object and the page's mode would give (a copy). An earlier control is already gone.
  virtual void build(scada::PageWindow* page, const YUB_X& object,
                     const scada_wnd::StyleWords* forced) = 0;
  // What a copy takes over beyond the object and the style words (fonts).
  virtual void copyExtras(ScadaBrick_ControlBrick& source) { (void)source; }
  // The rectangle the window covers: the content rectangle (the combo box: its box).
  virtual void controlBox(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
  // Called after each move (font fitting).
  virtual void afterControlMove() {}
  // The control goes first when the brick ends, then the base's content.
  void endContent() noexcept override;
};
