// Giving a brick's font to its control: the window layer keeps no font of its own for
// controls, so the widget behind the handle gets the real font of the description.
#include <QWidget>

#include "gui/gui_thread.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "scada/bricks/wnd_component.h"

void ScadaBrick_BasicWndComponent::applyFont() {
  const gui::FontDesc* desc = font ? font->desc() : nullptr;
  const int32_t handle = childControl().handle();
  if (desc == nullptr || handle == 0) return;
  const gui::FontDesc copy = *desc;
  gui::runOnGuiThread([&] {
    if (QWidget* widget = gui::qtWidget(handle)) {
      widget->setFont(gui::qtFont(copy));
      widget->update();
    }
  });
}
