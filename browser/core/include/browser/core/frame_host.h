// What the main frame's lists and user switching ask of the windows around them (the view's
// desktops, the frame's caption, the user dialog). The windows implement it; the logic in
// FrameModel stays free of widgets and is tested against a recording double.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "objmodel/value.h"

namespace browser {

class FrameHost {
public:
  virtual ~FrameHost() = default;
  // Closes every desktop as closing the browser does: each desktop's strip and every page
  // window destroyed and deleted, the desktop list emptied, no current desktop, the desktop
  // strip's items deleted.
  virtual void closeAllDesktops() = 0;
  // Before the desktops close: every page with unsaved edits asks (是 saves, 否 discards,
  // 取消 keeps it). False when the user keeps one; then nothing may close.
  virtual bool mayCloseAllDesktops() = 0;
  // A new desktop with the title and key, made current, opening the page.
  virtual void newDesktop(const std::string& title, const std::string& key,
                          const std::string& firstPage) = 0;
  // Opens a command object (its "cmd", "note" …) as the address dispatch does.
  virtual void openCmd(YUB_X& command) = 0;
  // Opens a text as a command with an empty note.
  virtual void openCmdText(const std::string& text) = 0;
  // Shows an HTML text as a page of the current desktop.
  virtual void openHtmlText(const std::string& html) = 0;
  // The frame window's caption (GBK).
  virtual void setWindowTitle(const std::string& title) = 0;
  // The user dialog filled with the names and the current one preselected: the chosen name
  // when closed with OK, nothing when cancelled.
  virtual std::optional<std::string> chooseUser(const std::vector<std::string>& users,
                                                const std::string& current) = 0;
};

}  // namespace browser
