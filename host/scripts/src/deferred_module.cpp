// The stand-in of a module library that is loaded on its first call.
#include "host/scripts/deferred_module.h"

#include <cstring>

#include "objmodel/module_protocol.h"
#include "objmodel/module_holds.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/dylib.h"

namespace hostscripts {
namespace {

bool sentTrue(YUB_IEntry* target, const char* name) noexcept {
  YUB_X answer;
  int32_t flag = 0;
  return objmodel::sendCall(target, name, &answer) == 1 && answer.getInt(flag) && flag != 0;
}

}  // namespace

DeferredModule::DeferredModule(std::string path, std::vector<std::string> spaces,
                               YUB_IEntry* kernel, std::function<void()> beforeLoad)
    : path_(std::move(path)),
      spaces_(std::move(spaces)),
      kernel_(kernel),
      beforeLoad_(std::move(beforeLoad)) {}

DeferredModule::~DeferredModule() {
  release();
  closeLibrary();
}

uint8_t DeferredModule::entry(YUB_CallRecord* record) noexcept {
  if (record == nullptr || record->name == nullptr) return 0;
  if (!loaded() && std::strcmp(record->name, "PhyModule::queryLogicModules") == 0) {
    return answerSpaces(record);
  }
  YUB_IEntry* target = module();
  return target != nullptr ? target->entry(record) : 0;
}

// As every module answers the question: the list in the result emptied, then each
// namespace added.
uint8_t DeferredModule::answerSpaces(YUB_CallRecord* record) noexcept {
  if (record->argc != 0) return 0;
  if (record->result == nullptr) return 1;
  YUB_IX* held = record->result->deref();
  YUB_IEntry* list = held->isObject() ? held->getObject() : nullptr;
  if (list == nullptr || !sentTrue(list, "isObject")) return 0;
  if (objmodel::sendCall(list, "clear", nullptr) != 1) return 0;
  for (const std::string& space : spaces_) {
    YUB_X name(space);
    if (objmodel::sendCall(list, "add", nullptr, {&name}) != 1) return 0;
  }
  return 1;
}

YUB_IEntry* DeferredModule::module() noexcept {
  if (YUB_IEntry* made = module_.load(std::memory_order_acquire)) return made;
  std::lock_guard<std::mutex> hold(loading_);
  if (tried_) return module_.load(std::memory_order_acquire);
  tried_ = true;
  try {
    if (beforeLoad_) beforeLoad_();
  } catch (...) {
  }
  objmodel::ModuleLibrary opened = objmodel::openModuleLibrary(path_);
  if (opened.library == nullptr) return nullptr;
  library_ = opened.library;
  freeModule_ = opened.freeModule;
  // A hold of its own: a script mounting the same library through the kernel, and
  // unmounting it, leaves this module alive.
  YUB_IEntry* made = objmodel::acquireModule(opened, kernel_);
  module_.store(made, std::memory_order_release);
  return made;
}

void DeferredModule::release() noexcept {
  std::lock_guard<std::mutex> hold(loading_);
  tried_ = true;  // nothing is loaded after the release
  if (module_.exchange(nullptr) != nullptr) objmodel::releaseModule(freeModule_);
  freeModule_ = nullptr;
}

void DeferredModule::closeLibrary() noexcept {
  if (library_ == nullptr) return;
  platform::closeLibrary(library_);
  library_ = nullptr;
}

}  // namespace hostscripts
