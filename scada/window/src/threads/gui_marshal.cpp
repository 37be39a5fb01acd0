#include "gui_marshal.h"

#include "gui/application.h"
#include "gui/gui_thread.h"

namespace scada {

bool offGuiThread() { return gui::hasApplication() && !gui::isGuiThread(); }

uint8_t entryOnGuiThread(YUB_IEntry* object, YUB_CallRecord* record) {
  uint8_t answer = 0;
  gui::GuiRun ran = gui::runOnGuiThread([&] { answer = object->entry(record); });
  return ran == gui::GuiRun::Done ? answer : 0;
}

}  // namespace scada
