// The tool box bar and its page.
#include "pageeditor/tool_box.h"

#include "gui/qt_window.h"
#include "objmodel/proxies.h"
#include "objmodel/value.h"

namespace pageeditor {

ToolBox::ToolBox(YUB_IEntry* mainFace) {
  // The bar lives in a 180 by 400 holder window. If the bar cannot be created, the constructor
  // stops there with no page loaded.
  holder_ = gui::Window::create(0, 0, gui::WindowRect{0, 0, 180, 400}, 0, this);
  if (!bar_.create(holder_.handle(), kBarStyle, kBarId)) return;
  bar_.loadScadaFile(kToolBoxPage);
  if (mainFace != nullptr) {
    YUB_X face(mainFace);
    // The page's script reaches mainFace as "$$main".
    Wrapper_YUB_IScadaWnd(bar_.scadaWindow()).setContextVar("$$main", &face);
  }
  if (std::optional<gui::WindowRect> client = holder_.clientRect())
    onSize(client->width, client->height);
}

ToolBox::~ToolBox() {
  // The bar's SCADA window reference is cleared before its holder is destroyed.
  bar_.scadaWindow().clear();
  holder_.destroy();
}

QWidget* ToolBox::widget() const { return gui::qtWidget(holder_.handle()); }

void ToolBox::onSize(int width, int height) {
  gui::Window(bar_.windowHandle()).move(gui::WindowRect{0, 0, width, height});
}

}  // namespace pageeditor
