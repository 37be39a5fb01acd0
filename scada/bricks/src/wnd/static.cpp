// The static brick: a text, rectangle or frame by its "staticType", never disabled, with
// the one id every static shares.
#include <strings.h>

#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/wnd_bricks.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/tables.h"

namespace {

using namespace gui::win;

// The name of the window's static type (the low five bits); empty for 10 and 13.
std::string staticTypeName(uint32_t style) {
  const int32_t code = static_cast<int32_t>(style & SS_TYPEMASK);
  const scadaEnumTable& types = scadaEnum::staticTypes();
  return types.hasCode(code) ? types.nameOf(code) : std::string();
}

}  // namespace

const scadaStyleTable* ScadaBrick_Static::styleTable() const { return &scadaEnum::staticStyles(); }

// "enumStaticTypes" in any case; every other name by the window kinds' route.
uint8_t ScadaBrick_Static::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record) || ended() ||
      ::strcasecmp(record->name, "enumStaticTypes") != 0)
    return ScadaBrick_WndKind::entry(record);
  if (record->result != nullptr) scadaEnum::staticTypes().enumNames(*record->result);
  return 1;
}

void ScadaBrick_Static::build(scada::PageWindow* page, const YUB_X&,
                              const scada_wnd::StyleWords* forced) {
  const std::string text = propText("text");
  YUB_X value;
  readFontOrDefault(getProp(value, "font") ? &value : nullptr);
  uint32_t style = 0;
  if (forced != nullptr) {
    style = forced->style;
  } else {
    style = static_cast<uint32_t>(readStyles(properties));
    // An unknown name adds nothing (SS_LEFT).
    if (std::string typeName = propText("staticType"); !typeName.empty()) {
      const scadaEnumTable& types = scadaEnum::staticTypes();
      style |= static_cast<uint32_t>(types.codeOf(typeName) < 0 ? 0 : types.codeOf(typeName));
    }
    style |= WS_CHILD;
  }
  // Shown whatever its style.
  control.reset(gui::Control::create(gui::ControlKind::Static, style, 0, kStaticId,
                                     scada_wnd::pageHandle(page), {}, text),
                {style | WS_VISIBLE, 0});
  control.window.show(true);
  applyFont();
}

bool ScadaBrick_Static::writeOwnDesignCode(std::string& out) {
  out += scadaLDL::line("text", heldText());
  appendStyleAndFontLines(out);
  if (std::string typeName = staticTypeName(heldWords().style); !typeName.empty())
    out += scadaLDL::line("staticType", typeName);
  return true;
}

bool ScadaBrick_Static::getPropText(const char* propName, std::string& out) {
  if (ScadaBrick_BasicWndComponent::getPropText(propName, out)) return true;
  if (propName != nullptr && std::string_view(propName) == "staticType") {
    out = staticTypeName(control.words().style);
    return true;
  }
  return ScadaBrick::getPropText(propName, out);
}

void ScadaBrick_Static::createForTool(scada::PageWindow* page, int32_t px, int32_t py) {
  beginTool(page, px, py);
  control.reset(gui::Control::create(gui::ControlKind::Static, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                     0, kStaticId, scada_wnd::pageHandle(page), {}, "static"));
  endTool("static");
}
