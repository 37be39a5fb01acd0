// The list brick's building, bound data, commands, notification and design lines.
#include "gui/window_styles.h"
#include "objmodel/stubs.h"
#include "scada/bricks/list_bricks.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/tables.h"

namespace {

using namespace gui::win;

constexpr int32_t kListIdBase = 6000;
// WS_CHILD, WS_VISIBLE, WS_BORDER, WS_VSCROLL, WS_HSCROLL, LBS_NOINTEGRALHEIGHT, LBS_NOTIFY.
constexpr uint32_t kListStyle = 0x50B00101;
// LBS_OWNERDRAWFIXED and LBS_HASSTRINGS: a list whose items carry check boxes.
constexpr uint32_t kCheckListStyle = 0x50;

}  // namespace

const scadaStyleTable* ScadaBrick_ListBox::styleTable() const {
  return &scadaEnum::listBoxStyles();
}

bool ScadaBrick_ListBox::isCheckList() const {
  if (!control.alive()) return (control.built.style & kCheckListStyle) == kCheckListStyle;
  return control.window.kind() == gui::ControlKind::CheckListBox;
}

void ScadaBrick_ListBox::build(scada::PageWindow* page, const YUB_X&,
                               const scada_wnd::StyleWords* forced) {
  page_ = page;
  font.reset();
  boundData.clear();
  dataFile.clear();
  const std::string text = propText("text");
  YUB_X value;
  int32_t check = 0;
  if (getProp(value, "checkListBox")) value.getInt(check);
  // A list without "font" keeps the control's own font.
  if (getProp(value, "font")) {
    font = std::make_unique<scadaFont>();
    font->read(value);
  }
  uint32_t style = 0;
  if (forced != nullptr) {
    style = forced->style;
    check = (style & kCheckListStyle) == kCheckListStyle ? 1 : 0;
  } else {
    style = kListStyle | static_cast<uint32_t>(readStyles(properties)) |
            (check != 0 ? kCheckListStyle : 0) | scada_wnd::designDisabled(page);
  }
  control.reset(gui::Control::create(
      check != 0 ? gui::ControlKind::CheckListBox : gui::ControlKind::ListBox, style, 0,
      scada_wnd::firstFreeId(page, kListIdBase), scada_wnd::pageHandle(page)),
      {style | (check != 0 ? kCheckListStyle : 0), 0});
  control.window.setText(text);
  applyFont();
  // Bound records win over "texts".
  if (getProp(value, "dataBinding")) {
    std::string path;
    if (value.isString()) value.getString(path);
    loadDataFile(path);
  } else {
    scada_wnd::addItems(control.window, scada_wnd::textElements(*this, "texts"));
  }
  control.window.show(true);
}

bool ScadaBrick_ListBox::loadDataFile(const std::string& path) {
  if (!control.alive()) return false;
  control.window.clearItems();
  boundData.clear();
  dataFile = path;
  objmodel::sendUtil_loadLISTFile(path.c_str(), &boundData);
  const int32_t n = scada_wnd::sizeOf(boundData);
  scada_wnd::ItemWork work;
  for (int32_t i = 0; i < n; ++i) {
    if (work.stop()) return false;
    YUB_X record, first;
    std::string text;
    if (scada_wnd::elementOf(boundData, i, record) && record.getObject() != nullptr &&
        scada_wnd::elementOf(record, 0, first) && first.isString() && first.getString(text))
      control.window.addItem(text);
  }
  return true;
}

bool ScadaBrick_ListBox::commandOf(int32_t index, std::string& out) {
  out.clear();
  if (index < 0) return false;
  YUB_X record, command;
  if (boundData.getObject() != nullptr) {
    if (!scada_wnd::elementOf(boundData, index, record) || record.getObject() == nullptr ||
        !scada_wnd::elementOf(record, 1, command))
      return false;
  } else {
    YUB_X cmds;
    if (!getProp(cmds, "cmds") || cmds.getObject() == nullptr ||
        !scada_wnd::elementOf(cmds, index, command))
      return false;
  }
  return command.isString() && command.getString(out);
}

void ScadaBrick_ListBox::endContent() noexcept {
  boundData.clear();
  dataFile.clear();
  ScadaBrick_WndKind::endContent();
}

void ScadaBrick_ListBox::notifySelChange() {
  scada::PageWindow* page = page_ != nullptr ? page_ : getPageWnd();
  if (page != nullptr && control.alive())
    page->postCommand(control.window.id(), LBN_SELCHANGE, control.handle());
}

bool ScadaBrick_ListBox::writeOwnDesignCode(std::string& out) {
  // A list never built has nothing to write; one built without a window (a page window that
  // has none) writes what its object holds.
  if (!control.alive() && control.built.style == 0) return false;
  out += scadaLDL::line("text", heldText());
  if (isCheckList()) out += scadaLDL::line("checkListBox", "1");
  if (font) out += font->write();
  std::string lines;
  writeStyles(lines);
  out += lines;
  const std::string bound = control.alive() ? dataFile : propText("dataBinding");
  if (!bound.empty()) out += scadaLDL::line("dataBinding", bound);
  // The items the page gives the list (a bound list shows its file's records instead, but
  // keeps them); their commands ("cmds") are the author's members, written with the others.
  out += scada_wnd::textElementLines(*this, "texts");
  return true;
}

void ScadaBrick_ListBox::createForTool(int32_t checkList, scada::PageWindow* page, int32_t px,
                                       int32_t py) {
  beginTool(page, px, py);
  page_ = page;
  const uint32_t style =
      kListStyle | (checkList != 0 ? kCheckListStyle : 0) | scada_wnd::designDisabled(page);
  control.reset(gui::Control::create(
      checkList != 0 ? gui::ControlKind::CheckListBox : gui::ControlKind::ListBox, style, 0,
      scada_wnd::firstFreeId(page, kListIdBase), scada_wnd::pageHandle(page)));
  endTool("listBox");
}
