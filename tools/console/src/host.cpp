// Loading, mounting and releasing the runtime as the system's host programs do.
#include "host.h"

#include "objmodel/named_call.h"
#include "platform/dylib.h"
#include "script_path.h"

namespace console {

std::unique_ptr<RuntimeHost> RuntimeHost::open(const std::string& folder, std::string& error) {
  const std::string path = folder + "/yubRuntime.so";
  void* library = platform::openLibrary(path);
  if (library == nullptr) {
    error = "cannot load the runtime " + path + ": " + platform::lastLibraryError();
    return nullptr;
  }
  auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
      platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
  auto freeRuntime =
      reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library, "YUB_freeRuntime"));
  YUB_IEntry* kernel = create != nullptr && freeRuntime != nullptr ? create() : nullptr;
  if (kernel == nullptr) {
    error = "the runtime " + path + " is unusable";
    platform::closeLibrary(library);
    return nullptr;
  }
  objmodel::setRuntimeEntry(kernel);
  return std::unique_ptr<RuntimeHost>(new RuntimeHost(library, freeRuntime, kernel, folder));
}

RuntimeHost::RuntimeHost(void* library, YUB_FreeRuntimeFn freeRuntime, YUB_IEntry* kernel,
                         std::string folder)
    : library_(library), freeRuntime_(freeRuntime), kernel_(kernel), folder_(std::move(folder)) {}

RuntimeHost::~RuntimeHost() {
  for (int32_t id : mounted_) {
    YUB_X slot(id);
    call("Runtime::unAmountModule", nullptr, {&slot});
  }
  objmodel::setRuntimeEntry(nullptr);
  freeRuntime_();
  platform::closeLibrary(library_);
}

std::vector<std::string> RuntimeHost::mountPresent(std::span<const char* const> names) {
  std::vector<std::string> refused;
  for (const char* name : names) {
    const std::string path = folder_ + "/" + name;
    if (!isRegularFile(path)) continue;
    YUB_X pathValue(path), id;
    int32_t moduleId = 0;
    if (call("Runtime::amountModule", &id, {&pathValue}) == 1 && id.getInt(moduleId))
      mounted_.push_back(moduleId);
    else
      refused.push_back(path);
  }
  return refused;
}

bool RuntimeHost::answers(const char* name) {
  YUB_X nameValue(name), target, handler, found;
  int32_t flag = 0;
  return call("Runtime::getDirectCallInfo", &found, {&nameValue, &target, &handler}) == 1 &&
         found.getInt(flag) && flag != 0;
}

uint8_t RuntimeHost::call(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args) {
  return objmodel::sendCall(kernel_, name, result, args);
}

}  // namespace console
