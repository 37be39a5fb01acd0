// Window bricks on a real page window: control ids, placement, design mode, rebuilding and
// copies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui/window_styles.h"
#include "platform/limits.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"
#include "wnd_host.h"
#include "yubtest/slow_question.h"

namespace bricks_test {
namespace {

using WndBricks = WndHost;
using namespace gui::win;

// One brick of every window kind, named after its kind.
const char* const kAllKindsList =
    "[]\tbutton\r\n[]\tstatic\r\n[]\tedit\r\n[]\tlist\r\n[]\tcombo\r\n[]\ttab\r\n"
    "[]\tscroll\r\n[]\tslider\r\n[]\tprogress\r\n[]\ttree\r\n";
// Each "%\tname" section gives one brick its type and properties, and a "name.texts" section gives
// its items. Only the list has a border, and padding changes the window only where the first test
// shows it does.
const char* const kAllKinds =
    "%\tbutton\r\n[type]\tbrick_Button\r\n(text)\tOK\r\n(x)\t10\r\n(y)\t10\r\n(width)\t80\r\n"
    "(height)\t30\r\n"
    "%\tstatic\r\n[type]\tbrick_Static\r\n(text)\tlabel\r\n(x)\t100\r\n(y)\t10\r\n"
    "(width)\t80\r\n(height)\t30\r\n"
    "%\tedit\r\n[type]\tbrick_Edit\r\n(text)\tabc\r\n(x)\t190\r\n(y)\t10\r\n(width)\t80\r\n"
    "(height)\t30\r\n"
    "%\tlist\r\n[type]\tbrick_ListBox\r\n(x)\t10\r\n(y)\t50\r\n(width)\t80\r\n(height)\t90\r\n"
    "(padding.size)\t5\r\n[border.type]\tcommon\r\n[border.color]\tRed\r\n"
    "%\tlist.texts\r\n[]\tone\r\n[]\ttwo\r\n"
    "%\tcombo\r\n[type]\tbrick_ComboBox\r\n(x)\t100\r\n(y)\t50\r\n(width)\t80\r\n"
    "(height)\t90\r\n(padding.size)\t5\r\n"
    "%\tcombo.texts\r\n[]\tred\r\n[]\tgreen\r\n"
    "%\ttab\r\n[type]\tbrick_TabControl\r\n(x)\t190\r\n(y)\t50\r\n(width)\t120\r\n"
    "(height)\t30\r\n"
    "%\ttab.texts\r\n[]\tA\r\n[]\tB\r\n"
    "%\tscroll\r\n[type]\tbrick_ScrollBar\r\n(x)\t320\r\n(y)\t10\r\n(width)\t20\r\n"
    "(height)\t120\r\n"
    "%\tslider\r\n[type]\tbrick_SliderControl\r\n(x)\t10\r\n(y)\t150\r\n(width)\t120\r\n"
    "(height)\t30\r\n"
    "%\tprogress\r\n[type]\tbrick_ProgressControl\r\n(x)\t140\r\n(y)\t150\r\n(width)\t120\r\n"
    "(height)\t20\r\n"
    "%\ttree\r\n[type]\tbrick_TreeControl\r\n(x)\t10\r\n(y)\t190\r\n(width)\t150\r\n"
    "(height)\t80\r\n";

// Maps each name in kAllKindsList to the brick type it loads as, the control kind its window must
// have, and the window id it gets. Every kind but static takes the first id of its own range
// (button 3000, edit 4000). Every static shares 65535.
const struct KindCase {
  const char* name;
  int32_t type;
  gui::ControlKind kind;
  // This is the window's id. For a static the brick itself reports control id 0 (see the check on
  // getCtrlId).
  int id;
} kKindCases[] = {
    {"button", kBrickButton, gui::ControlKind::Button, 3000},
    {"static", kBrickStatic, gui::ControlKind::Static, 65535},
    {"edit", kBrickEdit, gui::ControlKind::Edit, 4000},
    {"list", kBrickListBox, gui::ControlKind::ListBox, 6000},
    {"combo", kBrickComboBox, gui::ControlKind::ComboBox, 5000},
    {"tab", kBrickTabCtrl, gui::ControlKind::TabBar, 2000},
    {"scroll", kBrickScrollBar, gui::ControlKind::ScrollBar, 11000},
    {"slider", kBrickSliderCtrl, gui::ControlKind::Slider, 7000},
    {"progress", kBrickProgressCtrl, gui::ControlKind::Progress, 9000},
    {"tree", kBrickTreeCtrl, gui::ControlKind::Tree, 12000},
};

// Loads all ten kinds once and checks each one. The brick must have a live control of the right
// kind and id, parented to the page window and visible and enabled. The brick's handle and id must
// match the window, and the window must sit on the brick's content rectangle.
TEST_F(WndBricks, EveryKindShowsItsControlWithItsIdOverItsContentRectangle) {
  loadSons(kAllKindsList, kAllKinds);
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    ScadaBrick_ControlBrick* b = brick(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getType(), c.type);
    gui::Control control = ctl(b);
    ASSERT_TRUE(control.alive());
    EXPECT_EQ(control.kind(), c.kind);
    EXPECT_EQ(control.id(), c.id);
    EXPECT_EQ(control.parent(), page->windowHandle());
    EXPECT_EQ(b->getChildHwnd(), control.handle());
    EXPECT_EQ(b->getCtrlId(), c.type == kBrickStatic ? 0 : c.id);  // statics route nothing
    EXPECT_TRUE(control.isVisible());
    EXPECT_TRUE(control.isEnabled());
    gui::Rect inner, content;
    b->contentRect(inner, content);
    // Converts the content rectangle from edges to position and size. For example, edges 16 and 84
    // give x 16 and width 68.
    gui::WindowRect expected{content.left, content.top, content.right - content.left,
                             content.bottom - content.top};
    if (c.type == kBrickComboBox) expected = {b->x, b->y, b->width, b->height};  // the box
    std::optional<gui::WindowRect> r = control.rect();
    ASSERT_TRUE(r);
    // Compared as vectors so that a mismatch prints all four numbers at once.
    EXPECT_EQ((std::vector<int>{r->x, r->y, r->width, r->height}),
              (std::vector<int>{expected.x, expected.y, expected.width, expected.height}));
  }
  // the list's padding and border narrow its window; the combo's padding does not
  EXPECT_EQ(ctl(brick("list")).rect()->x, 16);
  // The combo has padding 5 too, but its window keeps the brick's own x, as the special case in
  // the loop expects.
  EXPECT_EQ(ctl(brick("combo")).rect()->x, 100);
  // Both lookups lead from a control back to its brick: one by control id, one by window handle.
  EXPECT_EQ(root->findByCtrlId(6000), brick("list"));
  EXPECT_EQ(root->findByChildHwnd(ctl(brick("tree")).handle()), brick("tree"));
}

// Design mode is switched on before loading, so every control is created while it is set.
TEST_F(WndBricks, DesignModeDisablesEveryControlButTheStatic) {
  page->setDesignMode(true);
  loadSons(kAllKindsList, kAllKinds);
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    gui::Control control = ctl(brick(c.name));
    EXPECT_EQ(control.isEnabled(), c.type == kBrickStatic);
    // The enabled state and the WS_DISABLED style bit must agree.
    EXPECT_EQ((control.style() & WS_DISABLED) != 0, c.type != kBrickStatic);
  }
  page->setDesignMode(false);  // later mode changes leave the controls alone
  EXPECT_FALSE(ctl(brick("button")).isEnabled());
}

