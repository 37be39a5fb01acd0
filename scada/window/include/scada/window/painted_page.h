// What the widget behind a page window drives: besides the window events, the page's paint
// into the back buffer the widget shows and the news that the widget has gone.
#pragma once
#include "gui/window.h"

namespace gui {
class Dc;
}

namespace scada {

class PaintedPage : public gui::WindowEvents {
public:
  // The whole paint into `dc`, a back buffer of width x height. False when the page cannot
  // be painted now (a worker's native call keeps what it paints): `dc` is left as it was,
  // the widget shows the page's last picture (white without one) and asks again a little
  // later.
  virtual bool paintPage(gui::Dc& dc, int width, int height) = 0;
  // The widget went (a parent deleted it, or destroy).
  virtual void windowGone() = 0;

protected:
  ~PaintedPage() = default;
};

}  // namespace scada
