// The combo brick: a drop-down combo box filled from "texts". It reads no font.
#include "gui/window_styles.h"
#include "scada/bricks/list_bricks.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/tables.h"

namespace {

// The first id firstFreeId tries for a combo control.
constexpr int32_t kComboIdBase = 5000;
// WS_CHILD, WS_VISIBLE, WS_BORDER, CBS_DROPDOWN.
constexpr uint32_t kComboStyle = 0x50800002;

}  // namespace

const scadaStyleTable* ScadaBrick_ComboBox::styleTable() const {
  return &scadaEnum::comboBoxStyles();
}

namespace {

uint8_t addString(ScadaBrick& brick, YUB_CallRecord* record) {
  std::string text;
  // Only a text argument is accepted; a number is a failed call (0).
  if (record->argc < 1 || record->argv[0] == nullptr || !record->argv[0]->isString() ||
      !record->argv[0]->getString(text))
    return 0;
  gui::Control& control = static_cast<ScadaBrick_ComboBox&>(brick).control.window;
  // Without a live window the call still succeeds but writes no result.
  if (!control.alive()) return 1;
  // The result is the index that addItem reports for the new entry.
  const int index = control.addItem(text);
  if (record->result != nullptr) record->result->setInt(index);
  return 1;
}

const objmodel::NamedHandler kComboMethods[] = {
    {"addString", &scada_wnd::handlerOf<&addString>},
};

}  // namespace

const YUB_Container* ScadaBrick_ComboBox::ownNames() const {
  static const objmodel::NameTable table({kComboMethods});
  return table.get();
}

// The box is the brick's own rectangle, not contentBox: x 10, width 100 gives left 10 and right
// 110.
void ScadaBrick_ComboBox::controlBox(int32_t& left, int32_t& top, int32_t& right,
                                     int32_t& bottom) {
  left = x;
  top = y;
  right = x + width;
  bottom = y + height;
}

void ScadaBrick_ComboBox::build(scada::PageWindow* page, const YUB_X&,
                                const scada_wnd::StyleWords* forced) {
  // A copy keeps the source's style; a fresh build ORs the fixed combo style with the style
  // table's bits and the design-disabled bit.
  const uint32_t style = forced != nullptr
                             ? forced->style
                             : kComboStyle | static_cast<uint32_t>(readStyles(properties)) |
                                   scada_wnd::designDisabled(page);
  control.reset(gui::Control::create(gui::ControlKind::ComboBox, style, 0,
                                     scada_wnd::firstFreeId(page, kComboIdBase),
                                     scada_wnd::pageHandle(page)),
                {style, 0});
  // A "text" that is no text gives the empty window text.
  YUB_X value;
  if (getProp(value, "text")) control.window.setText(propText("text"));
  // The "texts" elements become the drop-down entries, after the window text.
  scada_wnd::addItems(control.window, scada_wnd::textElements(*this, "texts"));
  control.window.show(true);
  applyFont();
}

bool ScadaBrick_ComboBox::writeOwnDesignCode(std::string& out) {
  out += scadaLDL::line("text", heldText());
  std::string lines;
  // writeStyles writes into its own string, which is then appended, so earlier lines in `out`
  // stay.
  writeStyles(lines);
  out += lines;
  out += scada_wnd::textElementLines(*this, "texts");
  return true;
}

void ScadaBrick_ComboBox::createForTool(scada::PageWindow* page, int32_t px, int32_t py) {
  beginTool(page, px, py);
  // A tool combo has only the fixed style, with no style-table bits, and no entries.
  control.reset(gui::Control::create(gui::ControlKind::ComboBox,
                                     kComboStyle | scada_wnd::designDisabled(page), 0,
                                     scada_wnd::firstFreeId(page, kComboIdBase),
                                     scada_wnd::pageHandle(page)));
  endTool("comboBox");
}