// Buttons take ids upward from 3000. After a brick is removed and deleted, the next button takes
// the freed 3000 rather than 3002.
TEST_F(WndBricks, ButtonIdsCountUpAndAFreedIdIsTakenAgain) {
  loadSons("[]\ta\r\n[]\tb\r\n",
           "%\ta\r\n[type]\tbrick_Button\r\n%\tb\r\n[type]\tbrick_Button\r\n");
  ScadaBrick* a = root->findByName("a");
  EXPECT_EQ(ctl(a).id(), 3000);
  EXPECT_EQ(ctl(root->findByName("b")).id(), 3001);
  // removeBrick only detaches the brick from the tree. Deleting it is what frees its window and
  // id.
  ASSERT_TRUE(root->removeBrick(a));
  delete a;
  // This button is built straight on the page without being added to the root, yet it still takes
  // an id from the page's pool.
  ScadaBrick_Button third;
  third.initFromObject(page.get(), ldlObject("(text)\tthird\r\n"));
  EXPECT_EQ(third.getCtrlId(), 3000);
  // an edit takes its id through the page window
  ScadaBrick_Edit edit;
  edit.initFromObject(page.get(), ldlObject(""));
  EXPECT_EQ(edit.getCtrlId(), 4000);
}

// Rebuilding a brick from its own properties must replace its control, not add a second one.
TEST_F(WndBricks, BuildingAgainLeavesOneControl) {
  loadSons(kAllKindsList, kAllKinds);
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    ScadaBrick_ControlBrick* b = brick(c.name);
    // The old handle is saved so the check after the rebuild can show that the old window is gone.
    const int32_t first = b->control.handle();
    YUB_X object(b->properties);
    b->initFromObject(page.get(), object);
    EXPECT_FALSE(gui::Control(first).alive());
    EXPECT_TRUE(b->control.alive());
    EXPECT_EQ(b->control.window.id(), c.id);  // its own id was freed first
    if (c.type != kBrickStatic) {
      // No window holds id+1, so the rebuild never took a new id while its old one was still held.
      // Statics are skipped because they all share 65535.
      EXPECT_FALSE(page->hasChildWithId(c.id + 1));
    }
  }
}

