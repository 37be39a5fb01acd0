// Who holds each module library's module object, once per process. A module library makes one
// module object however often it is asked (objmodel::ModuleSlot), and its YUB_freeModule
// frees that one object. The kernel's mounts and a host's stand-ins each take the object and
// each would free it: a second mount of a library (a script mounting one the host mounted)
// would free the object under the first. So every holder counts its hold here, and only the
// last one to let go frees the object.
#pragma once
#include "platform/export.h"

namespace platform {

// One more hold on the module of the library named by `key` (its YUB_freeModule export).
PLATFORM_API void addModuleHold(const void* key) noexcept;
// One hold less; true when it was the last (or no hold was counted): the caller frees the
// module then.
PLATFORM_API bool dropModuleHold(const void* key) noexcept;

}  // namespace platform
