// The kernel's construction, its entry (routing by namespace) and its shut-down.
#include "kernel.h"

#include <cstring>
#include <string>
#include <utility>

#include "objmodel/named_call.h"
#include "platform/life_cycle.h"
#include "util/util_module.h"

namespace {
constexpr const char* kIncRefer = "Runtime::incReferCount";
constexpr const char* kDecRefer = "Runtime::decReferCount";
constexpr std::size_t kPrefix = sizeof("Runtime::") - 1;

YUB_Runtime* kernelAt(const void* kernel) noexcept {
  return static_cast<YUB_Runtime*>(static_cast<YUB_IEntry*>(const_cast<void*>(kernel)));
}
bool directIncRefer(const void* kernel, void* object) noexcept {
  return kernelAt(kernel)->incRefer(static_cast<YUB_IEntry*>(object));
}
bool directDecRefer(const void* kernel, void* object) noexcept {
  return kernelAt(kernel)->decRefer(static_cast<YUB_IEntry*>(object));
}
bool directPutIntoLC(const void* kernel, void* object) noexcept {
  return kernelAt(kernel)->putIntoLC(static_cast<YUB_IEntry*>(object));
}
void directBindLife(const void* kernel, void* owner, void* dependent) noexcept {
  kernelAt(kernel)->bindLife(static_cast<YUB_IEntry*>(owner), static_cast<YUB_IEntry*>(dependent));
}
bool directEndInLC(const void* kernel, void* object) noexcept {
  return kernelAt(kernel)->endInLC(static_cast<YUB_IEntry*>(object));
}
}  // namespace

YUB_Runtime::YUB_Runtime() noexcept {
  runtime::registerRuntimeNames(functions);
  incReferHandler = functions.findMethod(kIncRefer);
  decReferHandler = functions.findMethod(kDecRefer);
  directCalls = {static_cast<YUB_IEntry*>(this), &directIncRefer, &directDecRefer,
                 &directPutIntoLC,  &directBindLife, &directEndInLC};
  platform::recordLifeCycleCalls(&directCalls);
  try {
    utility = new YUB_Module();
  } catch (...) {
    utility = nullptr;
  }
  if (utility != nullptr) mountModuleObject(utility, 0);
}

// Members are released with the library's runtime pointer already cleared (see
// YUB_freeRuntime), so the values they hold announce nothing to a half-destroyed kernel.
YUB_Runtime::~YUB_Runtime() { platform::forgetLifeCycleCalls(&directCalls); }

uint8_t YUB_Runtime::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  const char* name = record->name;
  if (std::strncmp(name, kIncRefer, kPrefix) == 0) {
    if (std::strcmp(name + kPrefix, kIncRefer + kPrefix) == 0 && incReferHandler != nullptr)
      return incReferHandler(this, record);
    if (std::strcmp(name + kPrefix, kDecRefer + kPrefix) == 0 && decReferHandler != nullptr)
      return decReferHandler(this, record);
  }
  if (YUB_Handler handler = functions.findMethod(name)) return handler(this, record);
  if (YUB_IEntry* owner = findNamespaceModule(record->name)) return owner->entry(record);
  return 0;
}

YUB_IEntry* YUB_Runtime::findNamespaceModule(const char* name) const noexcept {
  if (name == nullptr) return nullptr;
  const char* split = std::strstr(name, "::");
  if (split == nullptr || split == name) return nullptr;  // no namespace, or the empty one
  try {
    std::string space(name, split);
    ContainerUnit* unit = namespaces.findUnit(space.c_str());
    if (unit == nullptr || !unit->value.isObject()) return nullptr;
    return unit->value.getObject();
  } catch (...) {
    return nullptr;
  }
}

// Asks the module for its namespaces through a temporary list and enters each one not yet
// taken. A module that refuses the question owns nothing.
void YUB_Runtime::registerNamespaces(YUB_IEntry* module) noexcept {
  if (module == nullptr) return;
  YUB_Container list;
  YUB_X result(static_cast<YUB_IEntry*>(&list));
  if (objmodel::sendCall(module, "PhyModule::queryLogicModules", &result) != 1) return;
  for (int32_t i = 0; i < list.unitCount(); ++i) {
    std::string space;
    if (!list.unitAt(i)->value.getString(space) || space.empty()) continue;
    if (namespaces.hasName(space.c_str())) continue;  // the first claim keeps it
    YUB_X owner(module);
    namespaces.setByName(space.c_str(), &owner);
  }
}

// The namespaces stay taken (ids and namespaces are never handed out twice) but point at
// no module any more, so a call into them cannot reach the released module.
void YUB_Runtime::detachNamespaces(YUB_IEntry* module) noexcept {
  if (module == nullptr) return;
  for (int32_t i = 0; i < namespaces.unitCount(); ++i) {
    YUB_X& value = namespaces.unitAt(i)->value;
    if (value.isObject() && value.getObject() == module) value.clear();
  }
}

std::vector<void*> YUB_Runtime::shutDown() noexcept {
  // What the libraries end for all their objects at once goes first (platform/life_cycle.h):
  // the objects' own ends then find it done.
  platform::runRuntimeEndSteps();
  // Deleting one object may release others; each pass takes whatever is still listed.
  // Objects go in ascending address order, pass by pass.
  auto drain = [this] {
    while (!LC.empty()) {
      std::vector<YUB_IEntry*> listed;
      try {
        listed = LC.sortedKeys();
      } catch (...) {
        return;  // no memory left to order them: the rest stay
      }
      for (YUB_IEntry* object : listed)
        if (unlist(object)) finish(object);
    }
  };
  drain();
  // Library modules the host left mounted are released too, in mount order: a module
  // that outlived its kernel would keep sending to it.
  std::vector<int32_t> left;
  for (const ModuleRecord& m : modules)
    if (m.library != nullptr) left.push_back(m.id);
  for (int32_t id : left) unmountModule(id);
  drain();  // what the modules' teardown let go of
  if (utility != nullptr) {
    YUB_Module* dying = utility;
    utility = nullptr;
    detachNamespaces(dying);
    delete dying;
  }
  return std::move(retiredLibraries);
}
