// Window, window-face and thread-object calls that arrive on a worker thread are run on the
// GUI thread (widgets and the window's lists live there). The worker lends its script lock to
// the call while it waits and gives up once its stop request is set (gui::runOnGuiThread).
#pragma once
#include "objmodel/abi.h"

namespace scada {

// True when a GUI application runs and the calling thread is not its thread.
bool offGuiThread();
// object->entry(record) on the GUI thread, waited for; 0 when it did not run there (the
// caller is being stopped, or the application went away).
uint8_t entryOnGuiThread(YUB_IEntry* object, YUB_CallRecord* record);

}  // namespace scada
