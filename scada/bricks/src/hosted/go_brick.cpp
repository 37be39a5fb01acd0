// The Go board brick: a board window of the Go module "Go::", driven through its board
// object. The module is not one of the system's: without it the brick is inert (no window,
// nothing sent) and answers only the brick base's names.
#include <string_view>

#include "gui/window.h"
#include "gui/window_styles.h"
#include "hosted_window.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "scada/bricks/hosted_bricks.h"
#include "scada/bricks/page_window.h"

ScadaBrick_GoWnd::ScadaBrick_GoWnd() { objmodel::sendRuntime("Go::newGoWnd", &goWnd); }

ScadaBrick_GoWnd::~ScadaBrick_GoWnd() { goWnd.clear(); }

uint8_t ScadaBrick_GoWnd::entry(YUB_CallRecord* record) noexcept {
  ScadaCallRoute route;
  route.baseFirst = true;
  route.inner = Wrapper_YUB_IGoWnd(goWnd).getTarget();
  return dispatchCall(record, route);
}

void ScadaBrick_GoWnd::endContent() noexcept {
  goWnd.clear();
  ScadaBrick::endContent();
}

bool ScadaBrick_GoWnd::initFromObject(scada::PageWindow* page, const YUB_X& object) {
  ScadaBrick::initFromObject(page, object);
  Wrapper_YUB_IGoWnd board(goWnd);
  if (!board.hasTarget()) return true;
  const int32_t id = page != nullptr ? page->newCtrlId(kBrickGoWnd) : 13000;
  board.createWnd(page != nullptr ? page->windowHandle() : 0, id);
  YUB_X sizeX, sizeY;
  if (getProp(sizeX, "sizeX") && getProp(sizeY, "sizeY")) {
    int32_t sx = 0, sy = 0;
    sizeX.getInt(sx);
    sizeY.getInt(sy);
    board.setBoardSize(sx, sy);
  }
  return true;
}

void ScadaBrick_GoWnd::createForTool(scada::PageWindow* page, int32_t x, int32_t y) {
  if (page != nullptr) page->initToolBrickFrame(x, this, y);
  Wrapper_YUB_IGoWnd board(goWnd);
  if (!board.hasTarget() || page == nullptr) return;
  board.createWnd(page->windowHandle(), page->newCtrlId(kBrickGoWnd));
  gui::Window window(getChildHwnd());
  window.show(true);
  window.enable(!page->designMode());
}

bool ScadaBrick_GoWnd::writeOwnDesignCode(std::string&) { return true; }

int32_t ScadaBrick_GoWnd::getChildHwnd() { return Wrapper_YUB_IGoWnd(goWnd).getWndHandle(); }

void ScadaBrick_GoWnd::showBrick(uint8_t flag) {
  visible = flag;
  scada_hosted::followVisibility(*this, getChildHwnd());
}

void ScadaBrick_GoWnd::moveChildWindow() {
  scada_hosted::placeOverContent(*this, getChildHwnd());
}
