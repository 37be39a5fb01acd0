// The window kinds with the window base: their script entry, property texts, copies and
// font fitting, and the design tools' common steps.
#include "objmodel/named_call.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/wnd_bricks.h"

uint8_t ScadaBrick_WndKind::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (int answer = windowEntry(record); answer >= 0) return static_cast<uint8_t>(answer);
  if (int answer = ownEntry(record); answer >= 0) return static_cast<uint8_t>(answer);
  return baseEntry(record);
}

bool ScadaBrick_WndKind::getPropText(const char* propName, std::string& out) {
  if (ScadaBrick_BasicWndComponent::getPropText(propName, out)) return true;
  return ScadaBrick::getPropText(propName, out);
}

void ScadaBrick_WndKind::copyExtras(ScadaBrick_ControlBrick& source) {
  auto& from = static_cast<ScadaBrick_WndKind&>(source);
  font = from.font ? std::make_unique<scadaFont>(*from.font) : nullptr;
  applyFont();
}

void ScadaBrick_WndKind::afterControlMove() {
  if (std::optional<std::string> text = fitText()) fitFont(*text);
}

void ScadaBrick_WndKind::beginTool(scada::PageWindow* page, int32_t x, int32_t y) {
  if (page != nullptr) page->initToolBrickFrame(x, this, y);
  defaultFont();
  control.reset();
}

void ScadaBrick_WndKind::endTool(const std::string& text) {
  control.window.setText(text);
  showBrick(1);
  applyFont();
}
