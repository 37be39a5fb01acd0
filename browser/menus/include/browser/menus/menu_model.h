// Menu 128 as data: its six sub-menus (File, View, Desktop, Navigate, Help, Debug) with
// their command ids, "&" mnemonics, "\t" key hints and separators, and the filling of the
// Desktop and Navigate sub-menus from the command lists. Texts are GBK.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "gui/chooser.h"
#include "objmodel/value.h"

namespace browser::menus {

struct MenuItem {
  enum class Kind { Command, Separator, Popup };
  Kind kind = Kind::Command;
  int id = 0;
  std::string text;
  std::deque<MenuItem> items;  // a pop-up's items (a deque: pop-ups made while filling stay put)

  static MenuItem command(int id, std::string text) { return {Kind::Command, id, std::move(text), {}}; }
  static MenuItem separator() { return {Kind::Separator, 0, {}, {}}; }
  static MenuItem popup(std::string text, std::deque<MenuItem> items = {}) {
    return {Kind::Popup, 0, std::move(text), std::move(items)};
  }
};

// Sub-menu indexes of menu 128.
inline constexpr int kDesktopMenu = 2, kNavigateMenu = 3;
// Items of the dynamic sub-menus: entry j of `$$cmds` has the id kFirstDynamicId + j; the
// frame handles ids up to kLastDynamicId, so later entries get no item.
inline constexpr int kFirstDynamicId = 10000, kLastDynamicId = 34464;

// Menu 128's sub-menus in index order (each a pop-up).
std::vector<MenuItem> mainMenu128();

// Commands of the menu without a handler: their items show disabled.
bool hasNoHandler(int id);

// Refills a sub-menu before it pops: index 2 from the desktop commands of `$$cmds`, index 3
// from `$$navigateTree` and the "navigate" paths of `$$cmds` ("#"-separated names, empty
// names dropped); any other index is left as it is.
void fillDynamicMenus(MenuItem& subMenu, int index, YUB_X& cmds, YUB_X& navigateTree);

// The lines a chooser is shown for a sub-menu, in display order (pop-ups' items one level
// deeper), each with its check mark and enabled state (without isEnabled: every command with
// a handler).
std::vector<gui::MenuLine> menuLines(const MenuItem& subMenu,
                                     const std::function<bool(int)>& isChecked,
                                     const std::function<bool(int)>& isEnabled = nullptr);

}  // namespace browser::menus
