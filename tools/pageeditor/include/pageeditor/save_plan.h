// What one save of the page view does, decided from the view's state alone: which text is
// written (the source edit's, or the design spliced into the edit's text or the file's) and
// what is loaded again after it. The view's three saves (Save by the shown tab, the save a
// close asks for, Save As) each make a plan and hand it to one save and one after-save step.
#pragma once

namespace pageeditor {

struct SaveState {
  enum class Kind { byTab, changes, as };  // Save, the closing question's Yes, Save As
  Kind kind = Kind::byTab;
  int tab = 0;  // PageView::Tab
  bool sourceChanged = false;
  bool designChanged = false;
  // The edit's text no longer holds the design as loaded (the design cannot go into it).
  bool sourceAltered = false;
};

struct SavePlan {
  enum class Writes { refused, source, design };
  Writes writes = Writes::refused;
  // Source: a design edit the edit does not hold yet goes into it first.
  bool carryDesignFirst = false;
  // Design: spliced into the edit's text (else into the file's).
  bool designOverEdit = false;
  // After it: the edit counts as loaded (its text is the file's), the source reloaded from
  // the file. The page windows are always loaded again.
  bool sourceLoaded = false;
  bool reloadSource = false;
};

inline SavePlan planSave(const SaveState& s) {
  constexpr int kSourceTab = 1, kPreviewTab = 2;
  SavePlan plan;
  bool source = false;
  switch (s.kind) {
    case SaveState::Kind::byTab:
      if (s.tab == kPreviewTab) return plan;  // refused: nothing is edited there
      source = s.tab == kSourceTab;
      break;
    case SaveState::Kind::changes:
      source = s.tab == kSourceTab || (s.sourceChanged && !s.designChanged);
      break;
    case SaveState::Kind::as: source = !s.designChanged; break;
  }
  if (source) {
    plan.writes = SavePlan::Writes::source;
    plan.carryDesignFirst = s.kind != SaveState::Kind::as && s.designChanged && !s.sourceAltered;
    plan.sourceLoaded = true;
    plan.reloadSource = s.kind == SaveState::Kind::as;
  } else {
    plan.writes = SavePlan::Writes::design;
    plan.designOverEdit = s.sourceChanged && !s.sourceAltered;
    plan.sourceLoaded = s.kind == SaveState::Kind::as;
    plan.reloadSource = true;
  }
  return plan;
}

}  // namespace pageeditor
