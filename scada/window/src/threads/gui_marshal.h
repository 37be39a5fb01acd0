// Window, window-face and thread-object calls that arrive on a worker thread are run on the
// GUI thread (widgets and the window's lists live there). The worker lends its script lock to
// the call while it waits and gives up once its stop request is set (gui::runOnGuiThread).
//
// A window's last "delete" is the exception that may not be given up: when a worker being
// stopped lets go of its window's last value (a window whose own worker deletes it, stopped
// at the program's end), the window is kept and freed on the GUI thread later
// (kept_windows.h), never leaked.
#pragma once
#include "objmodel/abi.h"
#include "scada/window/kept_windows.h"

namespace scada {

// True when a GUI application runs and the calling thread is not its thread.
bool offGuiThread();
// object->entry(record) on the GUI thread, waited for; 0 when it did not run there (the
// caller is being stopped, or the application went away).
uint8_t entryOnGuiThread(YUB_IEntry* object, YUB_CallRecord* record);
// As entryOnGuiThread for a window that its owner may not free (one the runtime lists, or
// made by a script): when the record is the runtime's last "delete" (the window is not
// listed any more) and cannot run on the GUI thread now, the window is kept for
// freeKeptWindows, which is posted to the GUI thread; 1. The caller holds the script lock.
uint8_t windowEntryOnGuiThread(YUB_IEntry* window, YUB_CallRecord* record);

}  // namespace scada
