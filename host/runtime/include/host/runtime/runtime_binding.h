// The browser's and the page editor's hold on the runtime: the runtime library loaded from
// the program folder, its entry, and the nine module slots, mounted in the module table's
// order and unmounted in the same order before the runtime is freed. Every named call the
// program makes goes to this entry (objmodel's runtime pointer) and is skipped while it is
// null.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "host/runtime/runtime_library.h"
#include "objmodel/abi.h"
#include "objmodel/value.h"

namespace hostkit {

// The modules the browser mounts, by the names its module table has always held, in mount
// order: script engine, data store, media, SCADA, market data, Go, sliding-block puzzle,
// five-in-a-row, embedded browser. Each maps to "<program folder>/yubX.so".
inline constexpr std::array<const char*, 9> kModuleFileTable = {
    "\\yubScriptEngine.dll", "\\yubDataStore.dll", "\\yubMedia.dll",
    "\\yubSCADA.dll",        "\\yubKTQ.dll",       "\\yubGo.dll",
    "\\yubHuaRongDao.dll",   "\\yubFive.dll",      "\\yubCefClient.dll"};

// The library file a module-table name stands for in the program folder: the file found
// there without regard to case, else the mapped name as written ("/" separators, ".so"),
// which the runtime then fails to load.
std::string moduleLibraryPath(const std::string& programFolder, const char* tableName);

class RuntimeBinding {
public:
  RuntimeBinding() = default;
  ~RuntimeBinding() { unloadRuntimeAndModules(); }
  RuntimeBinding(const RuntimeBinding&) = delete;
  RuntimeBinding& operator=(const RuntimeBinding&) = delete;

  // Loads "<programFolder>/yubRuntime.so", binds YUB_getObjPtr_Runtime and YUB_freeRuntime
  // (a library lacking either is closed again and the browser runs as without a runtime),
  // creates the runtime and points this program's runtime pointer at it, then sends
  // "Runtime::amountModule" for each table entry in order with its slot as the result; a
  // module that cannot be loaded leaves its slot none. False, with nothing loaded and a
  // null runtime entry, when there is no usable runtime.
  bool loadRuntimeAndModules(const std::string& programFolder);

  // "Runtime::unAmountModule" with each slot in mount order (the runtime refuses an empty
  // one), then the runtime pointer cleared, YUB_freeRuntime, the library closed. Nothing
  // happens when nothing is loaded.
  void unloadRuntimeAndModules();

  bool loaded() const { return runtime_.loaded(); }
  YUB_IEntry* runtimeEntry() const { return runtime_.kernel(); }
  const std::array<YUB_X, 9>& moduleSlots() const { return slots_; }

  // Told each step as it happens ("amountModule <path> -> <answer>", "unAmountModule
  // <slot> -> <answer>", "freeRuntime"), so that tests see the order.
  std::function<void(const std::string&)> onStep;

private:
  void step(const std::string& text) const {
    if (onStep) onStep(text);
  }

  RuntimeLibrary runtime_;
  std::array<YUB_X, 9> slots_;
};

}  // namespace hostkit
