// A module library mounted by its namespaces alone. The host knows which namespaces each
// module library answers; a stand-in takes them at mount time, and the library is loaded and
// its module made only when the first call for one of them arrives. A script that never
// names the SCADA module never loads Qt or the web engine.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "objmodel/abi.h"

namespace hostscripts {

class DeferredModule final : public YUB_IEntry {
public:
  // beforeLoad runs once, just before the library is loaded (the GUI application a module of
  // windows needs is made there).
  DeferredModule(std::string path, std::vector<std::string> spaces, YUB_IEntry* kernel,
                 std::function<void()> beforeLoad);
  ~DeferredModule();
  DeferredModule(const DeferredModule&) = delete;
  DeferredModule& operator=(const DeferredModule&) = delete;

  // "PhyModule::queryLogicModules" answers the known namespaces; every other call loads the
  // module (once) and goes to it unchanged. 0 when the library cannot be loaded, lacks an
  // export or makes no module.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // After the kernel has unmounted the stand-in: the stand-in's hold on the module is given
  // back (objmodel::releaseModule), as the kernel gives back a module it loaded. The library stays loaded: objects it made may
  // still be listed until the runtime is freed.
  void release() noexcept;
  // Closes the library; after the runtime is freed.
  void closeLibrary() noexcept;

  const std::string& path() const { return path_; }
  bool loaded() const { return module_.load(std::memory_order_acquire) != nullptr; }

private:
  uint8_t answerSpaces(YUB_CallRecord* record) noexcept;
  YUB_IEntry* module() noexcept;

  std::string path_;
  std::vector<std::string> spaces_;
  YUB_IEntry* kernel_;
  std::function<void()> beforeLoad_;
  std::mutex loading_;
  bool tried_ = false;  // guarded by loading_
  std::atomic<YUB_IEntry*> module_{nullptr};
  void* library_ = nullptr;
  YUB_FreeModuleFn freeModule_ = nullptr;
};

}  // namespace hostscripts