// Clones each kind through newBrickOfType and copyFrom. The clone must get its own window,
// matching the original in kind, style, text, item count and width.
TEST_F(WndBricks, ACloneOfEveryKindHasAWorkingControlOfItsOwn) {
  loadSons(kAllKindsList, kAllKinds);
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    ScadaBrick_ControlBrick* source = brick(c.name);
    std::unique_ptr<ScadaBrick> clone(ScadaBrick::newBrickOfType(c.type));
    ASSERT_TRUE(clone->copyFrom(page.get(), source));
    gui::Control copy = ctl(clone.get()), original = ctl(source);
    ASSERT_TRUE(copy.alive());
    EXPECT_NE(copy.handle(), original.handle());
    EXPECT_EQ(copy.kind(), original.kind());
    EXPECT_EQ(copy.style(), original.style());
    EXPECT_EQ(copy.text(), original.text());
    EXPECT_EQ(copy.itemCount(), original.itemCount());
    // The original still holds c.id, so the clone takes the next id of its kind. A static takes
    // the shared 65535.
    EXPECT_EQ(copy.id(), c.type == kBrickStatic ? 65535 : c.id + 1);
    EXPECT_EQ(copy.rect()->width, original.rect()->width);
    // the clone answers its own methods and its window follows "show"
    YUB_X got;
    // Only window-kind bricks answer "getText", so the script call is checked only for them.
    if (dynamic_cast<ScadaBrick_WndKind*>(clone.get()) != nullptr) {
      EXPECT_EQ(call(clone.get(), "getText", &got), 1);
      EXPECT_EQ(text(got), original.text());
    }
    // Hiding the clone must leave the original visible, which shows the two windows are separate.
    clone->showBrick(0);
    EXPECT_FALSE(copy.isVisible());
    EXPECT_TRUE(original.isVisible());
  }
  ScadaBrick_Button other;
  EXPECT_FALSE(other.copyFrom(page.get(), brick("edit")));  // another kind: base copy only
  EXPECT_FALSE(other.control.alive());
}

// A script's "delete" must take the brick out of the tree and destroy its window as well.
TEST_F(WndBricks, AScriptsDeleteTakesTheControlWithTheBrick) {
  loadSons(kAllKindsList, kAllKinds);
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    ScadaBrick* b = root->findByName(c.name);
    // The handle is read before the delete, because the brick cannot be used afterwards.
    const int32_t handle = ctl(b).handle();
    EXPECT_EQ(objmodel::sendCall(b, "delete", nullptr), 1);  // as "$me->getBrick()->delete()"
    EXPECT_EQ(root->findByName(c.name), nullptr);
    EXPECT_FALSE(gui::Control(handle).alive());
  }
}

// Group g holds edit e. The test then shows that the script calls differ in what they move.
TEST_F(WndBricks, ShowFollowsTheTreeWhileTheFlagsAloneDoNot) {
  loadSons("[]\tg\r\n", "%\tg\r\n[type]\tbrick_combination\r\n%\tg.sons\r\n[]\te\r\n"
                        "%\te\r\n[type]\tbrick_Edit\r\n");
  ScadaBrick* g = root->findByName("g");
  ScadaBrick* e = root->findByName("e");
  EXPECT_TRUE(ctl(e).isVisible());
  // Only the group's flag is cleared, directly, with no call that touches windows.
  g->visible = 0;
  // The son's window stays hidden because showing it also consults the parent's flag.
  e->showBrick(1);  // a hidden group keeps its sons' windows hidden
  EXPECT_FALSE(ctl(e).isVisible());
  g->visible = 1;
  e->showBrick(1);
  EXPECT_TRUE(ctl(e).isVisible());
  // scripts: "show" moves the window too, "setNotVisible" and "setVisible" only the flag
  loadSons(kAllKindsList, kAllKinds);
  YUB_X zero(0), one(1);
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    ScadaBrick* b = root->findByName(c.name);
    // "setNotVisible" sets the flag to 0 but leaves the window showing.
    EXPECT_EQ(call(b, "setNotVisible", nullptr), 1);
    EXPECT_EQ(b->visible, 0);
    EXPECT_TRUE(ctl(b).isVisible());
    // "show" with 0 and 1 hides and shows the actual window.
    EXPECT_EQ(call(b, "show", nullptr, {&zero}), 1);
    EXPECT_FALSE(ctl(b).isVisible());
    EXPECT_EQ(call(b, "show", nullptr, {&one}), 1);
    EXPECT_TRUE(ctl(b).isVisible());
  }
}

