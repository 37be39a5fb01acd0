/*
 * Builds the test page window: the constructor makes a fresh page context and, if asked, a shown
 * 400 x 300 top-level window, and the destructor destroys both. Most brick requests are appended
 * to the public vectors and answered with fixed or test-set values. postCommand records nothing
 * itself: it posts WM_COMMAND to its own window, and onMessage records the command only when the
 * message loop delivers it. Child-id and coordinate queries go to the gui::Window.
 */
#include "scada/bricks/testing/fake_page_window.h"

#include "gui/window_styles.h"
#include "objmodel/container.h"

namespace scada::testing {

// The context is made even without a window, so pageContext is never null.
FakePageWindow::FakePageWindow(bool withWindow) : context_(new YUB_Container) {
  if (withWindow)
    window_ = gui::Window::create(0, 0, {0, 0, 400, 300}, gui::win::WS_VISIBLE, this);
}

FakePageWindow::~FakePageWindow() {
  window_.destroy();
  context_->destroy();
}

bool FakePageWindow::hasChildWithId(int id) const { return window_.hasChildWithId(id); }
int FakePageWindow::firstFreeChildId(int base) const { return window_.firstFreeChildId(base); }

ScreenPoint FakePageWindow::clientToScreen(ScreenPoint client) const {
  std::optional<gui::WindowPoint> screen = window_.clientToScreen({client.x, client.y});
  // If the conversion yields nothing, the client point comes back unchanged.
  return screen ? ScreenPoint{screen->x, screen->y} : client;
}

void FakePageWindow::initToolBrickFrame(int x, ScadaBrick* brick, int y) {
  toolFrames.push_back({brick, x, y});
}

bool FakePageWindow::fireBrickEvent(std::string_view eventName, YUB_IEntry* target) {
  firedEvents.push_back({std::string(eventName), target, this});
  return eventAnswer_;
}

void FakePageWindow::postCommand(int id, int code, int32_t source) {
  // Posted, not sent: commands stays empty until events are processed, after the calling script
  // has returned.
  gui::postWindowMessage(window_.handle(), gui::win::WM_COMMAND, gui::win::commandWParam(id, code),
                         source);
}

void FakePageWindow::requestNewWindow(std::string_view address, bool userInitiated) {
  newWindowRequests.push_back({std::string(address), userInitiated});
}

std::unique_ptr<PageWindow> FakePageWindow::newInnerPage() {
  // The inner page has no window until createWnd. It takes the outer page's design mode and points
  // back to it without owning it.
  auto inner = std::make_unique<FakePageWindow>(false);
  inner->setDesignMode(designMode_);
  inner->outer_ = this;
  return inner;
}

bool FakePageWindow::createWnd(int32_t parent, int id, uint32_t style) {
  // Destroys the current window first, so only one window lives at a time. The result is false
  // when creation fails.
  window_.destroy();
  window_ = gui::Window::create(parent, id, {}, style, this);
  return window_.alive();
}

bool FakePageWindow::loadPage(const char* file, YUB_IEntry* context) {
  // A null file is recorded as an empty name. The call always answers true and reads no file.
  const std::string name = file != nullptr ? file : "";
  loadedPages.push_back({name, context != nullptr});
  pageFile_ = name;
  return true;
}

std::string FakePageWindow::pageFile() const { return pageFile_; }

void FakePageWindow::onMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  if (message != gui::win::WM_COMMAND) return;
  // The low 16 bits of wParam hold the id and the high 16 bits the code. For example, id 6000 with
  // LBN_SELCHANGE becomes {6000, LBN_SELCHANGE, source}.
  commands.push_back({static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF),
                      static_cast<int32_t>(lParam)});
}

bool FakePageWindow::onEnterKey(int32_t focused) {
  enterKeys.push_back(focused);
  // enterAnswer defaults to false.
  return enterAnswer;
}

}  // namespace scada::testing
