// Showing and fitting a page's window.
#include "browser/pages/page_window.h"

#include <QWidget>
#include <optional>

#include "gui/qt_window.h"
#include "gui/window.h"

namespace browser::pagewindow {

// A dead handle is ignored. A shown window is raised, given focus and activated, and a hidden one
// is lowered beneath its siblings.
void show(int32_t window, bool visible) {
  gui::Window w(window);
  if (!w.alive()) return;
  w.show(visible);
  QWidget* widget = gui::qtWidget(window);
  if (visible) {
    if (widget != nullptr) widget->raise();
    w.setFocus();
    w.activate();
  } else if (widget != nullptr) {
    widget->lower();
  }
}

void fit(int32_t window, int32_t parent, int top) {
  gui::Window w(window);
  std::optional<gui::WindowRect> client = gui::Window(parent).clientRect();
  if (!w.alive() || !client) return;
  // The window covers the parent's client area from top down, and its height is clamped at zero
  // when the client is shorter than top.
  w.move(gui::WindowRect{client->x, client->y + top, client->width,
                         client->height > top ? client->height - top : 0});
  w.update();
}

}  // namespace browser::pagewindow
