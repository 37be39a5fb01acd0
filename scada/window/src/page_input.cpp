// The page window's input state.
#include "scada/window/page_input.h"

#include <initializer_list>

namespace scada {

ScadaBrick* PageInput::current() const {
  if (hovered_ != nullptr) return hovered_;
  if (pressed_ != nullptr) return pressed_;
  if (selected_ != nullptr) return selected_;
  return dragged_;
}

bool PageInput::holdsBrick() const { return current() != nullptr; }

void PageInput::forget(const ScadaBrick* brick) {
  for (ScadaBrick** p : {&hovered_, &pressed_, &selected_, &dragged_})
    if (*p == brick) *p = nullptr;
}

}  // namespace scada
