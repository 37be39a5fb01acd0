// The two exports every module library has, made by one macro:
//
//   class YUB_Module_Five final : public YUB_IEntry { ... };   // default-constructible
//   YUB_MODULE_EXPORTS(YUB_Module_Five)
//
// placed once, at namespace scope, in one source file of the module library.
#pragma once
#include <mutex>
#include <type_traits>

#include "objmodel/abi.h"
#include "objmodel/named_call.h"

namespace objmodel {

// The module library's singleton module object.
template <class Module>
class ModuleSlot {
  static_assert(std::is_base_of_v<YUB_IEntry, Module>, "a module object is a YUB_IEntry");

public:
  // The first call (no module object alive) stores runtime as this library's runtime
  // pointer, then makes the object, so its constructor can already send named calls.
  // Later calls return the same object and leave the pointer as it is. Null when the
  // object cannot be made (the pointer is then put back as it was).
  static YUB_IEntry* acquire(YUB_IEntry* runtime) noexcept {
    std::lock_guard<std::mutex> hold(lock());
    if (instance() != nullptr) return instance();
    YUB_IEntry* previous = runtimeEntry();
    setRuntimeEntry(runtime);
    try {
      instance() = new Module();
    } catch (...) {
      setRuntimeEntry(previous);
      return nullptr;
    }
    return instance();
  }

  // Deletes the module object and forgets it, so a later acquire makes a new one and a
  // second release does nothing. The runtime pointer stays: the destructor and values
  // released after it may still send through it. 1 when an object was deleted, else 0.
  static int release() noexcept {
    Module* dying = nullptr;
    {
      std::lock_guard<std::mutex> hold(lock());
      dying = instance();
      instance() = nullptr;
    }
    if (dying == nullptr) return 0;
    delete dying;
    return 1;
  }

private:
  static Module*& instance() noexcept {
    static Module* object = nullptr;
    return object;
  }
  static std::mutex& lock() noexcept {
    static std::mutex m;
    return m;
  }
};

}  // namespace objmodel

// Defines YUB_getIEntryPtr_Module and YUB_freeModule for ModuleClass. The class must
// derive from YUB_IEntry, be default-constructible and have an accessible destructor.
#define YUB_MODULE_EXPORTS(ModuleClass)                                                  \
  YUB_EXPORT YUB_IEntry* YUB_getIEntryPtr_Module(YUB_IEntry* runtime) {                  \
    return ::objmodel::ModuleSlot<ModuleClass>::acquire(runtime);                        \
  }                                                                                      \
  YUB_EXPORT int YUB_freeModule(void) { return ::objmodel::ModuleSlot<ModuleClass>::release(); }