// Each tool call creates its brick's control at the given point and adds one tool frame to the
// page.
TEST_F(WndBricks, DesignToolsPlaceTheBrickAndMakeTheirControls) {
  page->setDesignMode(true);
  ScadaBrick_Button button, check, group;
  button.createButtonTool(page.get(), 5, 6);
  check.createCheckBoxTool(page.get(), 5, 6);
  group.createGroupBoxTool(page.get(), 5, 6);
  ScadaBrick_Static label;
  label.createForTool(page.get(), 1, 2);
  ScadaBrick_Edit edit;
  edit.createForTool(page.get(), 1, 2);
  ScadaBrick_ListBox list;
  list.createForTool(1, page.get(), 1, 2);
  ScadaBrick_ComboBox combo;
  combo.createForTool(page.get(), 1, 2);
  // There are seven tool calls, and the frames follow their order: the first is the button at x 5.
  ASSERT_EQ(page->toolFrames.size(), 7u);
  EXPECT_EQ(page->toolFrames[0].brick, &button);
  EXPECT_EQ(page->toolFrames[0].x, 5);
  const struct {
    ScadaBrick_WndKind* brick;
    const char* text;
    uint32_t type;  // the low byte
    int id;
    bool enabled;
  } cases[] = {
      {&button, "button", BS_PUSHBUTTON, 3000, false},
      {&check, "checkBox", BS_AUTOCHECKBOX, 3001, false},
      {&group, "groupBox", BS_GROUPBOX, 3002, false},
      {&label, "static", 0, 65535, true},
      {&edit, "edit", ES_AUTOHSCROLL, 4000, false},
      {&list, "listBox", 0x51, 6000, false},
      {&combo, "comboBox", CBS_DROPDOWN, 5000, false},
  };
  // Each tool control carries its tool name as text, a low-byte style, the next id of its kind and
  // the default font. The three tool buttons take 3000 to 3002. The static stays enabled in design
  // mode, matching the design-mode test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    gui::Control control = c.brick->control.window;
    EXPECT_EQ(control.text(), c.text);
    EXPECT_EQ(control.style() & 0xFF, c.type);
    EXPECT_EQ(control.id(), c.id);
    EXPECT_EQ(control.isEnabled(), c.enabled);
    EXPECT_TRUE(control.isVisible());
    ASSERT_TRUE(c.brick->font);  // the default font
  }
  // Only the edit tool adds the client-edge extended style.
  EXPECT_EQ(edit.control.window.exStyle(), WS_EX_CLIENTEDGE);
  // The list tool, made with 1 as its first argument, is a check list.
  EXPECT_TRUE(list.isCheckList());
}

}  // namespace
}  // namespace bricks_test

