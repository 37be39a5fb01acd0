#include "gui_marshal.h"

#include "gui/application.h"
#include "gui/gui_thread.h"
#include "scada/window/work_thread.h"

namespace scada {

bool offGuiThread() { return gui::hasApplication() && !gui::isGuiThread(); }

uint8_t entryOnGuiThread(YUB_IEntry* object, YUB_CallRecord* record) {
  uint8_t answer = 0;
  // The GUI thread knows whose call it runs: stopping that worker must not wait for it.
  const yub_WorkThread* requester = yub_WorkThread::current();
  gui::GuiRun ran = gui::runOnGuiThread([&] {
    yub_WorkThread::ServingScope serving(requester);
    answer = object->entry(record);
  });
  return ran == gui::GuiRun::Done ? answer : 0;
}

}  // namespace scada
