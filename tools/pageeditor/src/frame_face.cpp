// The frame's `$$main` face.
#include "pageeditor/frame_face.h"

#include <string_view>

#include "gui/gui_thread.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"

namespace pageeditor {

uint8_t FrameFace::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  using Action = void (*)(FrameActions&, const std::string&);
  static constexpr struct {
    const char* name;
    Action action;
  } kMethods[] = {
      {"setCurTool", [](FrameActions& a, const std::string& text) { a.setCurTool(text); }},
      {"setStatusbarText",
       [](FrameActions& a, const std::string& text) { a.setStatusbarText(text); }},
  };
  const std::string_view name(record->name);
  for (const auto& row : kMethods) {
    if (name != row.name) continue;
    YUB_X* arg = objmodel::argcIs(record, 1) ? objmodel::argAt(record, 0) : nullptr;
    YUB_IX* held = arg != nullptr ? arg->deref() : nullptr;
    std::string text;
    if (held == nullptr || !held->isString() || held->getString(text) != 1) return 1;
    const Action action = row.action;
    const auto act = [this, action, &text] { action(actions_, text); };
    // The frame's widgets and the views live on the GUI thread: a page worker's call is
    // carried there while the worker waits (letting go of its script lock); a worker asked
    // to stop meanwhile gives up and nothing happens.
    gui::runWhereWidgetsLive(act);
    return 1;
  }
  return 0;
}

}  // namespace pageeditor
