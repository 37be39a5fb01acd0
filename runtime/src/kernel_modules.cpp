// Mounting and unmounting modules: loading a module library by path, binding its two
// exports, numbering modules, and releasing them again.
#include <algorithm>

#include "kernel.h"
#include "objmodel/module_protocol.h"
#include "objmodel/module_holds.h"

int32_t YUB_Runtime::nextModuleId() noexcept {
  std::lock_guard<std::mutex> hold(lock);
  return ++lastModuleId;
}

int32_t YUB_Runtime::mountModuleFile(const char* path) noexcept {
  if (path == nullptr) return 0;
  objmodel::ModuleLibrary opened = objmodel::openModuleLibrary(path);
  if (opened.library == nullptr) return 0;
  // A library mounted twice, or held by a host's stand-in too, has one module object: the
  // mount takes a hold on it, and unmounting gives the hold back (see unmountModule).
  YUB_IEntry* module = objmodel::acquireModule(opened, this);
  int32_t id = nextModuleId();
  modules.push_back({opened.library, opened.getEntry, opened.freeModule, module, 0, id});
  registerNamespaces(module);
  return id;
}

int32_t YUB_Runtime::mountModuleObject(YUB_IEntry* module, uint8_t notOwned) noexcept {
  if (module == nullptr) return 0;
  int32_t id = nextModuleId();
  modules.push_back({nullptr, nullptr, nullptr, module, notOwned, id});
  registerNamespaces(module);
  return id;
}

void YUB_Runtime::markMountedByScript(int32_t id) noexcept {
  for (ModuleRecord& m : modules)
    if (m.id == id) m.mountedByScript = true;
}

bool YUB_Runtime::isMountedByScript(int32_t id) const noexcept {
  for (const ModuleRecord& m : modules)
    if (m.id == id) return m.mountedByScript;
  return false;
}

bool YUB_Runtime::unmountModule(int32_t id) noexcept {
  // Every script can send the unmount; without the utility module nothing would work.
  if (id == kUtilityModuleId) return false;
  auto found = std::find_if(modules.begin(), modules.end(),
                            [id](const ModuleRecord& m) { return m.id == id; });
  if (found == modules.end()) return false;
  ModuleRecord record = *found;
  modules.erase(found);  // first, so calls made while the module goes find it gone
  // Another mount of the same module object keeps the namespaces it routes to that object.
  const bool stillMounted = std::any_of(modules.begin(), modules.end(), [&](const ModuleRecord& m) {
    return m.entry == record.entry;
  });
  if (!stillMounted) detachNamespaces(record.entry);
  if (record.library != nullptr) {
    // Freed only when no other mount or holder still has it.
    if (record.entry != nullptr) objmodel::releaseModule(record.freeModule);
    retiredLibraries.push_back(record.library);
  }
  // A module mounted as an object through the named call belongs to its caller; the one
  // object module the kernel owns is the utility module, which is never unmounted.
  return true;
}
