// The runtime library's two exports: the process-wide kernel, created on first use and
// freed at shut-down.
#include <new>
#include <vector>

#include "kernel.h"
#include "objmodel/named_call.h"
#include "platform/dylib.h"

namespace {
// Written only after the constructor has returned: code run while the kernel is being
// built (the utility module, the mounting of module 1) sees no kernel yet.
YUB_Runtime* g_kernel = nullptr;
}  // namespace

YUB_EXPORT YUB_IEntry* YUB_getObjPtr_Runtime(void) {
  if (g_kernel == nullptr) {
    YUB_Runtime* made = new (std::nothrow) YUB_Runtime();
    if (made == nullptr) return nullptr;
    g_kernel = made;
    objmodel::setRuntimeEntry(made);
  }
  return g_kernel;
}

// Hosts call this after unmounting their modules. Objects still registered are deleted
// while the libraries that built them are loaded; then modules still mounted, the utility
// module and the kernel go, and only then are the module libraries closed.
YUB_EXPORT int YUB_freeRuntime(void) {
  if (g_kernel == nullptr) return 1;
  YUB_Runtime* dying = g_kernel;
  std::vector<void*> libraries = dying->shutDown();
  g_kernel = nullptr;
  objmodel::setRuntimeEntry(nullptr);
  delete dying;
  for (void* library : libraries) platform::closeLibrary(library);
  return 1;
}
