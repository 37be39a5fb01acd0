// The brick side of every window kind: placement, visibility, building and copying.
#include "scada/bricks/control_brick.h"

#include "scada/bricks/page_window.h"
#include "scada/bricks/wnd_component.h"

void ScadaBrick_ControlBrick::endContent() noexcept {
  // The control goes before the base teardown, so no window outlives the brick's content.
  control.reset();
  ScadaBrick::endContent();
}

void ScadaBrick_ControlBrick::showBrick(uint8_t flag) {
  ScadaBrick::showBrick(flag);
  // Only a live control follows the brick's visibility.
  if (control.alive()) scada_wnd::followVisibility(*this, control.window);
}

void ScadaBrick_ControlBrick::controlBox(int32_t& left, int32_t& top, int32_t& right,
                                         int32_t& bottom) {
  scada_wnd::contentBox(*this, left, top, right, bottom);
}

void ScadaBrick_ControlBrick::moveChildWindow() {
  if (!control.alive()) return;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // controlBox is virtual (the combo uses its raw rectangle), so the placed box depends on the
  // kind.
  controlBox(left, top, right, bottom);
  scada_wnd::placeControl(control.window, left, top, right, bottom);
  afterControlMove();
}

bool ScadaBrick_ControlBrick::initFromObject(scada::PageWindow* page, const YUB_X& object) {
  // The base fills `properties` first; build reads them, with no forced words.
  ScadaBrick::initFromObject(page, object);
  control.reset();
  build(page, properties, nullptr);
  return true;
}

bool ScadaBrick_ControlBrick::copyFrom(scada::PageWindow* page, ScadaBrick* source) {
  if (!ScadaBrick::copyFrom(page, source)) return false;
  // Copying onto itself stops after the base copy, before the rebuild would reset the very control
  // whose words it copies.
  if (source == this) return true;
  if (source->getType() != getType()) return false;
  auto& from = static_cast<ScadaBrick_ControlBrick&>(*source);
  // The source's words are taken whole, so the copy gets the same style even where build would
  // choose otherwise.
  const scada_wnd::StyleWords words = from.control.words();
  control.reset();
  build(page, properties, &words);
  // Window text comes from the live source, which may differ from its "text" property.
  if (from.control.alive()) control.window.setText(from.control.window.text());
  copyExtras(from);
  moveChildWindow();
  return true;
}
