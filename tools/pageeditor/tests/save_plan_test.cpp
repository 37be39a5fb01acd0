// The save plan: which tab, what changed, a new file or not, source or design → what is
// written and what is loaded again after it.
#include <gtest/gtest.h>

#include "pageeditor/page_view.h"
#include "pageeditor/save_plan.h"

namespace {

using pageeditor::PageView;
using pageeditor::planSave;
using pageeditor::SavePlan;
using pageeditor::SaveState;
using Kind = SaveState::Kind;
using Writes = SavePlan::Writes;

TEST(SavePlan, EachSaveWritesAndReloadsAsItsStateSays) {
  const struct {
    const char* what;
    SaveState state;  // kind, tab, source changed, design changed, source altered
    SavePlan plan;    // writes, carry design first, design over edit, source loaded, reload
  } cases[] = {
      {"Save on the preview tab is refused", {Kind::byTab, PageView::kPreviewTab, true, true},
       {Writes::refused, false, false, false, false}},
      {"Save on the source tab writes the edit",
       {Kind::byTab, PageView::kSourceTab, true, false},
       {Writes::source, false, false, true, false}},
      {"Save on the source tab carries a design edit into the edit first",
       {Kind::byTab, PageView::kSourceTab, true, true},
       {Writes::source, true, false, true, false}},
      {"an edit that no longer holds the design is written as it is",
       {Kind::byTab, PageView::kSourceTab, true, true, true},
       {Writes::source, false, false, true, false}},
      {"Save on the design tab splices the design into the file",
       {Kind::byTab, PageView::kDesignTab, false, true},
       {Writes::design, false, false, false, true}},
      {"Save on the design tab splices it into an edited source",
       {Kind::byTab, PageView::kDesignTab, true, true},
       {Writes::design, false, true, false, true}},
      {"Save on the design tab with nothing changed writes the design",
       {Kind::byTab, PageView::kDesignTab, false, false},
       {Writes::design, false, false, false, true}},
      {"closing with only the source changed writes the source",
       {Kind::changes, PageView::kDesignTab, true, false},
       {Writes::source, false, false, true, false}},
      {"closing with both changed on the design tab writes the design over the edit",
       {Kind::changes, PageView::kDesignTab, true, true},
       {Writes::design, false, true, false, true}},
      {"closing on the source tab writes the source, the design carried in",
       {Kind::changes, PageView::kSourceTab, true, true},
       {Writes::source, true, false, true, false}},
      {"closing on the preview tab with the design changed writes the design",
       {Kind::changes, PageView::kPreviewTab, false, true},
       {Writes::design, false, false, false, true}},
      {"Save As without design changes writes the edit and reloads all",
       {Kind::as, PageView::kSourceTab, true, false},
       {Writes::source, false, false, true, true}},
      {"Save As with design changes writes the design into the file's text",
       {Kind::as, PageView::kPreviewTab, false, true},
       {Writes::design, false, false, true, true}},
      {"Save As with both changed writes the design into the edit's text",
       {Kind::as, PageView::kSourceTab, true, true},
       {Writes::design, false, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SavePlan plan = planSave(c.state);
    EXPECT_EQ(plan.writes, c.plan.writes);
    EXPECT_EQ(plan.carryDesignFirst, c.plan.carryDesignFirst);
    EXPECT_EQ(plan.designOverEdit, c.plan.designOverEdit);
    EXPECT_EQ(plan.sourceLoaded, c.plan.sourceLoaded);
    EXPECT_EQ(plan.reloadSource, c.plan.reloadSource);
  }
}

}  // namespace
