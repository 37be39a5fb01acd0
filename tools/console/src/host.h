// The console host's hold on the runtime: the runtime library loaded from the program
// folder, its kernel, and the modules mounted into it, released in a host's shut-down order.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/value.h"
#include "runtime_library.h"

namespace console {

// The modules a host of console scripts and page templates mounts when their files are
// present: the script tool's four in its order, then the add-on modules in the browser's.
inline constexpr const char* kScriptModules[] = {
    "yubScriptEngine.so", "yubDataStore.so", "yubMedia.so", "yubSCADA.so",
    "yubKTQ.so",          "yubHuaRongDao.so", "yubFive.so"};

class RuntimeHost {
public:
  // Loads "<folder>/yubRuntime.so", binds its two exports, creates the kernel and points
  // this program's runtime pointer at it. Null, with the reason in error, when the library
  // cannot be loaded, lacks an export or makes no kernel.
  static std::unique_ptr<RuntimeHost> open(const std::string& folder, std::string& error);

  // Shut-down: "Runtime::unAmountModule" for each mounted module in mount order, the
  // runtime pointer cleared, YUB_freeRuntime, the library closed.
  ~RuntimeHost();
  RuntimeHost(const RuntimeHost&) = delete;
  RuntimeHost& operator=(const RuntimeHost&) = delete;

  // Mounts "<folder>/<name>" with "Runtime::amountModule" for each name, in order, when
  // that file exists; absent files are skipped. Answers the paths of present modules the
  // runtime refused.
  std::vector<std::string> mountPresent(std::span<const char* const> names);

  // True when some mounted module answers the named call (asked through
  // "Runtime::getDirectCallInfo", so nothing runs).
  bool answers(const char* name);

  // Sends a named call to the kernel; its answer byte.
  uint8_t call(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args);

private:
  explicit RuntimeHost(std::string folder) : folder_(std::move(folder)) {}

  hostkit::RuntimeLibrary runtime_;
  std::string folder_;
  std::vector<YUB_X> mounted_;  // module ids, in mount order
};

}  // namespace console
