// What the page window's input tests share: a page window on a real (offscreen) widget
// whose bricks log their events into "$$log.s", a recording host for "$$main", and a brick
// that stands for a window brick (a control id and a child window) while the window-control
// bricks live elsewhere.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/window.h"
#include "gui/window_styles.h"
#include "objmodel/abi.h"
#include "scada/bricks/brick.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/testing/window_test_support.h"
#include "yubtest/temp_folder.h"

namespace pw_test {

// A host object: "onCmd" records its one string argument and runs the hook.
class RecordingHost final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  std::vector<std::string> commands;
  std::function<void()> onCommand;
};

// A brick with a native control: its id, child window and type as given.
class ControlBrick final : public ScadaBrick {
public:
  ControlBrick(int type, int ctrlId, int32_t child) : type_(type), id_(ctrlId), child_(child) {}
  int32_t getCtrlId() override { return id_; }
  int32_t getChildHwnd() override { return child_; }
  int32_t getType() override { return type_; }

private:
  int type_;
  int id_;
  int32_t child_;
};

// The LDL lines of a brick named `name` at the box, each event logging its token.
std::string brickLdl(const std::string& name, int x, int y, int w, int h,
                     const std::vector<std::pair<std::string, std::string>>& events);
// A script text that appends the token to the log.
std::string logs(const std::string& token);

class EventsTest : public ::testing::Test {
protected:
  // Makes the page window a 200 x 100 child of a top-level window.
  void createWindow();
  // Loads a page: the script, then a root group whose sons are the bricks given (LDL of
  // brickLdl); "$$log" and "$$main" are in its context.
  void load(const std::string& script, const std::vector<std::string>& names,
            const std::string& bricksLdl);
  // Adds a brick with a native control as the root's last son, its events logged.
  ControlBrick* addControlBrick(int type, int ctrlId, int32_t child, gui::WindowRect box,
                                const std::vector<std::pair<std::string, std::string>>& events);
  std::string log() { return memberText(log_, "s"); }
  void clearLog();
  // The window's handlers with plain ints.
  void press(int x, int y) {
    window.onMouse(gui::MouseAction::Press, gui::win::MK_LBUTTON, gui::win::MK_LBUTTON, {x, y});
  }
  void release(int x, int y) {
    window.onMouse(gui::MouseAction::Release, gui::win::MK_LBUTTON, 0, {x, y});
  }
  void move(int x, int y, int keyState = 0) {
    window.onMouse(gui::MouseAction::Move, 0, keyState, {x, y});
  }
  void TearDown() override { parent.destroy(); }

  yubtest::TempFolder folder;
  gui::Window parent;
  CwndSCADA window;
  RecordingHost host;
  YUB_X log_;
};

}  // namespace pw_test
