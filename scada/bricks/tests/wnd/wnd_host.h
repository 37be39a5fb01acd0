// What the window-brick tests share: the brick host with a real (offscreen) page window
// that the controls are children of, and short ways to reach a control's widget.
#pragma once
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "../brick_host.h"
#include "gui/qt_window.h"
#include "scada/bricks/control_bricks.h"
#include "scada/bricks/list_bricks.h"
#include "scada/bricks/wnd_bricks.h"

namespace bricks_test {

class WndHost : public BrickHost {
protected:
  void SetUp() override {
    BrickHost::SetUp();
    page = std::make_unique<scada::testing::FakePageWindow>(true);
    ASSERT_NE(page->windowHandle(), 0);
  }

  // A page built from the LDL text alone: the page context is emptied first.
  ScadaBrick_Combination& freshPage(const std::string& text) {
    root.reset();
    objmodel::sendCall(page->pageContext(), "clear", nullptr);
    return loadPage(text);
  }
  // A page whose root holds the sons given as LDL sections after the root's.
  ScadaBrick_Combination& loadSons(const std::string& sonsList, const std::string& sections) {
    return freshPage("%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n" + sonsList +
                    sections);
  }

  ScadaBrick_ControlBrick* brick(const char* name) {
    return dynamic_cast<ScadaBrick_ControlBrick*>(root->findByName(name));
  }
  static gui::Control ctl(ScadaBrick* b) {
    auto* c = dynamic_cast<ScadaBrick_ControlBrick*>(b);
    return c ? c->control.window : gui::Control();
  }
  static QWidget* widget(ScadaBrick* b) { return gui::qtWidget(ctl(b).handle()); }
  // Lets posted notifications arrive.
  static void drainEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // A named call on the brick's property object, as a script makes it.
  static uint8_t call(ScadaBrick* b, const char* method, YUB_X* result,
                      std::initializer_list<YUB_X*> args = {}) {
    return objmodel::sendCall(b->properties.getObject(), method, result, args);
  }
  static std::string own(ScadaBrick* b) {
    std::string out;
    b->writeOwnDesignCode(out);
    return out;
  }
};

// The default font's design lines (宋体 in GBK).
inline const std::string kDefaultFontLines =
    "(font.name)\t\xCB\xCE\xCC\xE5\r\n(font.size)\t18\r\n(font.weight)\t400\r\n";

}  // namespace bricks_test
