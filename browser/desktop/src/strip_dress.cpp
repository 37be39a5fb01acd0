// The strips' cursor, tips and font, and page strips made in a window handle.
#include "browser/desktop/strip_dress.h"

#include <QCursor>
#include <QPixmap>

#include "drag_move_cursor.xpm"
#include "gui/qt_window.h"
#include "objmodel/named_call.h"
#include "browser/tabstrip/tab_strip_widget.h"

namespace browser {
namespace {

// The tips of the strip's five buttons, by part.
constexpr struct {
  int part;
  const char* tip;
} kButtonTips[] = {
    {tabstrip::kPartFirst, "\xb5\xda\xd2\xbb\xb8\xf6"},                // 第一个
    {tabstrip::kPartBack, "\xc7\xb0\xb7\xad"},                         // 前翻
    {tabstrip::kPartForward, "\xba\xf3\xb7\xad"},                      // 后翻
    {tabstrip::kPartLast, "\xd7\xee\xba\xf3\xd2\xbb\xb8\xf6"},         // 最后一个
    {tabstrip::kPartClose, "\xb9\xd8\xb1\xd5"},                        // 关闭
};

}  // namespace

void dressStrip(tabstrip::TabStripWidget& strip) {
  // The hot spot at the arrow's tip.
  strip.setDragCursors(QCursor(QPixmap(kDragMoveCursorXpm), 0, 0), QCursor());
  for (const auto& row : kButtonTips) strip.model().setItemTooltipText(row.tip, row.part);
  gui::FontDesc font;
  font.height = 15;
  font.weight = 400;
  font.charset = 1;  // the default character set
  font.face = "Courier";
  strip.setControlFont(font, true);
}

tabstrip::TabStripWidget* newStripIn(int32_t window, int controlId,
                                     tabstrip::TabStripOwner* owner) {
  QWidget* parent = gui::qtWidget(window);
  if (parent == nullptr) return nullptr;
  return new tabstrip::TabStripWidget(parent, controlId, owner, objmodel::runtimeEntry());
}

}  // namespace browser
