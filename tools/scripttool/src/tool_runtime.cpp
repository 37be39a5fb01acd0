// Loading, mounting and releasing the runtime as the script tool does.
#include "tool_runtime.h"

#include <optional>

#include "objmodel/named_call.h"
#include "platform/dylib.h"
#include "platform/module_file.h"
#include "platform/numtext.h"

namespace scripttool {
namespace {

std::string slotText(const YUB_X& slot) {
  int32_t id = 0;
  return slot.isInt() && slot.getInt(id) ? platform::formatInt(id) : std::string("none");
}

}  // namespace

bool ToolRuntime::load(const std::string& folder) {
  if (loaded()) return true;
  // The runtime's own name, "/" turned into "\" as the tool always wrote it; the module-name
  // helper maps it to the ".so" file of the folder.
  std::string runtimeName = folder + "/yubRuntime.dll";
  for (char& c : runtimeName)
    if (c == '/') c = '\\';
  std::optional<std::string> runtimeFile = platform::findModuleFile(runtimeName);
  void* library = runtimeFile ? platform::openLibrary(*runtimeFile) : nullptr;
  if (library == nullptr) return false;
  auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
      platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
  auto freeRuntime =
      reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library, "YUB_freeRuntime"));
  YUB_IEntry* kernel = create != nullptr && freeRuntime != nullptr ? create() : nullptr;
  if (kernel == nullptr) {
    platform::closeLibrary(library);
    return false;
  }
  library_ = library;
  freeRuntime_ = freeRuntime;
  kernel_ = kernel;
  objmodel::setRuntimeEntry(kernel);

  // The module names keep the folder's "/" and add their own "\", as the tool wrote them.
  for (std::size_t i = 0; i < kModuleNames.size(); ++i) {
    std::optional<std::string> file = platform::findModuleFile(folder + kModuleNames[i]);
    if (!file) continue;
    YUB_X path(*file);
    objmodel::sendCall(kernel_, "Runtime::amountModule", &slots_[i], {&path});
  }
  return true;
}

void ToolRuntime::unload() {
  if (!loaded()) return;
  for (YUB_X& slot : slots_) {
    uint8_t answer = objmodel::sendCall(kernel_, "Runtime::unAmountModule", nullptr, {&slot});
    if (onShutdownStep)
      onShutdownStep("unAmountModule " + slotText(slot) + " -> " + platform::formatInt(answer));
    slot.clear();
  }
  objmodel::setRuntimeEntry(nullptr);
  kernel_ = nullptr;
  if (onShutdownStep) onShutdownStep("freeRuntime");
  freeRuntime_();
  platform::closeLibrary(library_);
  library_ = nullptr;
  freeRuntime_ = nullptr;
}

bool loadToolRuntime(ToolRuntime& runtime, const std::string& folder, Prompts& prompts) {
  if (runtime.load(folder)) return true;
  prompts.showMessage("LoadDll(yubRuntime.dll) faile!");
  return false;
}

}  // namespace scripttool
