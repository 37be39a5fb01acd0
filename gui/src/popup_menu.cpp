#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include "gui/chooser.h"
#include "gui/gui_thread.h"
#include "gui/menu.h"
#include "window_record.h"
#include "gui/qt_interop.h"
#include "window_text.h"
#include "platform/gui_demand.h"
#include "platform/script_lock.h"

namespace gui {

MenuLine menuCutLine(std::size_t linesLeftOut) {
  MenuLine line;
  // （另有 n 行未显示）
  line.label = "\xa3\xa8\xc1\xed\xd3\xd0 " + std::to_string(linesLeftOut) +
               " \xd0\xd0\xce\xb4\xcf\xd4\xca\xbe\xa3\xa9";
  line.enabled = false;
  return line;
}

std::vector<MenuLine> boundedMenuLines(std::vector<MenuLine> lines) {
  if (lines.size() <= kMostMenuLines) return lines;
  const std::size_t leftOut = lines.size() - (kMostMenuLines - 1);
  lines.resize(kMostMenuLines - 1);
  lines.push_back(menuCutLine(leftOut));
  return lines;
}

std::vector<MenuLine> popupMenuLines(const std::vector<std::string>& gbkLabels) {
  return popupMenuLines(gbkLabels, gbkLabels.size());
}

std::vector<MenuLine> popupMenuLines(const std::vector<std::string>& gbkLabels,
                                     std::size_t rowCount) {
  rowCount = std::max(rowCount, gbkLabels.size());
  // The leading separator counts as a line; only the labels that fit are looked at.
  const bool cut = rowCount + 1 > kMostMenuLines;
  const std::size_t shown = std::min(cut ? kMostMenuLines - 2 : rowCount, gbkLabels.size());
  std::vector<MenuLine> lines;
  lines.reserve(shown + 2);
  lines.push_back(MenuLine{true, 0, {}});  // the leading separator stays: it is not collapsed
  for (std::size_t i = 0; i < shown; ++i) {
    const int id = static_cast<int>(i) + 1;
    if (gbkLabels[i].empty()) lines.push_back(MenuLine{true, 0, {}});
    else lines.push_back(MenuLine{false, id, gbkLabels[i]});
  }
  if (cut) lines.push_back(menuCutLine(rowCount - shown));
  return lines;
}

int popupMenu(int32_t owner, WindowPoint at, const std::vector<std::string>& gbkLabels) {
  return popupMenu(owner, at, popupMenuLines(gbkLabels));
}

int popupMenu(int32_t owner, WindowPoint at, const std::vector<std::string>& gbkLabels,
              std::size_t rowCount) {
  return popupMenu(owner, at, popupMenuLines(gbkLabels, rowCount));
}

int popupMenu(int32_t owner, WindowPoint at, const std::vector<MenuLine>& given) {
  // Cut before anything is made: a menu's actions cost more the more there are.
  const std::vector<MenuLine> lines =
      given.size() > kMostMenuLines ? boundedMenuLines(given) : given;
  if (std::shared_ptr<Chooser> chooser = currentChooser()) {
    platform::ScriptLock::ModalLoop loop;  // other threads' scripts go on meanwhile
    return chooser->choosePopupMenu(lines, at);
  }
  platform::needGuiApplication();  // a host that makes it on demand makes it now
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  int chosen = 0;
  runOnGuiThread([&]() {
    QWidget* parent = owner != 0 ? detail::WindowRecord::widgetOf(owner) : nullptr;
    // On the heap: code that runs while the menu is up may destroy its owner, which takes
    // the menu with it (the menu then counts as dismissed).
    QPointer<QMenu> menu = new QMenu(parent);
    menu->setSeparatorsCollapsible(false);
    // A list taller than the screen scrolls in one column: laid out in columns instead, a
    // long menu runs past the screen's right edge, its last rows (the line that says rows
    // were left out among them) out of reach.
    menu->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    for (const MenuLine& line : lines) {
      if (line.separator) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(qtText(line.label));
      action->setData(line.id);
      action->setEnabled(line.enabled);
    }
    QAction* picked = nullptr;
    {
      platform::ScriptLock::ModalLoop loop;  // other threads' scripts go on meanwhile
      picked = menu->exec(QPoint(at.x, at.y));
    }
    if (!menu.isNull() && picked != nullptr) chosen = picked->data().toInt();
    delete menu.data();
  });
  return chosen;
}

}  // namespace gui
