// Design mode without a page window: the keys that nudge and resize the current brick, a
// placement with a tool, and the design text, on a canvas that records what design mode asks
// of its window.
#include <array>
#include <memory>
#include <string>

#include "gui/window_styles.h"
#include "objmodel/container.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/page_window.h"
#include "scada/window/design_tool.h"
#include "scada/window/page_design.h"
#include "scada/window/page_input.h"
#include "scada/window/testing/window_test_support.h"

namespace {

using namespace pw_test;
namespace win = gui::win;

// A page without a window: the root, the context, and counts of what design mode asked.
class Canvas final : public scada::PageWindow, public scada::DesignSurface {
public:
  // The context starts as a fresh object of its own, so getContextEntry sees only what design mode
  // itself puts there; the root is marked embedded before any test adds bricks to it.
  Canvas() : context_(newObject()) { root.markEmbedded(); }
  // PageWindow, as far as bricks ask it here.
  int32_t windowHandle() const override { return 0; }
  // Always true for bricks that ask, yet PageDesign keeps its own switch: key() still answers
  // false until setOn(true), as the key test checks.
  bool designMode() const override { return true; }
  YUB_Container* pageContext() override {
    return static_cast<YUB_Container*>(context_.getObject());
  }
  ScadaBrick_Combination* rootGroup() override { return &root; }
  YUB_IEntry* scriptFace() override { return nullptr; }
  bool hasChildWithId(int) const override { return false; }
  scada::ScreenPoint clientToScreen(scada::ScreenPoint p) const override { return p; }
  // Sets only the position, with x and y on either side of the brick; a tool press at (30, 40)
  // therefore leaves the new brick at 30, 40.
  void initToolBrickFrame(int x, ScadaBrick* brick, int y) override {
    brick->x = x;
    brick->y = y;
  }
  bool fireBrickEvent(std::string_view, YUB_IEntry*) override { return false; }
  void postCommand(int, int, int32_t) override {}
  void requestNewWindow(std::string_view, bool) override {}
  std::unique_ptr<scada::PageWindow> newInnerPage() override { return nullptr; }
  bool createWnd(int32_t, int, uint32_t) override { return false; }
  bool loadPage(const char*, YUB_IEntry*) override { return false; }
  void letGo() noexcept override {}

  // DesignSurface.
  scada::PageWindow& designedPage() override { return *this; }
  // Reads through the context's "get" call and counts only a call returning 1 as found, so a
  // brick's context name shows whether design mode registered it.
  bool getContextEntry(const char* name, YUB_X* out) override {
    YUB_X key(name);
    return call(context_.getObject(), "get", out, {&key}) == 1;
  }
  // Writes through the context's "set" call, with the same 1-means-done rule as getContextEntry.
  bool setContextEntry(const char* name, YUB_X* value) override {
    YUB_X key(name);
    return call(context_.getObject(), "set", nullptr, {&key, value}) == 1;
  }
  YUB_X& contextValue() override { return context_; }
  // Counts each redraw request; the tests check only that the count is above zero.
  void redraw() override { ++redraws; }
  void relayout() override {}
  void hideTip() override {}
  void takeFocus() override {}
  // The captured flag follows capture and release, so holdsMouse answers from it and the tool test
  // sees a press take the mouse and the release give it back.
  void captureMouse() override { captured = true; }
  void releaseMouse() override { captured = false; }
  bool holdsMouse() override { return captured; }
  void showCursor(int32_t) override {}
  // A page that keeps generation 0 and is never stopped.
  uint64_t pageGeneration() const override { return 0; }
  bool pageStopped() const override { return false; }
  bool runPropertyPage(const std::string&, YUB_X&, YUB_X&) override { return false; }

