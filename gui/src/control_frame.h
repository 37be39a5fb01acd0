// The frames a control's style words ask for: WS_BORDER a 1-pixel line, WS_EX_CLIENTEDGE a
// 2-pixel sunken edge; a control with neither has no frame of its own (edits and lists
// included, as on Windows).
#pragma once
#include <cstdint>

class QWidget;

namespace gui::detail {

void applyFrame(QWidget* widget, uint32_t style, uint32_t exStyle);

}  // namespace gui::detail
