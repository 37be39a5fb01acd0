/*
 * Keeps a hosted child window matched to its brick: its place comes from the brick's content
 * rectangle, its visibility from the brick's tree. Both do nothing once the window is gone.
 */
#include "hosted_window.h"

#include "gui/window.h"
#include "scada/bricks/brick.h"

namespace scada_hosted {

void placeOverContent(ScadaBrick& brick, int32_t window) {
  gui::Window hosted(window);
  if (!hosted.alive()) return;
  gui::Rect inner, content;
  brick.contentRect(inner, content);
  // The move takes an origin plus a width and height, not the right and bottom edges.
  hosted.move({content.left, content.top, content.right - content.left,
               content.bottom - content.top});
}

void followVisibility(ScadaBrick& brick, int32_t window) {
  gui::Window hosted(window);
  if (hosted.alive()) hosted.show(brick.isVisibleInTree());
}

}  // namespace scada_hosted