  ScadaBrick_Combination root;
  scada::PageInput input;
  int redraws = 0;
  bool captured = false;

private:
  YUB_X context_;
};

// A plain brick at (10, 10), 40 x 30, in the root and selected.
ScadaBrick* selectedBrick(Canvas& canvas, scada::PageDesign& design) {
  // Fixes the root at the origin, 400 x 300, so the brick's box sits inside it.
  canvas.root.x = 0;
  canvas.root.y = 0;
  canvas.root.width = 400;
  canvas.root.height = 300;
  ScadaBrick* brick = ScadaBrick::newBrickOfType(kBrickPlain);
  brick->x = 10;
  brick->y = 10;
  brick->width = 40;
  brick->height = 30;
  // On a fresh design the first name given is "$brick0".
  design.addBrickToRoot(brick, design.newBrickName());
  canvas.input.setSelected(brick);
  return brick;
}

// Plain arrows move by 1, Ctrl arrows by 5 (right with Ctrl: x 10 to 15); Shift resizes instead
// (Shift+Left: width 40 to 39, with Ctrl 40 to 35).
TEST(PageDesign, KeysNudgeAndResizeTheCurrentBrick) {
  struct Case {
    int key;
    bool shift, ctrl;
    std::array<int, 4> box;  // x, y, width, height afterwards
  } cases[] = {
      {win::VK_LEFT, false, false, {9, 10, 40, 30}},
      {win::VK_RIGHT, false, true, {15, 10, 40, 30}},
      {win::VK_UP, false, false, {10, 9, 40, 30}},
      {win::VK_DOWN, false, true, {10, 15, 40, 30}},
      {win::VK_LEFT, true, false, {10, 10, 39, 30}},
      {win::VK_LEFT, true, true, {10, 10, 35, 30}},
      {win::VK_DOWN, true, false, {10, 10, 40, 31}},
      {'A', false, false, {10, 10, 40, 30}},  // no design key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Canvas canvas;
    scada::PageDesign design(canvas, canvas.root, canvas.input);
    ScadaBrick* brick = selectedBrick(canvas, design);
    EXPECT_FALSE(design.key(c.key, c.shift, c.ctrl));  // run mode: nothing
    design.setOn(true);
    // In design mode key() answers true for every case here, even 'A', which leaves the box as it
    // was.
    EXPECT_TRUE(design.key(c.key, c.shift, c.ctrl));
    EXPECT_EQ((std::array{brick->x, brick->y, brick->width, brick->height}), c.box);
    // The input forgets its bricks before the root clears its sons, so no selection is left on a
    // brick that clearSons takes out.
    canvas.input.forgetBricks();
    canvas.root.clearSons();
  }
}

TEST(PageDesign, ToolsPlaceNamedBricksAndDeleteTakesThemOut) {
  Canvas canvas;
  scada::PageDesign design(canvas, canvas.root, canvas.input);
  design.setOn(true);
  // The tool choice is global; one press and release places a brick and resets it to kToolNone.
  scada::setCurrentTool(scada::kToolBrick);
  design.mouse(gui::MouseAction::Press, win::MK_LBUTTON, {30, 40});
  EXPECT_TRUE(canvas.captured);
  design.mouse(gui::MouseAction::Release, win::MK_LBUTTON, {30, 40});
  EXPECT_FALSE(canvas.captured);
  EXPECT_EQ(scada::currentTool(), scada::kToolNone);  // one brick per tool choice
  ASSERT_EQ(canvas.root.sons.size(), 1u);
  ScadaBrick* made = canvas.root.sons[0];
  EXPECT_EQ(made->name, "$brick0");
  EXPECT_EQ((std::array{made->x, made->y}), (std::array{30, 40}));
  YUB_X entry;
  EXPECT_TRUE(canvas.getContextEntry("$brick0", &entry));
  EXPECT_NE(design.designCode().find("$brick0"), std::string::npos);
  EXPECT_EQ(design.newBrickName(), "$brick1");

  // The clone takes the next free name, "$brick1", and becomes the selection that the Delete key
  // then removes.
  EXPECT_TRUE(design.cloneCurObj());
  ASSERT_EQ(canvas.root.sons.size(), 2u);
  EXPECT_EQ(canvas.root.sons[1]->name, "$brick1");

  design.key(win::VK_DELETE, false, false);  // the clone, now selected
  ASSERT_EQ(canvas.root.sons.size(), 1u);
  EXPECT_FALSE(canvas.getContextEntry("$brick1", &entry));
  // Once "$brick1" is deleted, the freed name is offered again.
  EXPECT_EQ(design.newBrickName(), "$brick1");
  EXPECT_GT(canvas.redraws, 0);
  canvas.input.forgetBricks();
  canvas.root.clearSons();
}

}  // namespace
