// The script tool's hold on the runtime: the runtime library loaded from the program folder,
// its kernel, and the four module slots (script engine, data store, media, SCADA), released
// in mount order before the runtime is freed.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "host/runtime/runtime_library.h"
#include "objmodel/abi.h"
#include "objmodel/value.h"
#include "prompts.h"

namespace scripttool {

class ToolRuntime {
public:
  // The modules the tool mounts, by the names its module table has always held, in order.
  static constexpr std::array<const char*, 4> kModuleNames = {
      "\\yubScriptEngine.dll", "\\yubDataStore.dll", "\\yubMedia.dll", "\\yubScada.dll"};

  ToolRuntime() = default;
  ~ToolRuntime() { unload(); }
  ToolRuntime(const ToolRuntime&) = delete;
  ToolRuntime& operator=(const ToolRuntime&) = delete;

  // Loads "<folder>/yubRuntime.dll" (its ".so" file, found by platform::findModuleFile),
  // binds its two exports, creates the kernel and points this program's runtime pointer at
  // it, then mounts each module of kModuleNames whose file is present with
  // "Runtime::amountModule"; a slot whose module is absent or refused stays empty. False,
  // with nothing loaded, when the runtime cannot be loaded or lacks an export.
  bool load(const std::string& folder);

  // "Runtime::unAmountModule" with each of the four slots in mount order (an empty slot is
  // refused by the runtime, which is ignored), then the runtime pointer cleared,
  // YUB_freeRuntime, the library closed. Nothing happens when nothing is loaded.
  void unload();

  bool loaded() const { return runtime_.loaded(); }
  const std::array<YUB_X, 4>& moduleSlots() const { return slots_; }

  // Told each shut-down step as it happens ("unAmountModule <slot> -> <answer>",
  // "freeRuntime"), so that tests see the order.
  std::function<void(const std::string&)> onShutdownStep;

private:
  hostkit::RuntimeLibrary runtime_;
  std::array<YUB_X, 4> slots_;
};

// The tool's start-up: runtime.load(folder); when it fails the user is told
// "LoadDll(yubRuntime.dll) faile!" (the tool's message, kept as users know it) and the
// tool goes on without a runtime. Answers whether the runtime loaded.
bool loadToolRuntime(ToolRuntime& runtime, const std::string& folder, Prompts& prompts);

}  // namespace scripttool
