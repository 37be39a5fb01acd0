// The edit brick: a single- or multi-line edit field (multi-line text is CR LF-separated).
// Its id comes from the page window; its text is saved, a multi-line one in continuation lines.
#include "gui/window_styles.h"
#include "platform/debug.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/wnd_bricks.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/tables.h"

namespace {

using namespace gui::win;

ScadaBrick_Edit& editOf(ScadaBrick& brick) { return static_cast<ScadaBrick_Edit&>(brick); }

uint8_t selectAll(ScadaBrick& b, YUB_CallRecord*) {
  // Writes a debug line on each call before selecting.
  platform::debugOutput("select all");
  editOf(b).control.window.selectAll();
  return 1;
}

uint8_t selectNone(ScadaBrick& b, YUB_CallRecord*) {
  editOf(b).control.window.selectNone();
  return 1;
}

const objmodel::NamedHandler kEditMethods[] = {
    {"selectAll", &scada_wnd::handlerOf<&selectAll>},
    {"selectNone", &scada_wnd::handlerOf<&selectNone>},
};

int32_t editId(scada::PageWindow* page) {
  // With a page the page hands out the next edit id; without one the edit kind's base id is used.
  return page != nullptr ? page->newCtrlId(kBrickEdit) : scada::ctrlIdBase(kBrickEdit);
}

}  // namespace

const scadaStyleTable* ScadaBrick_Edit::styleTable() const { return &scadaEnum::editStyles(); }
const scadaStyleTable* ScadaBrick_Edit::extStyleTable() const {
  return &scadaEnum::editExStyles();
}

bool ScadaBrick_Edit::isMultiLine() const {
  // Read from the recorded words, so it also answers when no window exists.
  return (control.words().style & ES_MULTILINE) != 0;
}

std::optional<std::string> ScadaBrick_Edit::fitText() {
  // A multi-line edit gives no fitting text; a single-line one gives the sample "test".
  if (isMultiLine()) return std::nullopt;
  return std::string("test");
}

const YUB_Container* ScadaBrick_Edit::ownNames() const {
  static const objmodel::NameTable table({kEditMethods});
  return table.get();
}

void ScadaBrick_Edit::build(scada::PageWindow* page, const YUB_X&,
                            const scada_wnd::StyleWords* forced) {
  const std::string text = propText("text");
  // The later key wins: "WS_VISIBLE" over "initVisible", either over the brick's "visible".
  int32_t shown = visible;
  YUB_X value;
  if (getProp(value, "initVisible")) value.getInt(shown);
  if (getProp(value, "WS_VISIBLE")) value.getInt(shown);
  readFontOrDefault(getProp(value, "font") ? &value : nullptr);
  scada_wnd::StyleWords words;
  if (forced != nullptr) {
    words = *forced;
    // A copy is always shown, whatever its properties say.
    shown = 1;
  } else {
    words.style = static_cast<uint32_t>(readStyles(properties)) | scada_wnd::designDisabled(page);
    words.exStyle = static_cast<uint32_t>(readExtStyles(properties));
  }
  // The window is made without WS_VISIBLE; the recorded words carry it only when shown is nonzero,
  // and showBrick below sets the actual visibility.
  control.reset(gui::Control::create(gui::ControlKind::Edit, words.style | WS_CHILD,
                                     words.exStyle, editId(page), scada_wnd::pageHandle(page)),
                {words.style | WS_CHILD | (shown != 0 ? WS_VISIBLE : 0u), words.exStyle});
  control.window.setText(text);
  // Through showBrick, so the brick's own visible state and the window agree.
  showBrick(shown != 0 ? 1 : 0);
  applyFont();
}

bool ScadaBrick_Edit::writeOwnDesignCode(std::string& out) {
  // A multi-line text is written with continuation lines (its CR LF between lines comes back).
  out += scadaLDL::line("text", heldText());
  appendStyleAndFontLines(out);
  return true;
}

void ScadaBrick_Edit::createForTool(scada::PageWindow* page, int32_t px, int32_t py) {
  beginTool(page, px, py);
  // A tool edit is single-line, scrolls horizontally and has a client edge; it has no style-table
  // bits.
  control.reset(gui::Control::create(gui::ControlKind::Edit,
                                     ES_AUTOHSCROLL | WS_CHILD | scada_wnd::designDisabled(page),
                                     WS_EX_CLIENTEDGE, editId(page), scada_wnd::pageHandle(page)));
  endTool("edit");
}
