// The window kinds with the window base: their script entry, property texts, copies and
// font fitting, and the design tools' common steps.
#include "objmodel/named_call.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/wnd_bricks.h"

uint8_t ScadaBrick_WndKind::entry(YUB_CallRecord* record) noexcept {
  // Window method names are tried before the kind's own names.
  return dispatchCall(record, ScadaCallRoute{windowNames(), ownNames()});
}

void ScadaBrick_WndKind::endContent() noexcept {
  // The font is dropped before the control brick's own end step.
  font.reset();
  ScadaBrick_ControlBrick::endContent();
}

bool ScadaBrick_WndKind::getPropText(const char* propName, std::string& out) {
  if (ScadaBrick_BasicWndComponent::getPropText(propName, out)) return true;
  return ScadaBrick::getPropText(propName, out);
}

void ScadaBrick_WndKind::copyExtras(ScadaBrick_ControlBrick& source) {
  // The source must be a window kind; its font is deep-copied, or cleared when it has none, then
  // applied.
  auto& from = static_cast<ScadaBrick_WndKind&>(source);
  font = from.font ? std::make_unique<scadaFont>(*from.font) : nullptr;
  applyFont();
}

void ScadaBrick_WndKind::afterControlMove() {
  // Fits only when the kind yields a text to fit.
  if (std::optional<std::string> text = fitText()) fitFont(*text);
}

void ScadaBrick_WndKind::beginTool(scada::PageWindow* page, int32_t x, int32_t y) {
  // Places the frame, gives a default font and releases any control before the kind creates its
  // own.
  if (page != nullptr) page->initToolBrickFrame(x, this, y);
  defaultFont();
  control.reset();
}

void ScadaBrick_WndKind::endTool(const std::string& text) {
  control.window.setText(text);
  showBrick(1);
  // Applied last, once the control exists and is shown.
  applyFont();
}
