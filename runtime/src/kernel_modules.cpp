// Mounting and unmounting modules: loading a module library by path, binding its two
// exports, numbering modules, and releasing them again.
#include <algorithm>

#include "kernel.h"
#include "objmodel/module_protocol.h"

int32_t YUB_Runtime::nextModuleId() noexcept {
  std::lock_guard<std::mutex> hold(lock);
  return ++lastModuleId;
}

int32_t YUB_Runtime::mountModuleFile(const char* path) noexcept {
  if (path == nullptr) return 0;
  objmodel::ModuleLibrary opened = objmodel::openModuleLibrary(path);
  if (opened.library == nullptr) return 0;
  YUB_IEntry* module = opened.getEntry(this);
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
  detachNamespaces(record.entry);
  if (record.library != nullptr) {
    record.freeModule();
    retiredLibraries.push_back(record.library);
  }
  // A module mounted as an object through the named call belongs to its caller; the one
  // object module the kernel owns is the utility module, which is never unmounted.
  return true;
}
