// What the browser's strips (the desktop strip and every page strip) share besides their look
// file: the move cursor, the tips of the five buttons and the font; and a page strip made in
// a window of the window layer.
#pragma once
#include <cstdint>

namespace tabstrip {
class TabStripOwner;
class TabStripWidget;
}

namespace browser {

// The move cursor (the copy cursor none), the tips 第一个, 前翻, 后翻, 最后一个, 关闭 and
// "Courier" 15, redrawn.
void dressStrip(tabstrip::TabStripWidget& strip);

// A new strip as a child of the window (a handle), hidden, heard by the owner (may be null),
// its look brick driven by the runtime; null when the window is not alive.
tabstrip::TabStripWidget* newStripIn(int32_t window, int controlId,
                                     tabstrip::TabStripOwner* owner);

}  // namespace browser
