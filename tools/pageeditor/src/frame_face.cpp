// The frame's `$$main` face.
#include "frame_face.h"

#include <string_view>

#include "gui/application.h"
#include "gui/gui_thread.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"

namespace pageeditor {

uint8_t FrameFace::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  using Action = void (FrameActions::*)(const std::string&);
  static constexpr struct {
    const char* name;
    Action action;
  } kMethods[] = {
      {"setCurTool", &FrameActions::setCurTool},
      {"setStatusbarText", &FrameActions::setStatusbarText},
  };
  const std::string_view name(record->name);
  for (const auto& row : kMethods) {
    if (name != row.name) continue;
    YUB_X* arg = objmodel::argcIs(record, 1) ? objmodel::argAt(record, 0) : nullptr;
    YUB_IX* held = arg != nullptr ? arg->deref() : nullptr;
    std::string text;
    if (held == nullptr || !held->isString() || held->getString(text) != 1) return 1;
    const auto act = [&] { (actions_.*row.action)(text); };
    // The frame's widgets and the views live on the GUI thread: a page worker's call is
    // carried there while the worker waits (letting go of its page lock); a worker asked
    // to stop meanwhile gives up and nothing happens.
    if (gui::hasApplication() && !gui::isGuiThread()) {
      gui::runOnGuiThread(act);
    } else {
      try {
        act();
      } catch (...) {
      }
    }
    return 1;
  }
  return 0;
}

}  // namespace pageeditor
