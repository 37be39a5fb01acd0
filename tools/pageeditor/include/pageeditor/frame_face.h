// The editor frame's script face, given to pages as `$$main`: "setCurTool" and
// "setStatusbarText", names compared exactly; each wants exactly one string argument and
// otherwise does nothing, and answers 1 whenever the name matches (other names 0). It writes
// no result, is not in the runtime's life-cycle list and has no "delete": it lives as long as
// its frame. A call made on another thread (a page worker) is carried out on the GUI thread.
#pragma once
#include <string>

#include "objmodel/abi.h"

namespace pageeditor {

// What the face acts on.
class FrameActions {
public:
  virtual ~FrameActions() = default;
  // The active view's design window gets the tool; nothing when no page is open.
  virtual void setCurTool(const std::string& gbkName) = 0;
  // Status pane 0 shows the text.
  virtual void setStatusbarText(const std::string& gbkText) = 0;
};

class FrameFace final : public YUB_IEntry {
public:
  explicit FrameFace(FrameActions& actions) : actions_(actions) {}
  uint8_t entry(YUB_CallRecord* record) noexcept override;

private:
  FrameActions& actions_;
};

}  // namespace pageeditor
