// What one save of the page view does, decided from the view's state alone: which text is
// written (the source edit's, or the design spliced into the edit's text or the file's), what
// is done before it and what is loaded again after it. The view's four saves (Save by the
// shown tab, the save a close asks for, Save As, 保存可视化设计) each make a plan and hand it
// to one save and one after-save step.
#pragma once

namespace pageeditor {

struct SaveState {
  // Save, the closing question's Yes, Save As, 保存可视化设计.
  enum class Kind { byTab, changes, as, visual };
  Kind kind = Kind::byTab;
  int tab = 0;  // PageView::Tab
  bool sourceChanged = false;
  bool designChanged = false;
  // The edit's text no longer holds the design as loaded (the design cannot go into it).
  bool sourceAltered = false;
  // The page is a template (".scat").
  bool templateFile = false;
};

struct SavePlan {
  enum class Writes { refused, source, design };
  Writes writes = Writes::refused;
  // A design edit the edit does not hold yet goes into it before anything is written: for a
  // source write so that it is written, for a design write into the file's text (made before
  // the carry) so that a later source save does not undo it.
  bool carryDesignFirst = false;
  // Design: spliced into the edit's text (else into the file's), in the template form (else
  // the page form).
  bool designOverEdit = false;
  bool templateForm = false;
  // A ".bak" copy of the file is made before it is written.
  bool backup = false;
  // After it: the edit counts as loaded (its text is the file's); the page windows are
  // loaded again from the file (else the design window keeps what it shows, which counts as
  // loaded: the file holds it); the source is loaded again from the file.
  bool sourceLoaded = false;
  bool reloadWindows = false;
  bool reloadSource = false;
};

inline SavePlan planSave(const SaveState& s) {
  constexpr int kSourceTab = 1, kPreviewTab = 2;
  SavePlan plan;
  if (s.kind == SaveState::Kind::visual) {
    // The design window's page form into the file's text, whatever the tab. The source tab
    // holds the design too, or a later source save would write it back as it was: an edited
    // source keeps its own unsaved text and takes the design, an unedited one the file's.
    plan.writes = SavePlan::Writes::design;
    plan.carryDesignFirst = s.sourceChanged && s.designChanged && !s.sourceAltered;
    plan.backup = true;
    plan.reloadSource = !s.sourceChanged;
    return plan;
  }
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
    case SaveState::Kind::visual: break;
  }
  plan.reloadWindows = true;
  if (source) {
    plan.writes = SavePlan::Writes::source;
    plan.carryDesignFirst = s.kind != SaveState::Kind::as && s.designChanged && !s.sourceAltered;
    plan.sourceLoaded = true;
    plan.reloadSource = s.kind == SaveState::Kind::as;
  } else {
    plan.writes = SavePlan::Writes::design;
    plan.designOverEdit = s.sourceChanged && !s.sourceAltered;
    plan.templateForm = s.templateFile;
    plan.sourceLoaded = s.kind == SaveState::Kind::as;
    plan.reloadSource = true;
  }
  return plan;
}

}  // namespace pageeditor
