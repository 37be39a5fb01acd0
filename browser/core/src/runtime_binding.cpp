// Loading, mounting and releasing the runtime as the browser does.
#include "runtime_binding.h"

#include <optional>

#include "objmodel/named_call.h"
#include "platform/dylib.h"
#include "platform/module_file.h"
#include "platform/numtext.h"

namespace browser {
namespace {

// The slot as logged: the module's integer id, or "none" when the slot holds no readable integer.
std::string slotText(const YUB_X& slot) {
  int32_t id = 0;
  return slot.isInt() && slot.getInt(id) ? platform::formatInt(id) : std::string("none");
}

// Every backslash becomes '/', so Windows-form names work as library paths.
std::string withSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace

// tableName is appended as it is, so it carries its own leading separator, as in
// "\\yubRuntime.dll"; when findModuleFile finds nothing, the platform's library name for that
// Windows name is returned with slashes, so openLibrary always gets a path.
std::string moduleLibraryPath(const std::string& programFolder, const char* tableName) {
  const std::string windowsName = programFolder + tableName;
  std::optional<std::string> found = platform::findModuleFile(windowsName);
  return found ? *found : withSlashes(platform::libraryFileName(windowsName));
}

bool RuntimeBinding::loadRuntimeAndModules(const std::string& programFolder) {
  // A second load is a no-op that reports success.
  if (loaded()) return true;
  void* library = platform::openLibrary(moduleLibraryPath(programFolder, "\\yubRuntime.dll"));
  if (library == nullptr) return false;
  auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
      platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
  auto freeRuntime =
      reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library, "YUB_freeRuntime"));
  // Nothing is called through a missing export: such a library is no runtime.
  YUB_IEntry* runtime = create != nullptr && freeRuntime != nullptr ? create() : nullptr;
  if (runtime == nullptr) {
    // On any failure the library is closed again and no member is set, so the binding stays
    // unloaded.
    platform::closeLibrary(library);
    return false;
  }
  library_ = library;
  freeRuntime_ = freeRuntime;
  runtime_ = runtime;
  // The entry is registered for objmodel's runtime calls before any module mounts.
  objmodel::setRuntimeEntry(runtime);

  for (std::size_t i = 0; i < kModuleFileTable.size(); ++i) {
    YUB_X path(moduleLibraryPath(programFolder, kModuleFileTable[i]));
    // Each answer goes into slots_[i], matching the table index; a failed mount is only logged and
    // neither stops the loop nor changes the true result.
    uint8_t answer = objmodel::sendCall(runtime_, "Runtime::amountModule", &slots_[i], {&path});
    step("amountModule " + std::string(path.getCStr()) + " -> " + platform::formatInt(answer));
  }
  return true;
}

void RuntimeBinding::unloadRuntimeAndModules() {
  if (!loaded()) return;
  // Every slot is sent to unAmountModule, whether or not its mount succeeded, and is cleared so a
  // later load starts empty.
  for (YUB_X& slot : slots_) {
    uint8_t answer = objmodel::sendCall(runtime_, "Runtime::unAmountModule", nullptr, {&slot});
    step("unAmountModule " + slotText(slot) + " -> " + platform::formatInt(answer));
    slot.clear();
  }
  // The entry is dropped and runtime_ nulled before freeRuntime_ runs, and the library is closed
  // only afterwards because freeRuntime_ is code inside it.
  objmodel::setRuntimeEntry(nullptr);
  runtime_ = nullptr;
  step("freeRuntime");
  freeRuntime_();
  platform::closeLibrary(library_);
  library_ = nullptr;
  freeRuntime_ = nullptr;
}

}  // namespace browser
