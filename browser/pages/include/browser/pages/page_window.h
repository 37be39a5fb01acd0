// What the page kinds do alike with their one window: show it on top or send it to the
// bottom, and fit it to the parent's client area below a given top.
#pragma once
#include <cstdint>

namespace browser::pagewindow {

// Shown: raised among its siblings (not moved or sized), focused, activated; hidden:
// lowered. Nothing for a dead handle.
void show(int32_t window, bool visible);
// The window over the parent's client area from `top` pixels down, repainted.
void fit(int32_t window, int32_t parent, int top);

}  // namespace browser::pagewindow
