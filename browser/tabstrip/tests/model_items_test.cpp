// Items, selection and moving of the tab strip model.
#include "model_fixture.h"

namespace tabstrip_test {
namespace {

// The cases run in order on one strip, so each sees the count the earlier ones left: an index from
// 0 to count is accepted and the call returns the new tab's index. A text of 30 bytes fails with
// kErrTextTooLong, while 29 bytes passes. For example, after the 29-byte tab and "b" the count is
// 2, so index 3 fails.
TEST(StripItems, InsertChecksIndexAndLength) {
  Strip s;
  struct {
    int index;
    std::string text;
    int expect;
  } const cases[] = {
      {-1, "a", kErrRange},
      {1, "a", kErrRange},  // count + 1 on an empty strip
      {0, std::string(30, 'x'), kErrTextTooLong},
      {0, std::string(29, 'x'), 0},
      {1, "b", 1},  // at count: appended
      {3, "c", kErrRange},
      {0, "", 0},  // empty texts are tabs too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(s.model.insertItem(c.index, c.text), c.expect);
  }
  // Three inserts succeed. The empty text, inserted last at 0, pushes the 29-byte tab to 1 and "b"
  // to 2.
  ASSERT_EQ(s.model.count(), 3);
  EXPECT_EQ(s.model.item(0).text, "");
  EXPECT_EQ(s.model.item(2).text, "b");
}

// An insert after the selected tab leaves curSel alone. An insert at its index shifts it to 2, and
// the selected flag stays with the same tab, "tab 1".
TEST(StripItems, InsertBeforeTheSelectionMovesIt) {
  Strip s;
  s.addTabs(3);
  s.model.setCurSel(1);
  s.model.insertItem(2, "after");
  EXPECT_EQ(s.model.curSel(), 1);
  s.model.insertItem(1, "at");
  EXPECT_EQ(s.model.curSel(), 2);
  EXPECT_TRUE(s.model.item(2).selected);
  EXPECT_EQ(s.model.item(2).text.substr(0, 5), "tab 1");
}

// Each case builds a fresh strip. Deleting the selected tab selects the tab that takes its index,
// or the new last tab if it was last. Deleting before it lowers curSel by one. Deleting the only
// tab leaves -1, and bad indices change nothing.
TEST(StripItems, DeleteKeepsASensibleSelection) {
  struct {
    const char* what;
    int tabs, selected, deleted;
    int expectResult, expectSelected;
  } const cases[] = {
      {"out of range", 3, 1, 3, kErrRange, 1},
      {"negative", 3, 1, -1, kErrRange, 1},
      {"the only tab", 1, 0, 0, 0, -1},
      {"selected last: the new last", 3, 2, 2, 0, 1},
      {"selected middle: the next", 3, 1, 1, 0, 1},
      {"before the selection", 3, 2, 0, 0, 1},
      {"after the selection", 3, 0, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Strip s;
    s.addTabs(c.tabs);
    s.model.setCurSel(c.selected);
    // This captures the text of the tab after the deleted selected one, so the check proves the
    // same tab is selected, not just the same index. Tab texts from addTabs are never empty, so
    // empty means "no check".
    const std::string next =
        c.deleted == c.selected && c.deleted + 1 < c.tabs ? s.model.item(c.deleted + 1).text : "";
    EXPECT_EQ(s.model.deleteItem(c.deleted), c.expectResult);
    EXPECT_EQ(s.model.curSel(), c.expectSelected);
    // Counting the flags proves that exactly one tab stays flagged, or none when curSel is -1.
    int flagged = 0;
    for (const auto& item : s.model.items()) flagged += item.selected;
    EXPECT_EQ(flagged, c.expectSelected >= 0 ? 1 : 0);
    if (!next.empty()) {
      EXPECT_EQ(s.model.item(c.expectSelected).text, next);
    }
  }
}

// setItemText and setCurSel both reject index == count. deleteAllItems also resets the selection
// to -1.
TEST(StripItems, SetTextAndDeleteAll) {
  Strip s;
  s.addTabs(2);
  EXPECT_EQ(s.model.setItemText(2, "x"), kErrRange);
  EXPECT_EQ(s.model.setItemText(0, std::string(30, 'x')), kErrTextTooLong);
  EXPECT_EQ(s.model.setItemText(0, "new"), 0);
  EXPECT_EQ(s.model.item(0).text, "new");
  EXPECT_EQ(s.model.setCurSel(2), kErrRange);
  s.model.setCurSel(1);
  s.model.deleteAllItems();
  EXPECT_EQ(s.model.count(), 0);
  EXPECT_EQ(s.model.curSel(), -1);
}

// `from` must lie in 0..count-1 and `to` in 0..count, and the result is the tab's new index. If
// `to` is greater than `from`, the tab lands at to - 1: in {0, 3}, "a" leaves "bc" and goes in at
// 2, giving "bca" and returning 2.
TEST(StripItems, MoveItem) {
  struct {
    int from, to;
    int expect;
    const char* order;
  } const cases[] = {
      {3, 0, kErrRange, "abc"},  {-1, 0, kErrRange, "abc"}, {0, 4, kErrRange, "abc"},
      {0, -1, kErrRange, "abc"}, {1, 1, 1, "abc"},  // to = from: unchanged
      {1, 2, 1, "abc"},                             // to = from + 1: unchanged
      {0, 3, 2, "bca"},                             // to > from lands at to - 1
      {0, 2, 1, "bac"},          {2, 0, 0, "cab"},          {1, 3, 2, "acb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    Strip s(600);
    for (const char* t : {"a", "b", "c"}) s.model.insertItem(s.model.count(), t);
    s.model.setCurSel(0);
    s.model.items();  // (selected "a")
    // A case that keeps "abc" is a no-op: it keeps curSel 0 and sends nothing. Otherwise the moved
    // tab becomes selected, even "c" in {2, 0}, and one kNotifyMoved carries its new index and
    // text.
    const bool moves = std::string(c.order) != "abc";
    EXPECT_EQ(s.model.moveItem(c.from, c.to), c.expect);
    EXPECT_EQ(s.order(), c.order);
    if (moves) {
      EXPECT_EQ(s.model.curSel(), c.expect);
      EXPECT_TRUE(s.model.item(c.expect).selected);
      ASSERT_EQ(s.owner.codes(), std::vector<int>{kNotifyMoved});
      EXPECT_EQ(s.owner.notes[0].item, c.expect);
      EXPECT_STREQ(s.owner.notes[0].text, s.model.item(c.expect).text.c_str());
    } else {
      EXPECT_EQ(s.model.curSel(), 0);
      EXPECT_TRUE(s.owner.notes.empty());
    }
  }
}

// Tips need the kToolTips style. Parts -5 to count-1 are accepted, while -6 and count are out of
// range.
TEST(StripItems, ToolTipsNeedTheStyleAndAPart) {
  Strip plain(400, 25, kBrowserStyle & ~kToolTips);
  plain.addTabs(2);
  EXPECT_EQ(plain.model.setItemTooltipText("x", 0), kErrNoToolTipStyle);

  Strip s;
  s.addTabs(2);
  struct {
    int part, expect;
  } const cases[] = {{-6, kErrRange}, {2, kErrRange}, {-5, 0}, {-2, 0}, {-1, 0}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(s.model.setItemTooltipText("tip " + std::to_string(c.part), c.part), c.expect);
  }
  // The close button's tip lies on its hit rectangle; a tab's on its text.
  EXPECT_EQ(s.model.toolTipAt({390, 10}), "tip -5");
  // toolTipAt also returns the area its tip covers, which for a tab is its textRect.
  const gui::Rect t = s.model.item(1).textRect;
  gui::Rect area;
  EXPECT_EQ(s.model.toolTipAt({t.left + 2, 10}, &area), "tip 1");
  EXPECT_EQ(area, t);
  // A tab's tip travels with it.
  s.model.insertItem(0, "new");
  EXPECT_EQ(s.model.item(2).toolTip, "tip 1");
  s.model.deleteItem(0);
  EXPECT_EQ(s.model.item(1).toolTip, "tip 1");
}

}  // namespace
}  // namespace tabstrip_test
