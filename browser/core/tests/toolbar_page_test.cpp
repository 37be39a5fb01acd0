// The SCADA toolbar bar with the real SCADA module: a page loaded through the bar, and the
// page window following the bar's size.
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "gui/qt_window.h"

#include "browser/core/testing/browser_fixture.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "host/screen/toolbar_scada.h"
#include "host/runtime/runtime_binding.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "yubtest/review_picture.h"

namespace browser_test {
namespace {

// Each test gets the runtime with every built module, asserts that the SCADA module in slot 3
// mounted, and creates a visible 500×300 frame window to be the bar's parent.
class ToolbarPageTest : public BrowserTest {
protected:
  void SetUp() override {
    BrowserTest::SetUp();
    linkLibraries();
    ASSERT_TRUE(runtime.loadRuntimeAndModules(programFolder()));
    ASSERT_TRUE(runtime.moduleSlots()[3].isInt()) << "the SCADA module mounts";
    frame = gui::Window::create(0, 0, {0, 0, 500, 300}, gui::win::WS_VISIBLE, nullptr);
  }
  // Teardown runs in reverse order of creation: the bar first, then the frame it was created in,
  // then the runtime and its modules.
  void TearDown() override {
    bar.reset();
    frame.destroy();
    runtime.unloadRuntimeAndModules();
    BrowserTest::TearDown();
  }
  hostkit::RuntimeBinding runtime;
  gui::Window frame;
  std::unique_ptr<hostgui::ToolbarSCADA> bar;
};

TEST_F(ToolbarPageTest, APageLoadedThroughTheBarSeesTheBarButNoMain) {
  // The page draws one red brick 60 wide and 20 high at (10, 4).
  writeWeb("bar.sca",
           "$title = 'bar page';\r\n#begin design scada\r\n<LDL>\r\n%\t$$I\r\n"
           "[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$red\r\n%\t$red\r\n"
           "[type]\tbrick\r\n(x)\t10\r\n(y)\t4\r\n(width)\t60\r\n(height)\t20\r\n"
           "[bgn.color]\tRed\r\n</LDL>\r\n#end design scada\r\n");
  bar = std::make_unique<hostgui::ToolbarSCADA>();
  // The bar holds its SCADA window object before create is called.
  ASSERT_TRUE(bar->scadaWindow().isObject());
  ASSERT_TRUE(bar->create(frame.handle(), 0, 1));

  YUB_X path("/bar.sca"), result;
  // The call returns 1 when it is dispatched, and the result holds 1 when the page loaded.
  ASSERT_EQ(objmodel::sendCall(bar.get(), "loadScadaFile", &result, {&path}), 1);
  int32_t loaded = 0;
  EXPECT_TRUE(result.getInt(loaded) && loaded == 1);

  YUB_X context;
  ASSERT_EQ(objmodel::sendCall(bar->scadaWindow().getObject(), "getContext", &context), 1);
  // The page's variables show that it was given the bar as $$scadaWndParent and never got a
  // $$main.
  Wrapper_YUB_IContainer variables(context);
  YUB_X parentName("$$scadaWndParent"), mainName("$$main"), parent;
  EXPECT_TRUE(variables.have(&mainName) == false);
  ASSERT_EQ(variables.get(&parentName, &parent), 1);
  EXPECT_EQ(parent.getObject(), static_cast<YUB_IEntry*>(bar.get()));

  // The page reaches the bar by its variable: the bar's window handle through the bar.
  YUB_X handle;
  EXPECT_EQ(objmodel::sendCall(parent.getObject(), "getWndHandle", &handle), 1);
  int32_t barHandle = 0;
  EXPECT_TRUE(handle.getInt(barHandle) && barHandle == bar->windowHandle());

  // The page shows in the bar: its red brick at (10, 4) of the bar.
  gui::Window(bar->windowHandle()).move({0, 0, 300, 28});
  QImage shot = gui::qtWidget(frame.handle())->grab().toImage();
  // The captured image is saved for people to look at; only the pixel check decides the test.
  shot.save(yubtest::reviewPath("yub_toolbar_page.png").c_str());
  EXPECT_EQ(QColor(shot.pixel(20, 10)), QColor(Qt::red));
}

TEST_F(ToolbarPageTest, TheBarsWindowFollowsTheBarsSize) {
  bar = std::make_unique<hostgui::ToolbarSCADA>();
  ASSERT_TRUE(bar->create(frame.handle(), 0, 1));
  gui::Window page(Wrapper_YUB_IScadaWnd(bar->scadaWindow()).getWndHandle());
  ASSERT_TRUE(page.alive());
  EXPECT_EQ(page.parent(), bar->windowHandle());
  EXPECT_EQ(page.id(), hostgui::ToolbarSCADA::kScadaWindowId);
  // The second size also moves the bar to y 40. The page keeps its origin at (0, 0) in the bar and
  // takes the bar's full width and height.
  for (gui::WindowRect size : {gui::WindowRect{0, 0, 480, 32}, gui::WindowRect{0, 40, 200, 64}}) {
    gui::Window(bar->windowHandle()).move(size);
    std::optional<gui::WindowRect> rect = page.rect();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->x, 0);
    EXPECT_EQ(rect->y, 0);
    EXPECT_EQ(rect->width, size.width);
    EXPECT_EQ(rect->height, size.height);
  }
}

// On a 180×400 bar, 0x0800 or 0x8000 reserve a strip 10 high on top, and 0x0400 or 0x0100 reserve
// one 10 wide on the left. For 0x0F00, which has both kinds of bit, the top strip wins, giving y
// 10 and height 390. Other bits leave no strip.
TEST(DialogBarLayout, TheStripFollowsTheStyleBits) {
  struct Case {
    uint32_t style;
    gui::WindowRect page;
  } cases[] = {
      {0, {0, 0, 180, 400}},
      {0x0800, {0, 10, 180, 390}},   // the page editor's tool box
      {0x8000, {0, 10, 180, 390}},
      {0x0400, {10, 0, 170, 400}},
      {0x0100, {10, 0, 170, 400}},
      {0x0A00 | 0x0500, {0, 10, 180, 390}},  // top wins
      {0x00FF | 0x10000000, {0, 0, 180, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    gui::WindowRect got = hostgui::ToolbarSCADA::dialogBarPageRect(c.style, 180, 400);
    EXPECT_EQ(got.x, c.page.x);
    EXPECT_EQ(got.y, c.page.y);
    EXPECT_EQ(got.width, c.page.width);
    EXPECT_EQ(got.height, c.page.height);
  }
}

TEST_F(ToolbarPageTest, ADialogBarLeavesItsStripToTheErasedBackground) {
  bar = std::make_unique<hostgui::ToolbarSCADA>(hostgui::ToolbarSCADA::Fill::dialogBar);
  // Style 0x0800 asks for the top strip, and 1003 is the bar's id.
  ASSERT_TRUE(bar->create(frame.handle(), 0x0800, 1003));
  gui::Window(bar->windowHandle()).move({0, 0, 180, 300});
  std::optional<gui::WindowRect> rect =
      gui::Window(Wrapper_YUB_IScadaWnd(bar->scadaWindow()).getWndHandle()).rect();
  ASSERT_TRUE(rect);
  // After the move to 180×300, the page starts below the 10-high strip and keeps the remaining
  // 290.
  EXPECT_EQ(rect->y, 10);
  EXPECT_EQ(rect->height, 290);
  // The bar fills its own background, so the strip the page leaves uncovered shows the erased
  // background.
  EXPECT_TRUE(gui::qtWidget(bar->windowHandle())->autoFillBackground());
}

}  // namespace
}  // namespace browser_test
