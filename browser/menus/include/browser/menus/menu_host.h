// What the browser's menus, key handling and small dialogs need of the main frame. The
// frame implements it; the pieces here stay free of the frame's windows and are tested
// against a small host of their own. GUI thread only.
//
// Wiring, done by the frame once its window exists:
//  - a KeyPipeline(host) installed (install()): it is the frame's key pre-translation;
//  - a MainMenu(host); the application object's "popMainMenu" row answers
//    MainMenu::popMainMenu(record);
//  - runCommand ids 10000 to 34464 go to runDynamicCommand(host, id);
//  - FrameHost::chooseUser answers with menus::chooseUser(mainWindow(), users, current).
#pragma once
#include <QWidget>

#include "browser/core/frame_model.h"
#include "objmodel/value.h"

namespace browser::menus {

class MenuHost {
public:
  virtual ~MenuHost() = default;

  // The menu bar's SCADA window object (the value the menu bar's toolbar holds, answering
  // "get" of "$$I", "doEvent", "hitTest", "getWndHandle"); a value holding no object when
  // the bar has none, which turns shortcuts and menu sliding off.
  virtual YUB_X& menuBarWindow() = 0;
  // The main window: the dialogs' owner and the only window whose keys the key pipeline
  // examines. May be null before the frame exists.
  virtual QWidget* mainWindow() = 0;
  // The frame's lists (`$$cmds`, `$$navigateTree`) and their matcher.
  virtual FrameModel& frameModel() = 0;
  // The process-wide type-to-search switch.
  virtual bool typeToSearchOn() = 0;
  // A command id as a WM_COMMAND to the frame: menu choices and accelerators. The frame
  // routes it (its own commands, the view's, 10000 to 34464 through runDynamicCommand).
  // Called after the menu or key that chose it has finished, never inside a menu loop.
  virtual void runCommand(int id) = 0;
  // Opens a command object through the view's dispatcher with program starts allowed.
  virtual void openCmd(YUB_X& command) = 0;
  // Whether the menu item of a command carries a check mark now: the frame answers 32792
  // (navigation bar visible) and 59393 (status bar visible); false for the rest.
  virtual bool isChecked(int id) = 0;
  // Whether the menu item of a command can be chosen now: every command with a handler
  // (the frame also disables the second web engine while its module is not mounted).
  virtual bool isEnabled(int id);
};

}  // namespace browser::menus
