// The page interface every tab of a page strip shows, and the page kinds. A desktop holds
// page holders (page_holder.h); each holder presents this interface and forwards it to the
// one implementation it holds: an HTML page, a text page or a SCADA page. The page kinds are
// base/command_text.h's.
#pragma once
#include <cstdint>
#include <string>

#include "browser/base/command_text.h"
#include "objmodel/value.h"

namespace browser {

// A page's title as a person reads it (the window's title, the tab): a file's path in the
// form of this host (platform::shownPath), where getTitle gives scripts the system's form.
struct ShownTitle {
  std::string mark;     // shown before the title in a tab (a text's unsaved-edits mark)
  std::string text;
  bool isPath = false;  // a file's path: a tab shortens it from the left, the name kept
  bool operator==(const ShownTitle&) const = default;
};

class YUB_IPage {
public:
  // True when the page wrote its content to its file.
  virtual bool save() = 0;
  virtual int getType() = 0;
  // Makes the page's window as a child of the window handle; answers whether the page
  // has what it needs (a page that cannot make a window still answers as its kind says).
  virtual bool createWnd(int32_t parentWindow) = 0;
  // Opens a command value (a text, or an object with "cmd", "note" …); true when accepted.
  virtual bool openCmd(YUB_X& command) = 0;
  // True when the page's window has this control id.
  virtual bool ownsCtrlId(int id) = 0;
  virtual void destroyWnd() = 0;
  virtual void show(bool visible) = 0;
  // Fits the page's window to its parent, 50 pixels below the parent's top.
  virtual void resize() = 0;
  virtual void goBack() = 0;
  virtual void goForward() = 0;
  virtual void refresh() = 0;
  virtual bool getTitle(std::string& out) = 0;
  virtual bool getTabTitle(std::string& out) = 0;
  virtual bool getUrl(std::string& out) = 0;
  virtual bool activate(bool on) = 0;
  // Implementations are deleted through the interface; holders are deleted as holders.
  virtual ~YUB_IPage() = default;
};

}  // namespace browser
