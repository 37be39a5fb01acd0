// The script methods every window brick with a text and style flags answers, tried before
// the kind's own names and the brick base's table.
#include <string_view>

#include "objmodel/named_call.h"
#include "platform/limits.h"
#include "scada/bricks/brick.h"
#include "scada/bricks/wnd_component.h"
#include "scada/bricks/records/enum_table.h"

namespace {

using Component = ScadaBrick_BasicWndComponent;

// The window base of a brick; every brick these names are routed to has one.
template <uint8_t (*Handler)(Component&, YUB_CallRecord*)>
uint8_t onWindow(YUB_IEntry* self, YUB_CallRecord* record) noexcept {
  auto* component = dynamic_cast<Component*>(static_cast<ScadaBrick*>(self));
  return component != nullptr ? Handler(*component, record) : 0;
}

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

// A value that is no text sets the empty text. A text longer than a control takes
// (platform::limits::kControlTextBytes) is refused with 0, the control's text unchanged.
uint8_t setText(Component& c, YUB_CallRecord* r) {
  if (!objmodel::argcIs(r, 1) || !objmodel::argsPresent(r)) return 0;
  std::string text;
  if (r->argv[0]->isString()) r->argv[0]->getString(text);
  if (static_cast<int64_t>(text.size()) > platform::limits::kControlTextBytes) return 0;
  gui::Control control = c.childControl();
  if (control.alive()) control.setText(text);
  return 1;
}

const objmodel::NamedHandler kWindowMethods[] = {
    {"enumWndStyles", &onWindow<&enumStyles>},
    {"enumWndExtStyles", &onWindow<&enumExtStyles>},
    {"setFocus", &onWindow<&setFocus>},
    {"getWindowText", &onWindow<&getText>},
    {"getText", &onWindow<&getText>},
    {"setWindowText", &onWindow<&setText>},
    {"setText", &onWindow<&setText>},
};

}  // namespace

const YUB_Container* ScadaBrick_BasicWndComponent::windowNames() {
  static const objmodel::NameTable table({kWindowMethods});
  return table.get();
}
