// What the application object asks of the main window beyond the view: the window's size
// and position, its bars, its status bar, its boxes and the clipboard. CMainFrame answers;
// tests answer with a recorder. GUI thread only.
#pragma once
#include <string>

#include "browser/frame/frame_view.h"
#include "objmodel/value.h"

namespace browser {

class AppWindow {
public:
  virtual ~AppWindow() = default;

  // The view; null before it exists.
  virtual FrameView* view() = 0;

  // Moving the caption-less window with the mouse: begin is refused (false) while the
  // window is maximised, step and drop unless a drag is under way.
  virtual bool beginDrag() = 0;
  virtual bool dragStep() = 0;
  virtual bool dropDrag() = 0;

  // Pops sub-menu `index` of the main menu under the menu-bar brick; false for an index
  // the menu does not have.
  virtual bool popMainMenu(YUB_X& brick, int index) = 0;

  virtual void minimize() = 0;
  // A maximised window restored, any other maximised; without a caption either way.
  virtual void restoreSize() = 0;
  // The application's exit command, posted.
  virtual void postExit() = 0;
  virtual void showAbout() = 0;
  virtual void toggleNavBar() = 0;
  virtual bool navBarVisible() = 0;
  // A modal message box with an OK button, owned by the frame (texts in GBK).
  virtual void messageBox(const std::string& text, const std::string& caption) = 0;
  // Status bar pane 0, at once (GBK).
  virtual void setStatusText(const std::string& text) = 0;
  // The text on the clipboard as plain text (GBK).
  virtual void copyToClipboard(const std::string& text) = 0;
};

}  // namespace browser
