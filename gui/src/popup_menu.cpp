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

std::vector<MenuLine> popupMenuLines(const std::vector<std::string>& gbkLabels) {
  std::vector<MenuLine> lines;
  lines.reserve(gbkLabels.size() + 1);
  lines.push_back(MenuLine{true, 0, {}});  // the leading separator stays: it is not collapsed
  int id = 0;
  for (const std::string& label : gbkLabels) {
    ++id;
    if (label.empty()) lines.push_back(MenuLine{true, 0, {}});
    else lines.push_back(MenuLine{false, id, label});
  }
  return lines;
}

int popupMenu(int32_t owner, WindowPoint at, const std::vector<std::string>& gbkLabels) {
  return popupMenu(owner, at, popupMenuLines(gbkLabels));
}

int popupMenu(int32_t owner, WindowPoint at, const std::vector<MenuLine>& lines) {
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
    for (const MenuLine& line : lines) {
      if (line.separator) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(qtText(line.label));
      action->setData(line.id);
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
