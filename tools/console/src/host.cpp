// Loading, mounting and releasing the runtime as the system's host programs do.
#include "host.h"

#include "objmodel/named_call.h"
#include "script_path.h"

namespace console {

// Makes the host first so that every failure path below returns null and the host, with its
// library, is released on the way out.
std::unique_ptr<RuntimeHost> RuntimeHost::open(const std::string& folder, std::string& error) {
  const std::string path = folder + "/yubRuntime.so";
  std::unique_ptr<RuntimeHost> host(new RuntimeHost(folder));
  switch (host->runtime_.open(path)) {
    case hostkit::RuntimeLibrary::Opened::yes:
      return host;
    case hostkit::RuntimeLibrary::Opened::notLoaded:
      error = "cannot load the runtime " + path + ": " + host->runtime_.loadError();
      return nullptr;
    // Breaks out to the generic message after the switch, since only notLoaded has a loader
    // message worth showing.
    case hostkit::RuntimeLibrary::Opened::unusable:
      break;
  }
  error = "the runtime " + path + " is unusable";
  return nullptr;
}

RuntimeHost::~RuntimeHost() { runtime_.close(mounted_); }

std::vector<std::string> RuntimeHost::mountPresent(std::span<const char* const> names) {
  std::vector<std::string> refused;
  for (const char* name : names) {
    const std::string path = folder_ + "/" + name;
    // A missing or non-regular file is skipped quietly and is not reported as refused.
    if (!isRegularFile(path)) continue;
    YUB_X id;
    int32_t moduleId = 0;
    // A mount counts only when the call answers 1 and its result reads as an int; anything else
    // reports the path as refused.
    if (runtime_.mount(path, id) == 1 && id.getInt(moduleId))
      mounted_.emplace_back(moduleId);
    else
      refused.push_back(path);
  }
  return refused;
}

bool RuntimeHost::answers(const char* name) {
  // The call fills target and handler too, but only the found flag is read.
  YUB_X nameValue(name), target, handler, found;
  int32_t flag = 0;
  return call("Runtime::getDirectCallInfo", &found, {&nameValue, &target, &handler}) == 1 &&
         found.getInt(flag) && flag != 0;
}

uint8_t RuntimeHost::call(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args) {
  return objmodel::sendCall(runtime_.kernel(), name, result, args);
}

}  // namespace console