namespace bricks_test {
namespace {

// A font of size 0 is fitted to the window text and the control's rectangle after each
// move (Button, Static; an Edit to "test" unless multi-line); a sized font stays.
TEST_F(WndBricks, AutoSizedFontsFitTheirWindowAfterAMove) {
  // Each case sets a type and extra lines, and says whether the font must be fitted to the window.
  const struct {
    const char* name;
    const char* type;
    const char* extra;
    bool fitted;
  } cases[] = {
      {"button", "brick_Button", "", true},
      {"label", "brick_Static", "", true},
      {"edit", "brick_Edit", "", true},
      {"memo", "brick_Edit", "(ES_MULTILINE)\t1\r\n", false},
      {"sized", "brick_Button", "(font.size)\t20\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Adds "(font.size)\t0" unless the extra lines set a size, so every case but "sized" starts
    // auto-sized.
    loadSons(std::string("[]\t") + c.name + "\r\n",
             std::string("%\t") + c.name + "\r\n[type]\t" + c.type +
                 "\r\n(text)\tFit me\r\n(width)\t200\r\n(height)\t40\r\n(font.name)\tArial\r\n" +
                 (std::string(c.extra).find("font.size") == std::string::npos
                      ? "(font.size)\t0\r\n"
                      : "") +
                 c.extra);
    auto* b = dynamic_cast<ScadaBrick_WndKind*>(root->findByName(c.name));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->font);
    if (!c.fitted) {
      // An unfitted font has either no auto-size record or no description.
      EXPECT_TRUE(b->font->autoSizeRecord() == nullptr || b->font->desc() == nullptr);
      continue;
    }
    ASSERT_NE(b->font->desc(), nullptr);
    // The first fitted height is kept so it can be compared after the move.
    const int first = b->font->desc()->height;
    EXPECT_GT(first, 0);
    EXPECT_EQ(widget(b)->font().pixelSize() > 0, true);
    // Halving the height from 40 to 20 and moving the window must refit the font smaller.
    b->height = 20;  // a lower box: a smaller font
    b->moveChildWindow();
    EXPECT_LT(b->font->desc()->height, first);
  }
}

using yubtest::questionsUntilStop;

// Filling a control with many items is long work: between items the slow-script question is
// served, and Stop ends the filling with the items added so far; unasked, every item is there.
TEST_F(WndBricks, FillingManyItemsStopsWhenTheQuestionSaysStop) {
  // Enough items that filling takes long enough for the slow-script question to be asked.
  constexpr int32_t kItems = 2500;
  std::string items;
  for (int32_t i = 0; i < kItems; ++i) items += "[]\titem" + std::to_string(i) + "\r\n";
  const struct {
    const char* kind;
    // A tab bar stops at the platform tab limit, so its full count is that limit and not kItems.
    int32_t full;  // a tab bar takes so many tabs at most
  } cases[] = {{"brick_ListBox", kItems},
               {"brick_ComboBox", kItems},
               {"brick_TabControl", platform::limits::kTabBarTabs}};
  for (const auto& [kind, full] : cases) {
    SCOPED_TRACE(kind);
    // Drops the built tree and clears the page context, so each case loads its LDL fresh.
    root.reset();
    objmodel::sendCall(page->pageContext(), "clear", nullptr);
    YUB_X context(static_cast<YUB_IEntry*>(page->pageContext()));
    // A combination root "$$I" with a single son "l" of the case's kind, whose texts are all the
    // items.
    YUB_X source("%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tl\r\n%\tl\r\n"
                 "[type]\t" + std::string(kind) + "\r\n%\tl.texts\r\n" + items);
    ASSERT_EQ(objmodel::sendRuntime("Util::loadLDLString", nullptr, {&source, &context}), 1);
    // questionsUntilStop runs the build while answering the slow-script question, ending with
    // Stop. 3 is its expected count for this build.
    EXPECT_EQ(questionsUntilStop([&] { buildRoot(context); }), 3);
    const int32_t stopped = ctl(root->findByName("l")).itemCount();
    // Stop leaves some items but not all.
    EXPECT_LT(stopped, full);
    EXPECT_GT(stopped, 0);
    // Built again with no Stop answer, the control holds every item, or the tab limit for a tab
    // bar.
    buildRoot(context);
    EXPECT_EQ(ctl(root->findByName("l")).itemCount(), full);
  }
}

// A page's sons are built as long work too: Stop ends the building with the sons built so far.
TEST_F(WndBricks, BuildingManySonsStopsWhenTheQuestionSaysStop) {
  // 400 plain rect sons are enough to make building the page long work.
  constexpr int kSons = 400;
  std::string list, sections;
  for (int i = 0; i < kSons; ++i) {
    list += "[]\tr" + std::to_string(i) + "\r\n";
    sections += "%\tr" + std::to_string(i) + "\r\n[type]\tbrick_Rect\r\n";
  }
  root.reset();
  objmodel::sendCall(page->pageContext(), "clear", nullptr);
  YUB_X context(static_cast<YUB_IEntry*>(page->pageContext()));
  // The root combination lists all the sons first, then one section for each son.
  YUB_X source("%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n" + list + sections);
  ASSERT_EQ(objmodel::sendRuntime("Util::loadLDLString", nullptr, {&source, &context}), 1);
  EXPECT_EQ(questionsUntilStop([&] { buildRoot(context); }), 3);
  // After Stop, the root holds some of the sons but not all.
  EXPECT_LT(root->sons.size(), std::size_t(kSons));
  EXPECT_GT(root->sons.size(), 0u);
  // Built again with no Stop answer, every son is there.
  buildRoot(context);
  EXPECT_EQ(root->sons.size(), std::size_t(kSons));
}

}  // namespace
}  // namespace bricks_test
