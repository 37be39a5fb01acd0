#include "tool_setup.h"

#include "scada/bricks/list_bricks.h"
#include "scada/bricks/wnd_bricks.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/design_tool.h"

namespace scada {
namespace {

constexpr int32_t kTypes[kToolCount] = {
    -1,           kBrickPlain,   kBrickLine,     kBrickLine,       kBrickLine,
    kBrickText,   kBrickEdit,    kBrickButton,   kBrickButton,     kBrickButton,
    kBrickStatic, kBrickListBox, kBrickComboBox, kBrickListBox,    kBrickCombination,
    kBrickHTML,   kBrickGoWnd,   kBrickBezier,   kBrickArc,
};

template <class Kind>
Kind* as(ScadaBrick* brick) {
  return dynamic_cast<Kind*>(brick);
}

}  // namespace

int32_t brickTypeOfTool(int32_t tool) {
  return tool >= 0 && tool < kToolCount ? kTypes[tool] : -1;
}

bool setUpToolBrick(int32_t tool, ScadaBrick* brick, CwndSCADA* page, int32_t x, int32_t y) {
  if (brick == nullptr || brick->getType() != brickTypeOfTool(tool)) return false;
  switch (tool) {
    case kToolBrick:
    case kToolCombination:
      page->initToolBrickFrame(x, brick, y);
      return true;
    case kToolEdit:
      if (auto* edit = as<ScadaBrick_Edit>(brick)) return edit->createForTool(page, x, y), true;
      return false;
    case kToolButton:
      if (auto* b = as<ScadaBrick_Button>(brick)) return b->createButtonTool(page, x, y), true;
      return false;
    case kToolCheckBox:
      if (auto* b = as<ScadaBrick_Button>(brick)) return b->createCheckBoxTool(page, x, y), true;
      return false;
    case kToolGroupBox:
      if (auto* b = as<ScadaBrick_Button>(brick)) return b->createGroupBoxTool(page, x, y), true;
      return false;
    case kToolStatic:
      if (auto* s = as<ScadaBrick_Static>(brick)) return s->createForTool(page, x, y), true;
      return false;
    case kToolListBox:
    case kToolCheckListBox:
      if (auto* list = as<ScadaBrick_ListBox>(brick))
        return list->createForTool(tool == kToolCheckListBox ? 1 : 0, page, x, y), true;
      return false;
    case kToolComboBox:
      if (auto* combo = as<ScadaBrick_ComboBox>(brick)) return combo->createForTool(page, x, y), true;
      return false;
    // The drawn kinds (line, text, bezier, arc) and the hosted ones (HTML, go) place
    // themselves through their own creators, which this build does not have yet.
    default:
      return false;
  }
}

}  // namespace scada
