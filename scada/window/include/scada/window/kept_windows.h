// Page windows whose last "delete" a worker being stopped could not hand to the GUI thread
// (the runtime sends it from whatever thread lets go of a window's last value, and nothing
// sends it again): kept and freed on the GUI thread instead of leaked. A kept window is freed
// at the GUI thread's next turn, and at the latest by the module's end once no worker runs.
#pragma once

namespace scada {

// On the GUI thread: sends every kept window its last "delete". Posted when a window is
// kept, waiting a tick's time for the script lock (and posted again when it could not have
// it); at the module's end (`atModuleEnd`) it takes the lock as long as it must, and no
// freeing of it is left queued.
void freeKeptWindows(bool atModuleEnd);

}  // namespace scada
