// The main menu's pop-ups under the SCADA menu bar's buttons. A button's script calls
// "popMainMenu" with itself and a sub-menu index; the sub-menu of menu 128 pops under it,
// and while it is open Ctrl+Left and Ctrl+Right, or the mouse moving onto another menu
// button, slide to the neighbouring button's menu as on a real menu bar. A menu button is
// a brick of the bar's page whose property "popMainMenu" holds an int index >= 0.
// GUI thread only.
#pragma once
#include <QObject>
#include <QPoint>
#include <optional>

#include "browser/menus/menu_host.h"
#include "objmodel/abi.h"

class QMenu;

namespace browser::menus {

class MainMenu final : public QObject {
public:
  explicit MainMenu(MenuHost& host, QObject* parent = nullptr);
  ~MainMenu() override;

  // "popMainMenu"(brick object, sub-menu index int), exactly two arguments; refused (0)
  // otherwise and for an index menu 128 has no sub-menu for. A brick that does not answer
  // "getScreenX", "getScreenY" and "getHeight" with ints is handled without a menu. The
  // chosen command goes to the host's runCommand once the menu has closed.
  uint8_t popMainMenu(YUB_CallRecord* record);
  // The same with the arguments taken apart.
  uint8_t popMainMenu(YUB_IEntry* brick, int index);

  // True while a pop-up from popMainMenu is open.
  bool isPopped() const { return popped_ != nullptr; }

protected:
  // Keys and mouse moves of the open pop-up and its sub-menus.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Slides to the button `step` (-1 previous, +1 next) from the popped one, wrapping.
  void slide(int step);
  // The popped button's "onMouseOut", the pop-up closed, the target's "onMouseOn" and a
  // click at `client` (menu bar client coordinates) kept for when the menu has closed.
  void moveTo(YUB_IEntry* target, QPoint client);
  void closeMenus();
  void postClick(QPoint client);

  MenuHost& host_;
  YUB_IEntry* popped_ = nullptr;  // the popped menu button while a pop-up is open
  QMenu* menu_ = nullptr;
  std::optional<QPoint> lastMouse_;  // the last point the filter saw, bar client coordinates
  std::optional<QPoint> pendingClick_;
};

// Opens the command behind a dynamic menu id (10000 + j: entry j of `$$cmds`) through the
// host's openCmd. False when the id is outside 10000 to 34464 or the entry cannot be read.
bool runDynamicCommand(MenuHost& host, int id);

}  // namespace browser::menus
