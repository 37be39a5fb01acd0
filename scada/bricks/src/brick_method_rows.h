// The parts of the base method table that live in their own files, and what they share.
#pragma once
#include <span>

#include "scada/bricks/brick.h"
#include "scada/bricks/page_window.h"

namespace brick_methods {

// The 47 design-code getters ("getDC_BgnType" ... "getDC_Visible"), in table order.
std::span<const objmodel::NamedHandler> getterRows();
// "popupMenu"(list object or LIST file path).
uint8_t popupMenu(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
// A page-window client point in screen coordinates; unchanged without a page window.
scada::ScreenPoint screenPoint(ScadaBrick& brick, int x, int y);

}  // namespace brick_methods
