// The script methods every window brick with a text and style flags answers, tried before
// the kind's own names and the brick base's table.
#include <string_view>

#include "objmodel/named_call.h"
#include "scada/bricks/wnd_component.h"
#include "scada/records/enum_table.h"

namespace {

using Component = ScadaBrick_BasicWndComponent;

uint8_t enumStyles(Component& c, YUB_CallRecord* r) {
  if (r->result != nullptr)
    if (const scadaStyleTable* table = c.styleTable())
      table->exportNames(*r->result, static_cast<int32_t>(c.childControl().style()));
  return 1;
}

uint8_t enumExtStyles(Component& c, YUB_CallRecord* r) {
  if (r->result != nullptr)
    if (const scadaStyleTable* table = c.extStyleTable())
      table->exportNames(*r->result, static_cast<int32_t>(c.childControl().exStyle()));
  return 1;
}

uint8_t setFocus(Component& c, YUB_CallRecord*) {
  gui::Control control = c.childControl();
  if (control.alive()) control.setFocus();
  return 1;
}

uint8_t getText(Component& c, YUB_CallRecord* r) {
  if (r->result != nullptr) r->result->setString(c.windowText());
  return 1;
}

// A value that is no text sets the empty text.
uint8_t setText(Component& c, YUB_CallRecord* r) {
  if (!objmodel::argcIs(r, 1) || !objmodel::argsPresent(r)) return 0;
  std::string text;
  if (r->argv[0]->isString()) r->argv[0]->getString(text);
  gui::Control control = c.childControl();
  if (control.alive()) control.setText(text);
  return 1;
}

const struct {
  const char* name;
  uint8_t (*handler)(Component&, YUB_CallRecord*);
} kWindowMethods[] = {
    {"enumWndStyles", &enumStyles},  {"enumWndExtStyles", &enumExtStyles},
    {"setFocus", &setFocus},         {"getWindowText", &getText},
    {"getText", &getText},           {"setWindowText", &setText},
    {"setText", &setText},
};

}  // namespace

int ScadaBrick_BasicWndComponent::windowEntry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return -1;
  for (const auto& m : kWindowMethods)
    if (std::string_view(m.name) == record->name) return m.handler(*this, record);
  return -1;
}
