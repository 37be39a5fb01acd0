// The brick kinds by type code: their design type names and their factory. This is the one
// place a new kind is entered.
#include <cstring>
#include <strings.h>

#include "scada/bricks/brick.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/control_bricks.h"
#include "scada/bricks/list_bricks.h"
#include "scada/bricks/wnd_bricks.h"
#include "scada/bricks/drawn.h"
#include "scada/bricks/text_brick.h"
#include "scada/bricks/hosted_bricks.h"

namespace {

template <class Kind>
ScadaBrick* make() {
  return new Kind;
}

struct KindRow {
  int32_t code;
  const char* typeName;  // as the design text writes it; read back without regard to case
  ScadaBrick* (*make)();  // null while the kind is not built: a plain brick stands in
};

const KindRow kKinds[] = {
    {kBrickPlain, "brick", &make<ScadaBrick>},
    {kBrickText, "brick_text", &make<ScadaBrick_Text>},
    {kBrickLine, "brick_line", &make<ScadaBrick_Line>},
    {kBrickRect, "brick_rect", &make<ScadaBrick_Rect>},
    {kBrickTable, "brick_table", &make<ScadaBrick_Table>},
    {kBrickHTML, "brick_HTML", &make<ScadaBrick_HTML>},
    {kBrickButton, "brick_Button", &make<ScadaBrick_Button>},
    {kBrickStatic, "brick_Static", &make<ScadaBrick_Static>},
    {kBrickEdit, "brick_Edit", &make<ScadaBrick_Edit>},
    {kBrickListBox, "brick_ListBox", &make<ScadaBrick_ListBox>},
    {kBrickComboBox, "brick_ComboBox", &make<ScadaBrick_ComboBox>},
    {kBrickTabCtrl, "brick_TabControl", &make<ScadaBrick_TabCtrl>},
    {kBrickScrollBar, "brick_ScrollBar", &make<ScadaBrick_ScrollBar>},
    {kBrickSliderCtrl, "brick_SliderControl", &make<ScadaBrick_SliderCtrl>},
    {kBrickProgressCtrl, "brick_ProgressControl", &make<ScadaBrick_ProgressCtrl>},
    {kBrickTreeCtrl, "brick_TreeControl", &make<ScadaBrick_TreeCtrl>},
    {kBrickScadaWnd, "brick_ScadaWnd", &make<ScadaBrick_ScadaWnd>},
    {kBrickGoWnd, "brick_GoWnd", &make<ScadaBrick_GoWnd>},
    {kBrickBezier, "brick_bezier", &make<ScadaBrick_Bezier>},
    {kBrickArc, "brick_arc", &make<ScadaBrick_Arc>},
    {kBrickCombination, "brick_combination", &make<ScadaBrick_Combination>},
};

const KindRow* rowOf(int32_t code) {
  for (const KindRow& row : kKinds)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace

void ScadaBrick::typeNameOf(int32_t typeCode, std::string& out) {
  const KindRow* row = rowOf(typeCode);
  out = row ? row->typeName : "brick";
}

ScadaBrick* ScadaBrick::newBrickOfType(int32_t typeCode) {
  if (typeCode == -1) return nullptr;
  const KindRow* row = rowOf(typeCode);
  return row && row->make ? row->make() : new ScadaBrick;
}

int32_t ScadaBrick_Combination::typeCodeOfName(const std::string& typeName) {
  // The plain brick's own name is no kind of its own: it falls to the default below.
  for (const KindRow& row : kKinds)
    if (row.code != kBrickPlain && ::strcasecmp(row.typeName, typeName.c_str()) == 0)
      return row.code;
  return kBrickPlain;
}
