/*
 * Maps each design tool code to the brick type it places and prepares a freshly made brick of that
 * type at the click point. The kTypes table gives several tools one type (three lines, three
 * buttons, two list boxes), so setUpToolBrick checks the type first and then lets the tool pick
 * the set-up: the page frame, the kind's own tool creator, or stroke points.
 */
#include "tool_setup.h"

#include <initializer_list>
#include <utility>

#include "scada/bricks/drawn.h"
#include "scada/bricks/hosted_bricks.h"
#include "scada/bricks/list_bricks.h"
#include "scada/bricks/text_brick.h"
#include "scada/bricks/wnd_bricks.h"
#include "scada/bricks/page_window.h"
#include "scada/window/design_tool.h"

namespace scada {
namespace {

// Brick type per tool code, indexed directly by the code.
constexpr int32_t kTypes[kToolCount] = {
    -1,           kBrickPlain,   kBrickLine,     kBrickLine,       kBrickLine,
    kBrickText,   kBrickEdit,    kBrickButton,   kBrickButton,     kBrickButton,
    kBrickStatic, kBrickListBox, kBrickComboBox, kBrickListBox,    kBrickCombination,
    kBrickHTML,   kBrickGoWnd,   kBrickBezier,   kBrickArc,
};

// Null when the brick is not a Kind, which each case turns into false.
template <class Kind>
Kind* as(ScadaBrick* brick) {
  return dynamic_cast<Kind*>(brick);
}

// A stroke brick starts at the click point with its extra points given as (x, y) pairs and
// an opaque pen.
void setUpStroke(ScadaStrokeBrick* stroke, int32_t x, int32_t y,
                 std::initializer_list<std::pair<int32_t, int32_t>> points) {
  stroke->x = x;
  stroke->y = y;
  // The listed points fill coordinates from index 2; e.g. the Bézier clicked at (250, 200) gets 2
  // → (350, 200), 3 → (150, 200), 4 → (250, 200).
  int n = 2;
  for (const auto& [px, py] : points) {
    stroke->coord(n, false) = px;
    stroke->coord(n, true) = py;
    ++n;
  }
  stroke->penAlpha = 255;
}

}  // namespace

int32_t brickTypeOfTool(int32_t tool) {
  // The bounds check keeps codes outside the table, such as 99, at -1 instead of reading past
  // kTypes.
  return tool >= 0 && tool < kToolCount ? kTypes[tool] : -1;
}

bool setUpToolBrick(int32_t tool, ScadaBrick* brick, PageWindow* page, int32_t x, int32_t y) {
  // A missing brick, or one of another type, is refused before any set-up touches it.
  if (brick == nullptr || brick->getType() != brickTypeOfTool(tool)) return false;
  switch (tool) {
    case kToolBrick:
    case kToolCombination:
      page->initToolBrickFrame(x, brick, y);
      return true;
    case kToolEdit:
      // The comma operator runs the creator, then returns true.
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
    case kToolLine:
    case kToolLineHorz:
    case kToolLineVert:
      if (auto* line = as<ScadaBrick_Line>(brick)) {
        // The second point sits on the click, so x2, y2 equal x, y right after placement.
        setUpStroke(line, x, y, {{x, y}});
        line->lineType = tool == kToolLineHorz   ? ScadaBrick_Line::kHorz
                         : tool == kToolLineVert ? ScadaBrick_Line::kVert
                                                 : ScadaBrick_Line::kFree;
        return true;
      }
      return false;
    case kToolText:
      if (auto* text = as<ScadaBrick_Text>(brick)) {
        page->initToolBrickFrame(x, brick, y);
        text->alignX = ScadaBrick_Text::kCenterX;
        text->alignY = ScadaBrick_Text::kCenterY;
        text->text = "text";
        text->setDefaultFont();
        return true;
      }
      return false;
    case kToolBezier:
      if (auto* bezier = as<ScadaBrick_Bezier>(brick))
        return setUpStroke(bezier, x, y, {{x + 100, y}, {x - 100, y}, {x, y}}), true;
      return false;
    case kToolArc:
      if (auto* arc = as<ScadaBrick_Arc>(brick))
        return setUpStroke(arc, x, y, {{x + 50, y + 50}, {x, y}}), true;
      return false;
    case kToolHTML:
      if (auto* html = as<ScadaBrick_HTML>(brick)) return html->createForTool(page, x, y), true;
      return false;
    case kToolGo:
      if (auto* go = as<ScadaBrick_GoWnd>(brick)) return go->createForTool(page, x, y), true;
      return false;
    // A tool without a case creates nothing, even if its type matched.
    default:
      return false;
  }
}

}  // namespace scada
