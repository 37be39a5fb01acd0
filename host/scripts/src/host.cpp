// Loading, mounting and releasing the runtime as the system's host programs do.
#include "host/scripts/host.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "host/scripts/script_path.h"
#include "objmodel/named_call.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"

namespace hostscripts {

std::unique_ptr<RuntimeHost> RuntimeHost::open(const std::string& folder, std::string& error) {
  const std::string path = folder + "/yubRuntime.so";
  std::unique_ptr<RuntimeHost> host(new RuntimeHost(folder));
  switch (host->runtime_.open(path)) {
    case hostkit::RuntimeLibrary::Opened::yes:
      return host;
    case hostkit::RuntimeLibrary::Opened::notLoaded:
      error = "cannot load the runtime " + shownPath(path) + ": " + host->runtime_.loadError();
      return nullptr;
    case hostkit::RuntimeLibrary::Opened::unusable:
      break;
  }
  error = "the runtime " + shownPath(path) + " is unusable";
  return nullptr;
}

RuntimeHost::~RuntimeHost() {
  for (Mounted& module : mounted_) {
    call("Runtime::unAmountModule", nullptr, {&module.id});
    module.id.clear();
    if (module.deferred) module.deferred->release();
  }
  runtime_.close({});
  mounted_.clear();  // the stand-ins close their libraries
}

namespace {

// True when the file begins as an ELF object does; anything else the runtime would refuse.
bool looksLikeLibrary(const std::string& systemPath) {
  // A path with no operating-system form counts as no library, so the module goes to the runtime,
  // which refuses it.
  std::optional<std::string> path = platform::osPathFor(systemPath);
  if (!path) return false;
  // Only a regular file, opened without waiting (a FIFO named there never holds the host).
  const int fd = platform::openRegularFile(*path, nullptr);
  if (fd < 0) return false;
  char magic[4] = {};
  const bool elf = ::read(fd, magic, 4) == 4 && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
  ::close(fd);
  return elf;
}

// Splits at spaces and drops empty words: "SCADA GDI" gives {"SCADA", "GDI"}, " DS " gives {"DS"}
// and "" gives none; text must not be null.
std::vector<std::string> splitSpaces(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* c = text;; ++c) {
    if (*c == ' ' || *c == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*c == '\0') break;
    } else {
      word += *c;
    }
  }
  return words;
}

}  // namespace

std::vector<std::string> RuntimeHost::mountPresent(std::span<const ScriptModule> modules,
                                                   const std::function<void()>& beforeWindows) {
  std::vector<std::string> refused;
  for (const ScriptModule& module : modules) {
    const std::string path = folder_ + "/" + module.file;
    if (!isRegularFile(path)) continue;
    Mounted mounted;
    int32_t moduleId = 0;
    if (*module.spaces != '\0' && looksLikeLibrary(path)) {
      std::function<void()> before;
      // Only a module needing the GUI application gets beforeWindows; the others get an empty
      // callback.
      if (module.windows) before = beforeWindows;
      mounted.deferred = std::make_unique<DeferredModule>(path, splitSpaces(module.spaces),
                                                          runtime_.kernel(), before);
      YUB_X object(static_cast<YUB_IEntry*>(mounted.deferred.get()));
      if (call("Runtime::amountModule", &mounted.id, {&object}) != 1 ||
          !mounted.id.getInt(moduleId)) {
        refused.push_back(path);
        continue;
      }
    } else if (runtime_.mount(path, mounted.id) != 1 || !mounted.id.getInt(moduleId)) {
      refused.push_back(path);
      continue;
    }
    // Only accepted modules are kept, so the destructor unmounts exactly those.
    mounted_.push_back(std::move(mounted));
  }
  return refused;
}

std::vector<std::string> RuntimeHost::mountPresent(std::span<const char* const> names) {
  std::vector<ScriptModule> modules;
  for (const char* name : names) modules.push_back({name, "", false});
  return mountPresent(modules);
}

bool RuntimeHost::answers(const char* name) {
  // target and handler only fill the call's argument slots; only a non-zero int in found counts as
  // an answer.
  YUB_X nameValue(name), target, handler, found;
  int32_t flag = 0;
  return call("Runtime::getDirectCallInfo", &found, {&nameValue, &target, &handler}) == 1 &&
         found.getInt(flag) && flag != 0;
}

uint8_t RuntimeHost::call(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args) {
  return objmodel::sendCall(runtime_.kernel(), name, result, args);
}

}  // namespace hostscripts
