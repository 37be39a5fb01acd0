// Holding a module library's module object. The object is one per library however often it
// is asked for (ModuleSlot), so every holder (the kernel's mounts, a host's stand-ins) takes
// and gives back a hold through these two, never through the library's YUB_freeModule
// directly: only the last hold frees the object (platform/module_holds.h). A second mount of a
// library, a script's among them, then never frees the module under the first.
#pragma once
#include "objmodel/abi.h"
#include "objmodel/module_protocol.h"

namespace objmodel {

// The library's module object (made on the first call, `runtime` becoming its runtime), with
// one hold on it taken for the caller; null, no hold, when none can be made.
YUB_IEntry* acquireModule(const ModuleLibrary& library, YUB_IEntry* runtime) noexcept;
// Gives back a hold acquireModule took; the last one frees the module object.
void releaseModule(YUB_FreeModuleFn freeModule) noexcept;

}  // namespace objmodel
