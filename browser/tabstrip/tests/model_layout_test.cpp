// Layout of the tab strip model: tab rectangles, shapes, scroll buttons, the layout actions
// and hit testing, with texts of fixed width (kCharWidth a byte).
#include "model_fixture.h"

namespace tabstrip_test {
namespace {

// Ten tabs of 12 bytes at W = 400, H = 25: text width 72, tabs 101 wide, 89 apart (overlap
// 12 = H / 2), total 902; buttons 22 wide, button area 69, usable width 331.
constexpr int kTabWidth = 101, kAdvance = 89;

TEST(StripLayout, TabRectanglesAndShapes) {
  Strip s;
  s.addTabs(10);
  ASSERT_EQ(s.model.firstVisible(), 0);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const TabItem& item = s.model.item(i);
    EXPECT_EQ(item.rect, (gui::Rect{kAdvance * i, 0, kAdvance * i + kTabWidth, 23}));
    EXPECT_EQ(item.textRect, (gui::Rect{kAdvance * i + 12, 0, kAdvance * i + 12 + 76, 23}));
    EXPECT_EQ(item.shape, i == 9 ? kFullTop : kFullOverlapped);
  }
  // Fixed width: a short text gets the widest text's width.
  s.model.setItemText(3, "x");
  EXPECT_EQ(s.model.item(3).rect.width(), kTabWidth);
  s.model.setCurSel(0);
  EXPECT_EQ(s.model.item(0).shape, kFullTop);
  // Loaded close icons widen every tab by the wider image, selected or not, so that the
  // selected tab's icon sits beside its label rather than on it.
  s.model.setCloseIconSizes({10, 10}, {14, 14});
  EXPECT_EQ(s.model.closeIconRoom(), 14);
  for (int i : {0, 5}) EXPECT_EQ(s.model.item(i).rect.width(), kTabWidth + 14);
  EXPECT_EQ(s.model.item(1).rect.left, kAdvance + 14);
  s.model.setCloseIconSizes({}, {});
  EXPECT_EQ(s.model.item(0).rect.width(), kTabWidth);
}

TEST(StripLayout, ScrollButtonsOnlyWhenTheTabsDoNotFit) {
  struct {
    const char* what;
    int width, tabs;
    bool scroll;
  } const cases[] = {
      {"no tabs", 100, 0, false},
      {"one tab never", 50, 1, false},
      {"ten tabs narrow", 400, 10, true},
      {"ten tabs wide", 1000, 10, false},
      {"total exactly width less H", 902 + 25, 10, false},
      {"one pixel short", 902 + 24, 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Strip s(c.width);
    s.addTabs(c.tabs);
    EXPECT_EQ(s.model.buttonState(kPartBack) != kBtnHidden, c.scroll);
    EXPECT_EQ(s.model.buttonState(kPartForward) != kBtnHidden, c.scroll);
    EXPECT_EQ(s.model.buttonState(kPartClose), kBtnNormal);  // close-button style
    EXPECT_EQ(s.model.buttonAreaWidth(), c.scroll ? 3 * 22 + 3 : 22 + 3);
  }
}

TEST(StripLayout, ForwardStopsWhenTheLastTabFits) {
  Strip s;
  s.addTabs(10);
  std::vector<int> firsts;
  for (int i = 0; i < 10; ++i) {
    s.model.recalcLayout(kActForward);
    firsts.push_back(s.model.firstVisible());
  }
  EXPECT_EQ(firsts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 7, 7, 7}));
  EXPECT_LT(s.model.item(9).rect.right, 331);
  // Tab 6 is the stub of the tab that scrolled out, tab 7 starts at the left, the rest hide.
  EXPECT_EQ(s.model.item(5).shape, kHidden);
  EXPECT_TRUE(s.model.item(5).rect.isEmpty());
  EXPECT_EQ(s.model.item(6).shape, kStub);
  EXPECT_EQ(s.model.item(6).rect, (gui::Rect{0, 1, 12, 24}));
  EXPECT_TRUE(s.model.item(6).textRect.isEmpty());
  EXPECT_EQ(s.model.item(7).rect.left, 0);
  s.model.recalcLayout(kActBack);
  EXPECT_EQ(s.model.firstVisible(), 6);
}

