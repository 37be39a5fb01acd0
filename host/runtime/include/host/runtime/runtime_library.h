// A host program's hold on the runtime library: the library opened, its two exports bound,
// the kernel made and this program's runtime pointer set to it; modules mounted into their
// slots; and the shut-down every host does in the same order (each slot unmounted in mount
// order, the runtime pointer cleared, YUB_freeRuntime, the library closed). Which modules,
// where their files are and what the user is told stay with each host.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "objmodel/abi.h"
#include "objmodel/value.h"

namespace hostkit {

class RuntimeLibrary {
public:
  enum class Opened { yes, notLoaded, unusable };

  RuntimeLibrary() = default;
  // Frees the runtime and closes the library if the host has not (no module is unmounted:
  // the slots are the host's).
  ~RuntimeLibrary() { close({}); }
  RuntimeLibrary(const RuntimeLibrary&) = delete;
  RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

  // Opens the runtime library at `file`, binds YUB_getObjPtr_Runtime and YUB_freeRuntime
  // and makes the kernel. A library that cannot be loaded (loadError() says why), lacks
  // either export (nothing is called through a missing one) or makes no kernel is closed
  // again and nothing is held. Answers yes at once when a runtime is already held.
  Opened open(const std::string& file);

  // The loader's reason for the last notLoaded.
  const std::string& loadError() const { return loadError_; }

  // "Runtime::amountModule" with the module file's path; the module id lands in `slot`.
  // The kernel's answer byte.
  uint8_t mount(const std::string& path, YUB_X& slot);

  // "Runtime::unAmountModule" with each slot in order (the runtime refuses an empty one),
  // each slot cleared, then the runtime pointer cleared, YUB_freeRuntime and the library
  // closed. `step` is told each step as it happens ("unAmountModule <slot> -> <answer>",
  // "freeRuntime"). Nothing happens when nothing is held.
  void close(std::span<YUB_X> slots,
             const std::function<void(const std::string&)>& step = nullptr);

  bool loaded() const { return library_ != nullptr; }
  YUB_IEntry* kernel() const { return kernel_; }

private:
  void* library_ = nullptr;
  YUB_FreeRuntimeFn freeRuntime_ = nullptr;
  YUB_IEntry* kernel_ = nullptr;
  std::string loadError_;
};

}  // namespace hostkit
