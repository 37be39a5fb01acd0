// What the menus' tests share: the real runtime and modules in a temporary installation, a
// main window, the frame's lists, a SCADA menu bar whose page gets a recording `$$main`,
// and a host over them that records the commands and openings it is asked for.
#pragma once
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "browser/core/testing/browser_fixture.h"
#include "browser/core/frame_model.h"
#include "gui/chooser.h"
#include "gui/qt_window.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "host/screen/toolbar_scada.h"
#include "host/runtime/runtime_binding.h"
#include "browser/menus/menu_host.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"

namespace menus_test {

using browser_test::RecordingWindowObject;

class TestHost final : public browser::menus::MenuHost {
public:
  YUB_X& menuBarWindow() override { return bar != nullptr ? bar->scadaWindow() : noBar; }
  QWidget* mainWindow() override { return gui::qtWidget(main.handle()); }
  browser::FrameModel& frameModel() override { return *model; }
  bool typeToSearchOn() override { return typeToSearch; }
  void runCommand(int id) override { commands.push_back(id); }
  void openCmd(YUB_X& command) override {
    std::string cmd;
    Wrapper_YUB_IContainer(command).getString("cmd", cmd);
    opened.push_back(cmd);
  }
  bool isChecked(int id) override { return checked.count(id) != 0; }

  gui::Window main;
  std::unique_ptr<browser::FrameModel> model;
  std::unique_ptr<hostgui::ToolbarSCADA> bar;
  YUB_X noBar;
  bool typeToSearch = false;
  std::vector<int> commands;
  std::vector<std::string> opened;
  std::set<int> checked;
};

// Answers modal runs at once through functions a test sets; counts what it was asked.
class TestChooser final : public gui::Chooser {
public:
  int choosePopupMenu(const std::vector<gui::MenuLine>& shown, gui::WindowPoint at) override {
    lines = shown;
    point = at;
    ++menus;
    return menu ? menu(shown) : 0;
  }
  int chooseDialog(int32_t handle) override {
    ++dialogs;
    return dialog ? dialog(handle) : 2;
  }
  int chooseMessageBox(const std::string&, const std::string&, uint32_t) override { return 1; }

  std::function<int(const std::vector<gui::MenuLine>&)> menu;
  std::function<int(int32_t)> dialog;
  std::vector<gui::MenuLine> lines;
  gui::WindowPoint point;
  int menus = 0, dialogs = 0;
};

// One brick of a bar page in the design section's LDL: its name, box and extra lines
// ("[name]\tvalue" strings, "(name)\tnumber" ints).
inline std::string brickLdl(const std::string& name, int x, int y, int w, int h,
                            const std::string& extra) {
  return "%\t" + name + "\r\n[type]\tbrick\r\n(x)\t" + std::to_string(x) + "\r\n(y)\t" +
         std::to_string(y) + "\r\n(width)\t" + std::to_string(w) + "\r\n(height)\t" +
         std::to_string(h) + "\r\n[bgn.color]\tSilver\r\n" + extra;
}

class MenusTest : public browser_test::BrowserTest {
protected:
  void SetUp() override {
    BrowserTest::SetUp();
    linkLibraries();
    ASSERT_TRUE(runtime.loadRuntimeAndModules(programFolder()));
    host.main = gui::Window::create(0, 0, {0, 0, 800, 600}, gui::win::WS_VISIBLE, nullptr);
    host.model = std::make_unique<browser::FrameModel>(frameHost, programFolder());
    mainObject.reply = [this](YUB_CallRecord* r) { return reply ? reply(r) : uint8_t{1}; };
  }
  void TearDown() override {
    gui::setChooser(nullptr);
    host.bar.reset();
    host.model.reset();
    host.main.destroy();
    runtime.unloadRuntimeAndModules();
    BrowserTest::TearDown();
  }

  // The menu bar with a page of bricks (the bricks' LDL after their names), its `$$main` the
  // recording object, laid out 600 x 30 at the top of the main window.
  void loadBar(const std::vector<std::string>& names, const std::string& bricks) {
    std::string sons;
    for (const std::string& name : names) sons += "[]\t" + name + "\r\n";
    writeWeb("bar.sca", "$title = 'menu bar';\r\n#begin design scada\r\n<LDL>\r\n%\t$$I\r\n"
                        "[type]\tbrick_combination\r\n%\t$$I.sons\r\n" + sons + bricks +
                        "</LDL>\r\n#end design scada\r\n");
    host.bar = std::make_unique<hostgui::ToolbarSCADA>();
    ASSERT_TRUE(host.bar->create(host.main.handle(), gui::win::WS_VISIBLE, 1004));
    gui::Window(host.bar->windowHandle()).move({0, 0, 600, 30});
    YUB_X context, mainName("$$main"), mainValue;
    objmodel::sendUtil_newObject(&context);
    mainValue.setObject(&mainObject);
    Wrapper_YUB_IContainer(context).set(&mainName, &mainValue);
    ASSERT_TRUE(Wrapper_YUB_IScadaWnd(host.bar->scadaWindow()).loadScadaFile("/bar.sca", &context));
    host.bar->setPageVars();
  }

  // The bar page's bricks in "enumSBs" order (the root first).
  std::vector<YUB_X> barBricks() {
    YUB_X rootName("$$I"), root, list;
    Wrapper_YUB_IContainer(host.bar->scadaWindow()).get(&rootName, &root);
    objmodel::sendCall(root.getObject(), "enumSBs", &list);
    std::vector<YUB_X> bricks;
    for (int32_t i = 0; i < Wrapper_YUB_IContainer(list).getSize(); ++i) {
      YUB_X at(i), brick;
      Wrapper_YUB_IContainer(list).get(&at, &brick);
      bricks.push_back(brick);
    }
    return bricks;
  }

  // The command scripts' first file, run into the frame's lists.
  void loadCommands(const std::string& script) {
    writeWeb("yubBrowserData/desktopMail.yub", script);
    host.model->loadCmdScripts();
  }

  // The calls the bar page made on `$$main`.
  std::vector<std::string>& mainCalls() { return mainObject.calls; }

  hostkit::RuntimeBinding runtime;
  browser_test::RecordingHost frameHost;
  TestHost host;
  RecordingWindowObject mainObject;
  std::function<uint8_t(YUB_CallRecord*)> reply;
};

}  // namespace menus_test
