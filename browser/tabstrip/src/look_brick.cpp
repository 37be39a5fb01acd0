// The look brick: made and initialised by named calls, sized and drawn through its proxy.
#include "browser/tabstrip/look_brick.h"

#include <string>

#include "gui/dc_handle.h"
#include "gui/lock_retry.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"

namespace tabstrip {

ScadaLookBrick::ScadaLookBrick(YUB_IEntry* runtime) : runtime_(runtime) {
  if (runtime_ == nullptr) return;
  // A failed call leaves brick_ cleared, so hasBrick() stays false and later calls return at once.
  if (!objmodel::sendCall(runtime_, "SCADA::newScadaBrick", &brick_)) brick_.clear();
}

ScadaLookBrick::~ScadaLookBrick() {
  gui::releaseUnderLock(brick_);  // as the browser's other page values
}

void ScadaLookBrick::loadLook(std::string_view path) {
  if (runtime_ == nullptr || !hasBrick()) return;
  YUB_X file{std::string(path)}, text;
  // An unreadable file stops here, before compiling, leaving the brick as it was.
  if (!objmodel::sendCall(runtime_, "Util::readTextFile", &text, {&file})) return;
  YUB_X variables;
  objmodel::sendCall(runtime_, "Util::assureObject", nullptr, {&variables});
  objmodel::sendCall(runtime_, "SE::compile", nullptr, {&text, &variables});
  YUB_X name("$$I"), page;
  // The compiled page leaves its result under "$$I" in the variables; only an object there
  // re-initialises the brick.
  Wrapper_YUB_IContainer(variables).get(&name, &page);
  if (!page.deref()->isObject()) return;
  objmodel::sendCall(brick_.getObject(), "initByX", nullptr, {&page});
}

void ScadaLookBrick::paint(gui::Dc& dc, int width, int height) {
  if (!hasBrick()) return;
  const Wrapper_YUB_IScadaBrick brick(brick_.getObject());
  // Sizing comes first so the brick lays itself out to the current size before drawing.
  brick.onSize(0, 0, width, height);
  // The handle lives only until paint returns, so the brick reaches dc only while drawing.
  gui::ScopedDcHandle handle(dc);
  brick.draw(handle.id());
}

}  // namespace tabstrip
