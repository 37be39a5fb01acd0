// Loading, mounting and releasing the runtime as the script tool does.
#include "tool_runtime.h"

#include <optional>

#include "platform/module_file.h"

namespace scripttool {

bool ToolRuntime::load(const std::string& folder) {
  if (loaded()) return true;
  // The runtime's own name, "/" turned into "\" as the tool always wrote it; the module-name
  // helper maps it to the ".so" file of the folder.
  std::string runtimeName = folder + "/yubRuntime.dll";
  for (char& c : runtimeName)
    if (c == '/') c = '\\';
  std::optional<std::string> runtimeFile = platform::findModuleFile(runtimeName);
  if (!runtimeFile || runtime_.open(*runtimeFile) != hostkit::RuntimeLibrary::Opened::yes)
    return false;

  // The module names keep the folder's "/" and add their own "\", as the tool wrote them.
  for (std::size_t i = 0; i < kModuleNames.size(); ++i) {
    std::optional<std::string> file = platform::findModuleFile(folder + kModuleNames[i]);
    if (file) runtime_.mount(*file, slots_[i]);
  }
  return true;
}

void ToolRuntime::unload() { runtime_.close(slots_, onShutdownStep); }

bool loadToolRuntime(ToolRuntime& runtime, const std::string& folder, Prompts& prompts) {
  if (runtime.load(folder)) return true;
  prompts.showMessage("LoadDll(yubRuntime.dll) faile!");
  return false;
}

}  // namespace scripttool
