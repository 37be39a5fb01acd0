// The button brick: push button, default push button, check box, radio button or group box
// by its "style" word.
#include <strings.h>

#include <cstring>

#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/wnd_bricks.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/tables.h"

namespace {

using namespace gui::win;

// The first id firstFreeId tries for a button control.
constexpr int32_t kButtonIdBase = 3000;

// The styles that have a word. Any other word is read as BS_PUSHBUTTON by typeOfWord, and
// wordOfStyle gives no word for a push button.
const struct {
  const char* word;
  uint32_t type;
} kButtonWords[] = {
    {"checkBox", BS_AUTOCHECKBOX},
    {"defaultPushButton", BS_DEFPUSHBUTTON},
    {"groupBox", BS_GROUPBOX},
    {"radioButton", BS_AUTORADIOBUTTON},
};

// An unchecked cast; these handlers are reached only through the button's own name table.
ScadaBrick_Button& buttonOf(ScadaBrick& brick) { return static_cast<ScadaBrick_Button&>(brick); }

uint8_t getButtonType(ScadaBrick& b, YUB_CallRecord* r) {
  // The word comes from the live window's style, so a plain push button answers the empty string.
  if (r->result != nullptr)
    r->result->setString(ScadaBrick_Button::wordOfStyle(buttonOf(b).control.window.style()));
  return 1;
}

// A state that is no number sets 0.
uint8_t setCheck(ScadaBrick& b, YUB_CallRecord* r) {
  // A missing argument is a failed call (0), unlike a non-numeric one.
  if (r->argc < 1 || r->argv[0] == nullptr) return 0;
  int32_t state = 0;
  if (!r->argv[0]->getInt(state)) state = 0;
  buttonOf(b).control.window.setCheck(state);
  return 1;
}

uint8_t getCheck(ScadaBrick& b, YUB_CallRecord* r) {
  if (r->result != nullptr) r->result->setInt(buttonOf(b).control.window.check());
  return 1;
}

const objmodel::NamedHandler kButtonMethods[] = {
    {"getButtonType", &scada_wnd::handlerOf<&getButtonType>},
    {"setCheck", &scada_wnd::handlerOf<&setCheck>},
    {"getCheck", &scada_wnd::handlerOf<&getCheck>},
};

}  // namespace

const scadaStyleTable* ScadaBrick_Button::styleTable() const { return &scadaEnum::buttonStyles(); }

uint32_t ScadaBrick_Button::typeOfWord(std::string_view word) {
  // Case-insensitive and whole-word: "CHECKBOX" gives BS_AUTOCHECKBOX, but "check" falls through
  // to BS_PUSHBUTTON because the lengths differ.
  for (const auto& w : kButtonWords)
    if (word.size() == std::strlen(w.word) &&
        ::strncasecmp(w.word, word.data(), word.size()) == 0)
      return w.type;
  return BS_PUSHBUTTON;
}

std::string ScadaBrick_Button::wordOfStyle(uint32_t style) {
  for (const auto& w : kButtonWords)
    if ((style & 0xFF) == w.type) return w.word;
  return {};
}

const YUB_Container* ScadaBrick_Button::ownNames() const {
  // Built once, on the first call, and shared by every button.
  static const objmodel::NameTable table({kButtonMethods});
  return table.get();
}

void ScadaBrick_Button::build(scada::PageWindow* page, const YUB_X&,
                              const scada_wnd::StyleWords* forced) {
  const std::string text = propText("text");
  YUB_X value;
  readFontOrDefault(getProp(value, "font") ? &value : nullptr);
  const int32_t id = scada_wnd::firstFreeId(page, kButtonIdBase);
  uint32_t style = 0;
  // A copy takes the source's style words whole; only a fresh build reads "style" and the style
  // table and adds child, visible and design-disabled bits.
  if (forced != nullptr) {
    style = forced->style;
  } else {
    style = typeOfWord(propText("style")) | static_cast<uint32_t>(readStyles(properties));
    style |= WS_CHILD | WS_VISIBLE | scada_wnd::designDisabled(page);
  }
  control.reset(gui::Control::create(gui::ControlKind::Button, style, 0, id,
                                     scada_wnd::pageHandle(page), {}, text),
                {style, 0});
  // A copied button is not shown here; its visibility rests on the copied words.
  if (forced == nullptr) control.window.show(true);
  applyFont();
}

bool ScadaBrick_Button::writeOwnDesignCode(std::string& out) {
  out += scadaLDL::line("text", heldText());
  // Push buttons write no "style" line, which typeOfWord reads back as BS_PUSHBUTTON again.
  if (std::string word = wordOfStyle(heldWords().style); !word.empty())
    out += scadaLDL::line("style", word);
  appendStyleAndFontLines(out);
  return true;
}

void ScadaBrick_Button::createWnd(scada::PageWindow* page, int32_t px, int32_t py,
                                  const std::string& text, uint32_t buttonStyle) {
  // The tool path places the brick with beginTool, and endTool then finishes it with the same text
  // that became the window text.
  beginTool(page, px, py);
  const uint32_t style = buttonStyle | WS_CHILD | WS_VISIBLE | scada_wnd::designDisabled(page);
  control.reset(gui::Control::create(gui::ControlKind::Button, style, 0,
                                     scada_wnd::firstFreeId(page, kButtonIdBase),
                                     scada_wnd::pageHandle(page), {}, text));
  endTool(text);
}

void ScadaBrick_Button::createButtonTool(scada::PageWindow* page, int32_t px, int32_t py) {
  createWnd(page, px, py, "button", BS_PUSHBUTTON);
}
void ScadaBrick_Button::createCheckBoxTool(scada::PageWindow* page, int32_t px, int32_t py) {
  createWnd(page, px, py, "checkBox", BS_AUTOCHECKBOX);
}
void ScadaBrick_Button::createGroupBoxTool(scada::PageWindow* page, int32_t px, int32_t py) {
  createWnd(page, px, py, "groupBox", BS_GROUPBOX);
}
