// Qt views of the window layer, for the parts of the system that use Qt directly (a page
// window painting its bricks through the drawing layer on its own widget). Everything else
// includes the Qt-free headers only. GUI thread only.
#pragma once
#include <cstdint>

#include "gui/export.h"

class QWidget;

namespace gui {

// The widget behind a window handle; null for a dead or forged one.
GUI_API QWidget* qtWidget(int32_t window);
// The window handle of a widget the layer made (or of the nearest such widget above it);
// 0 for none.
GUI_API int32_t windowHandleOf(const QWidget* widget);

}  // namespace gui
