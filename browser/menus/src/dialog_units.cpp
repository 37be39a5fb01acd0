// Dialog units to pixels.
#include "browser/menus/dialog_units.h"

#include <QFontMetrics>

#include "gui/font.h"
#include "gui/qt_interop.h"

namespace browser::menus {

// Average letter width, rounded half up: the 52 letters' advance divided by 26 is twice the
// average, so adding 1 and halving rounds it; an advance of 364 gives 364/26 = 14, then (14+1)/2 =
// 7.
DialogBase dialogBaseOf(const QFont& font) {
  QFontMetrics metrics(font);
  const int letters =
      metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return {(letters / 26 + 1) / 2, metrics.height()};
}

// A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the base
// height.
int dluToPixelsX(const DialogBase& base, int units) { return units * base.x / 4; }
int dluToPixelsY(const DialogBase& base, int units) { return units * base.y / 8; }

// Both corners are converted, and the size is their difference, so adjoining rectangles share
// edges exactly.
QRect dluRect(const DialogBase& base, int x, int y, int width, int height) {
  const int left = dluToPixelsX(base, x), top = dluToPixelsY(base, y);
  return QRect(left, top, dluToPixelsX(base, x + width) - left,
               dluToPixelsY(base, y + height) - top);
}

QFont dialogFont(const char* gbkFace, int points) {
  gui::FontDesc desc;
  // At 96 pixels per inch; 9 points gives (864+36)/72 = 12.
  desc.height = -((points * 96 + 36) / 72);  // the em size in pixels, rounded
  desc.face = gbkFace;
  return gui::qtFont(desc);
}

}  // namespace browser::menus
