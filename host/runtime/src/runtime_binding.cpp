// Loading, mounting and releasing the runtime as the browser and the page editor do.
#include "host/runtime/runtime_binding.h"

#include <optional>

#include "platform/gbk.h"
#include "platform/module_file.h"
#include "platform/numtext.h"

namespace hostkit {
std::string moduleLibraryPath(const std::string& programFolder, const char* tableName) {
  const std::string windowsName = programFolder + tableName;
  std::optional<std::string> found = platform::findModuleFile(windowsName);
  return found ? *found : platform::gbk::withSlashes(platform::libraryFileName(windowsName));
}

bool RuntimeBinding::loadRuntimeAndModules(const std::string& programFolder) {
  if (loaded()) return true;
  // A library lacking either export is no runtime: the browser runs as without one.
  if (runtime_.open(moduleLibraryPath(programFolder, "\\yubRuntime.dll")) !=
      hostkit::RuntimeLibrary::Opened::yes)
    return false;

  for (std::size_t i = 0; i < kModuleFileTable.size(); ++i) {
    const std::string path = moduleLibraryPath(programFolder, kModuleFileTable[i]);
    uint8_t answer = runtime_.mount(path, slots_[i]);
    step("amountModule " + path + " -> " + platform::formatInt(answer));
  }
  return true;
}

void RuntimeBinding::unloadRuntimeAndModules() { runtime_.close(slots_, onStep); }

}  // namespace hostkit
