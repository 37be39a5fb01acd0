// A script host's hold on the runtime (the console host's and the local web server's): the
// runtime library loaded from the program folder, its kernel, and the modules mounted into
// it, released in a host's shut-down order.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/scripts/deferred_module.h"
#include "host/runtime/runtime_library.h"
#include "objmodel/abi.h"
#include "objmodel/value.h"

namespace hostscripts {

// A module library a host of console scripts and page templates mounts when its file is
// present. A library with its namespaces listed is mounted by them alone and loaded on the
// first call into one of them (see deferred_module.h); a library that needs the GUI
// application has it made first.
struct ScriptModule {
  const char* file;
  const char* spaces;  // the namespaces it answers, separated by spaces; "": loaded at once
  bool windows;        // needs the GUI application
};

// The script tool's four in its order, then the add-on modules in the browser's. The script
// engine is loaded at once: every script needs it to compile.
inline constexpr ScriptModule kScriptModules[] = {
    {"yubScriptEngine.so", "", false}, {"yubDataStore.so", "DS", false},
    {"yubMedia.so", "Media", true},    {"yubSCADA.so", "SCADA GDI", true},
    {"yubKTQ.so", "KTQ", false},       {"yubHuaRongDao.so", "HuaRongDao", false},
    {"yubFive.so", "Five", false}};

class RuntimeHost {
public:
  // Loads "<folder>/yubRuntime.so", binds its two exports, creates the kernel and points
  // this program's runtime pointer at it. Null, with the reason in error, when the library
  // cannot be loaded, lacks an export or makes no kernel.
  static std::unique_ptr<RuntimeHost> open(const std::string& folder, std::string& error);

  // Shut-down: "Runtime::unAmountModule" for each mounted module in mount order (a loaded
  // stand-in's module released right after, as the runtime releases the modules it
  // loaded), the runtime pointer cleared, YUB_freeRuntime, the libraries closed.
  ~RuntimeHost();
  RuntimeHost(const RuntimeHost&) = delete;
  RuntimeHost& operator=(const RuntimeHost&) = delete;

  // Mounts "<folder>/<file>" for each module, in order, when that file exists; absent files
  // are skipped. A module with namespaces is mounted as a stand-in that loads it on its
  // first call (beforeWindows runs first for one that needs the GUI application), unless
  // its file is no shared library at all: the runtime is then asked to mount it at once and
  // refuses it. Answers the paths of present modules the runtime refused.
  std::vector<std::string> mountPresent(std::span<const ScriptModule> modules,
                                        const std::function<void()>& beforeWindows = nullptr);

  // Mounts "<folder>/<name>" for each name, in order, when that file exists, each loaded at
  // once; absent files are skipped. Answers the paths of present modules the runtime refused.
  std::vector<std::string> mountPresent(std::span<const char* const> names);

  // True when some mounted module answers the named call (asked through
  // "Runtime::getDirectCallInfo", so nothing runs).
  bool answers(const char* name);

  // Sends a named call to the kernel; its answer byte.
  uint8_t call(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args);

private:
  explicit RuntimeHost(std::string folder) : folder_(std::move(folder)) {}

  struct Mounted {
    YUB_X id;
    std::unique_ptr<DeferredModule> deferred;  // null: mounted by the runtime itself
  };

  hostkit::RuntimeLibrary runtime_;
  std::string folder_;
  std::vector<Mounted> mounted_;  // in mount order
};

}  // namespace hostscripts
