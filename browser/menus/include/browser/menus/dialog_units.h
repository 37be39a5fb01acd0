// Dialog units: the layout units of the browser's dialog templates, a quarter of the
// dialog font's average character width across and an eighth of its height down, as
// Windows maps a template onto pixels.
#pragma once
#include <QFont>
#include <QRect>

namespace browser::menus {

struct DialogBase {
  int x = 0;  // average width of the 52 ASCII letters, rounded
  int y = 0;  // the font's cell height
};

DialogBase dialogBaseOf(const QFont& font);
int dluToPixelsX(const DialogBase& base, int units);
int dluToPixelsY(const DialogBase& base, int units);
QRect dluRect(const DialogBase& base, int x, int y, int width, int height);

// A dialog font by its GBK face name and size in points, at 96 dots per inch, with the
// face mapped to the fonts this system installs.
QFont dialogFont(const char* gbkFace, int points);

}  // namespace browser::menus
