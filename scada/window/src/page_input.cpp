// The page window's input state.
#include "scada/window/page_input.h"

#include <initializer_list>

#include "scada/bricks/brick.h"

namespace scada {

ScadaBrick* PageInput::current() const {
  if (hovered_ != nullptr) return hovered_;
  if (pressed_ != nullptr) return pressed_;
  if (selected_ != nullptr) return selected_;
  return dragged_;
}

bool PageInput::holdsBrick() const { return current() != nullptr; }

namespace {

// True when `brick` is `held` or one of its groups.
bool isWithin(const ScadaBrick* held, const ScadaBrick* brick) {
  for (const ScadaBrick* b = held; b != nullptr; b = b->parent)
    if (b == brick) return true;
  return false;
}

}  // namespace

void PageInput::forget(const ScadaBrick* brick) {
  if (brick == nullptr) return;
  ++departures_;
  for (ScadaBrick** p : {&hovered_, &pressed_, &selected_, &dragged_})
    if (isWithin(*p, brick)) *p = nullptr;
}

}  // namespace scada
