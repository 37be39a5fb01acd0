// What the browser's strips (the desktop strip and every page strip) share besides their look
// file: the move cursor, the tips of the five buttons and the font.
#pragma once

namespace tabstrip {
class TabStripWidget;
}

namespace browser {

// The move cursor (the copy cursor none), the tips 第一个, 前翻, 后翻, 最后一个, 关闭 and
// "Courier" 15, redrawn.
void dressStrip(tabstrip::TabStripWidget& strip);

}  // namespace browser