TEST(StripLayout, SelectionByProgramThenFit) {
  struct {
    int select, expectFirst;
  } const cases[] = {{0, 0}, {2, 2}, {6, 6}, {7, 7}, {9, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.select);
    Strip s;
    s.addTabs(10);
    s.model.setCurSel(c.select);
    EXPECT_EQ(s.model.firstVisible(), c.expectFirst);
    EXPECT_EQ(s.model.item(c.select).shape, kFullTop);
  }
}

TEST(StripLayout, SelectionByMouseShowsTheTab) {
  Strip s;
  s.addTabs(10);
  s.model.setCurSel(3, true);  // 267..368 ends beyond 331: one step
  EXPECT_EQ(s.model.firstVisible(), 1);
  EXPECT_EQ(s.model.item(3).rect.right, 368 - kAdvance);
  s.model.setCurSel(2);  // by program: first visible
  ASSERT_EQ(s.model.firstVisible(), 2);
  s.model.setCurSel(1, true);  // the stub: one back
  EXPECT_EQ(s.model.firstVisible(), 1);
  EXPECT_EQ(s.model.item(0).shape, kStub);
  s.model.setCurSel(0, true);
  EXPECT_EQ(s.model.firstVisible(), 0);
}

TEST(StripLayout, SelectedStubAndFitAfterResize) {
  Strip s;
  s.addTabs(10);
  s.model.setCurSel(4);
  s.model.recalcLayout(kActForward);
  EXPECT_EQ(s.model.item(4).shape, kStubSelected);
  // Wide enough for everything: no scroll buttons, everything from the left.
  s.model.setClientSize(1000, 25);
  EXPECT_EQ(s.model.firstVisible(), 0);
  EXPECT_EQ(s.model.buttonState(kPartBack), kBtnHidden);
}

TEST(StripLayout, HitTest) {
  Strip ten;
  ten.addTabs(10);
  Strip one;
  one.addTabs(1);
  struct {
    const char* what;
    Strip* strip;
    gui::Point at;
    int expect;
  } const cases[] = {
      {"close", &ten, {390, 10}, kPartClose},
      {"back", &ten, {340, 10}, kPartBack},
      {"forward", &ten, {365, 10}, kPartForward},
      {"close wins where it meets forward", &ten, {377, 10}, kPartClose},
      {"first tab", &ten, {50, 10}, 0},
      {"under the overlap: the right neighbour", &ten, {100, 20}, 1},
      {"beside the slanted edge", &ten, {3, 2}, kPartNone},
      {"one tab: no back button", &one, {340, 10}, kPartNone},
      {"one tab: close", &one, {390, 10}, kPartClose},
      {"one tab: the tab", &one, {50, 10}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.strip->model.hitTest(c.at), c.expect);
  }
}

TEST(StripLayout, RegionsFollowTheShapes) {
  Strip s;
  s.addTabs(3);
  s.model.setCurSel(1);
  // Shape 4 leaves out the part under the next tab; shape 3 (selected) reaches its corner.
  const TabItem& left = s.model.item(0);
  const TabItem& selected = s.model.item(1);
  EXPECT_EQ(left.shape, kFullOverlapped);
  EXPECT_EQ(selected.shape, kFullTop);
  EXPECT_FALSE(left.region.contains({left.rect.right - 2, 22}));
  EXPECT_TRUE(selected.region.contains({selected.rect.right - 2, 23}));
  // Every region reaches one row below the tab, over the base line.
  EXPECT_TRUE(selected.region.contains({selected.rect.left + 30, 23}));
  EXPECT_EQ(selected.region.boundingRect().top, 0);
}

}  // namespace
}  // namespace tabstrip_test
