// The save plan: which save, which tab, what changed, a template or not → what is written,
// what is done before it and what is loaded again after it.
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

// Each row gives a SaveState and the whole SavePlan that planSave must return for it. Across the
// rows, every byTab, changes or as save that is not refused reloads the windows. A visual save
// never reloads them and always backs up. Writing Writes::source always sets sourceLoaded. A Save
// As sets reloadSource even when it writes the source, which byTab and changes saves that write
// the source never do.
TEST(SavePlan, EachSaveWritesAndReloadsAsItsStateSays) {
  // The fifth and sixth SaveState fields matter as well. A true source-altered field turns
  // carryDesignFirst off, in both the source-tab byTab row and the visual row. A true
  // template-file field sets templateForm for byTab and changes saves, but not for the visual
  // save. A visual save reloads the source only when the source was not changed.
  const struct {
    // Passed to SCOPED_TRACE, so a failing field is reported together with the row that produced
    // it.
    const char* what;
    // kind, tab, source changed, design changed, source altered, template file
    SaveState state;
    // Designated initializers must name fields in declaration order, so every row lists them as
    // writes, carryDesignFirst, designOverEdit, templateForm, backup, sourceLoaded, reloadWindows,
    // reloadSource; naming them out of that order does not compile.
    SavePlan plan;  // each field named; those left out are false
  } cases[] = {
      {"Save on the preview tab is refused", {Kind::byTab, PageView::kPreviewTab, true, true},
       {.writes = Writes::refused}},
      {"Save on the source tab writes the edit",
       {Kind::byTab, PageView::kSourceTab, true, false},
       {.writes = Writes::source, .sourceLoaded = true, .reloadWindows = true}},
      {"Save on the source tab carries a design edit into the edit first",
       {Kind::byTab, PageView::kSourceTab, true, true},
       {.writes = Writes::source, .carryDesignFirst = true, .sourceLoaded = true,
        .reloadWindows = true}},
      {"an edit that no longer holds the design is written as it is",
       {Kind::byTab, PageView::kSourceTab, true, true, true},
       {.writes = Writes::source, .sourceLoaded = true, .reloadWindows = true}},
      {"Save on the design tab splices the design into the file",
       {Kind::byTab, PageView::kDesignTab, false, true},
       {.writes = Writes::design, .reloadWindows = true, .reloadSource = true}},
      {"Save on the design tab splices it into an edited source",
       {Kind::byTab, PageView::kDesignTab, true, true},
       {.writes = Writes::design, .designOverEdit = true, .reloadWindows = true,
        .reloadSource = true}},
      {"Save on the design tab with nothing changed writes the design",
       {Kind::byTab, PageView::kDesignTab, false, false},
       {.writes = Writes::design, .reloadWindows = true, .reloadSource = true}},
      {"Save on a template's design tab writes the template form",
       {Kind::byTab, PageView::kDesignTab, false, true, false, true},
       {.writes = Writes::design, .templateForm = true, .reloadWindows = true,
        .reloadSource = true}},
      {"closing with only the source changed writes the source",
       {Kind::changes, PageView::kDesignTab, true, false},
       {.writes = Writes::source, .sourceLoaded = true, .reloadWindows = true}},
      {"closing with both changed on the design tab writes the design over the edit",
       {Kind::changes, PageView::kDesignTab, true, true},
       {.writes = Writes::design, .designOverEdit = true, .reloadWindows = true,
        .reloadSource = true}},
      {"closing on the source tab writes the source, the design carried in",
       {Kind::changes, PageView::kSourceTab, true, true},
       {.writes = Writes::source, .carryDesignFirst = true, .sourceLoaded = true,
        .reloadWindows = true}},
      {"closing on the preview tab with the design changed writes the design",
       {Kind::changes, PageView::kPreviewTab, false, true},
       {.writes = Writes::design, .reloadWindows = true, .reloadSource = true}},
      {"closing a template with its design changed writes the template form",
       {Kind::changes, PageView::kDesignTab, false, true, false, true},
       {.writes = Writes::design, .templateForm = true, .reloadWindows = true,
        .reloadSource = true}},
      {"Save As without design changes writes the edit and reloads all",
       {Kind::as, PageView::kSourceTab, true, false},
       {.writes = Writes::source, .sourceLoaded = true, .reloadWindows = true,
        .reloadSource = true}},
      {"Save As with design changes writes the design into the file's text",
       {Kind::as, PageView::kPreviewTab, false, true},
       {.writes = Writes::design, .sourceLoaded = true, .reloadWindows = true,
        .reloadSource = true}},
      {"Save As with both changed writes the design into the edit's text",
       {Kind::as, PageView::kSourceTab, true, true},
       {.writes = Writes::design, .designOverEdit = true, .sourceLoaded = true,
        .reloadWindows = true, .reloadSource = true}},
      // 保存可视化设计: the design window's page form into the file's text after a backup,
      // whatever the tab; the windows stay as they are, the source tab takes the design.
      {"the visual design save writes the design into the file's text, and the source takes it",
       {Kind::visual, PageView::kDesignTab, false, true},
       {.writes = Writes::design, .backup = true, .reloadSource = true}},
      {"the visual design save writes the design on any tab, nothing changed",
       {Kind::visual, PageView::kPreviewTab, false, false},
       {.writes = Writes::design, .backup = true, .reloadSource = true}},
      {"the visual design save writes the file's text, the design carried into the edit first",
       {Kind::visual, PageView::kDesignTab, true, true},
       {.writes = Writes::design, .carryDesignFirst = true, .backup = true}},
      {"the visual design save keeps an edited source that holds the design",
       {Kind::visual, PageView::kSourceTab, true, false},
       {.writes = Writes::design, .backup = true}},
      {"the visual design save carries nothing into an edit that cannot take it",
       {Kind::visual, PageView::kDesignTab, true, true, true},
       {.writes = Writes::design, .backup = true}},
      {"the visual design save of a template writes the page form",
       {Kind::visual, PageView::kDesignTab, false, true, false, true},
       {.writes = Writes::design, .backup = true, .reloadSource = true}},
  };
  // EXPECT rather than ASSERT, so a failed row does not stop the rows after it from being checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // planSave takes only the SaveState, so no view, file or window is built here.
    const SavePlan plan = planSave(c.state);
    // Each field is compared on its own rather than the whole struct, so a failure names the one
    // flag that differs; a field added to SavePlan goes untested until it gets a line here and a
    // value in the rows.
    EXPECT_EQ(plan.writes, c.plan.writes);
    EXPECT_EQ(plan.carryDesignFirst, c.plan.carryDesignFirst);
    EXPECT_EQ(plan.designOverEdit, c.plan.designOverEdit);
    EXPECT_EQ(plan.templateForm, c.plan.templateForm);
    EXPECT_EQ(plan.backup, c.plan.backup);
    EXPECT_EQ(plan.sourceLoaded, c.plan.sourceLoaded);
    EXPECT_EQ(plan.reloadWindows, c.plan.reloadWindows);
    EXPECT_EQ(plan.reloadSource, c.plan.reloadSource);
  }
}

}  // namespace
