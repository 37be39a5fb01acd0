// YUB_Runtime: the kernel through which every library reaches every other. It mounts
// module libraries, keeps the namespace table, routes named calls by namespace, and keeps
// the life-cycle list of objects made for scripts.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "objmodel/abi.h"
#include "life_table.h"
#include "objmodel/container.h"
#include "platform/life_cycle.h"

class YUB_Module;
class YUB_Runtime;

// What scripts reach when they name a "Runtime::" service: the direct-call lookup hands it
// out as the target of every kernel name. The life-cycle names are answered here so that
// nothing a script sends frees an object that a value still holds or deletes one twice
// (kernel_names.cpp), and a script unmounts only the modules a script mounted; every other
// name goes to the kernel unchanged.
class RuntimeScriptFace final : public YUB_IEntry {
public:
  explicit RuntimeScriptFace(YUB_Runtime& kernel) noexcept : kernel(kernel) {}
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  YUB_Runtime& kernel;
};

// One mounted module.
struct ModuleRecord {
  void* library = nullptr;                    // null for a module mounted as an object
  YUB_GetIEntryPtrModuleFn getEntry = nullptr;
  YUB_FreeModuleFn freeModule = nullptr;
  YUB_IEntry* entry = nullptr;                // the module object
  uint8_t notOwned = 0;                       // 1: the kernel never frees the module object
  int32_t id = 0;
  bool mountedByScript = false;               // mounted through the script face
};

class YUB_Runtime final : public YUB_IEntry {
public:
  // Registers the "Runtime::" names, then creates the utility module and mounts it as
  // module 1 (namespace "Util").
  YUB_Runtime() noexcept;
  ~YUB_Runtime();
  YUB_Runtime(const YUB_Runtime&) = delete;
  YUB_Runtime& operator=(const YUB_Runtime&) = delete;

  // The kernel's own "Runtime::" names first; any other name goes unchanged to the module
  // owning the part before its first "::"; 0, silently, when there is none.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // Id of the utility module, which the kernel owns and never unmounts.
  static constexpr int32_t kUtilityModuleId = 1;

  // ---- mounting (kernel_modules.cpp) ----------------------------------------------------
  // Loads the library at path and mounts its module; the new id, or 0 (no id used) when
  // the path is null, the library cannot be loaded or lacks either module export.
  int32_t mountModuleFile(const char* path) noexcept;
  // Mounts an existing module object; the new id, or 0 for a null entry.
  int32_t mountModuleObject(YUB_IEntry* module, uint8_t notOwned) noexcept;
  // Releases the module with that id; false for an unknown id and for the utility module.
  // Its namespaces stay taken but lose their owner, so later calls into them answer 0.
  bool unmountModule(int32_t id) noexcept;
  // A script may unmount only what a script mounted: the host's modules run its pages.
  void markMountedByScript(int32_t id) noexcept;
  bool isMountedByScript(int32_t id) const noexcept;
  // Owner of the namespace of name (the part before the first "::"); null when the name
  // has no "::" or the namespace has no live owner.
  YUB_IEntry* findNamespaceModule(const char* name) const noexcept;

  // ---- life-cycle list (kernel_life.cpp) ------------------------------------------------
  // Each returns false when the object is null or (except putIntoLC) not registered.
  bool putIntoLC(YUB_IEntry* object) noexcept;
  bool incRefer(YUB_IEntry* object) noexcept;
  // At zero the object leaves the list and is sent the final "delete".
  bool decRefer(YUB_IEntry* object) noexcept;
  // Ends the object now, whatever its count: it is sent "delete" while still listed, so an
  // object that ends itself (objmodel::ScriptObject) keeps its memory until the count falls
  // to zero. An object that destroyed itself instead leaves the list with its dependents.
  bool deleteNow(YUB_IEntry* object) noexcept;
  bool removeFromLC(YUB_IEntry* object) noexcept;
  // Marks a listed object as ended (its own "delete" asks); false when it is not listed.
  bool endInLC(YUB_IEntry* object) noexcept;
  void bindLife(YUB_IEntry* owner, YUB_IEntry* dependent) noexcept;
  bool hasLifeBinding(YUB_IEntry* owner, YUB_IEntry* dependent) const noexcept;
  void unbindLife(YUB_IEntry* owner, YUB_IEntry* dependent) noexcept;
  void deleteLifeDependents(YUB_IEntry* owner) noexcept;
  // Sends an object that has left the list its final "delete", then deletes its dependents.
  // Deletions that this causes are queued on the thread and run by the outermost call, so
  // releasing a deeply nested structure never deepens the native stack.
  void finish(YUB_IEntry* object) noexcept;

  // Shut-down, run by YUB_freeRuntime before the kernel is destroyed: deletes every object
  // still registered (while the libraries that built them are loaded), releases the library
  // modules still mounted, then the utility module. Returns the libraries of all released
  // modules, which the caller closes last.
  std::vector<void*> shutDown() noexcept;

  // ---- what a script may do to the list (kernel_life.cpp) ------------------------------
  // A count the script takes itself: the object's count plus one; false when not listed.
  bool takeScriptCount(YUB_IEntry* object) noexcept;
  // Gives back a count the script took; false (nothing changes) when it holds none, so a
  // script can never release a count that a value holds.
  bool giveBackScriptCount(YUB_IEntry* object) noexcept;
  // A binding a script makes: the dependent must be listed, and the binding holds one count
  // of it until the owner dies (which ends the dependent and releases the count) or the
  // pair is unbound; false (nothing bound) otherwise.
  bool bindCounted(YUB_IEntry* owner, YUB_IEntry* dependent) noexcept;

  // Read access for the handlers and tests.
  YUB_Container& functionTable() noexcept { return functions; }
  YUB_IEntry* scriptFace() noexcept { return &face; }

private:
  // Takes a listed object out of the list, with the script-made bindings that count it.
  bool unlist(YUB_IEntry* object) noexcept;
  void dropCountedBindingsTo(YUB_IEntry* dependent) noexcept;
  void registerNamespaces(YUB_IEntry* module) noexcept;
  void detachNamespaces(YUB_IEntry* module) noexcept;
  int32_t nextModuleId() noexcept;

  std::mutex lock;                         // guards lastModuleId only
  int32_t lastModuleId = 0;
  std::vector<ModuleRecord> modules;       // mount order
  YUB_Container namespaces;                // namespace -> object value of its module
  YUB_Container functions;                 // the "Runtime::" names
  // The handlers of the two reference-counting names, which every value that takes or lets
  // go of an object sends: answered before any table lookup.
  YUB_Handler incReferHandler = nullptr;
  YUB_Handler decReferHandler = nullptr;
  // The same two counts for the values of every library, without the named call
  // (platform/life_cycle.h); recorded while this kernel lives.
  platform::LifeCycleCalls directCalls{};
  struct Listed {
    int32_t count = 1;
    bool ended = false;  // its content is gone; it waits for its count to fall to zero
    bool ending = false;  // deleteNow is sending it "delete"
    int32_t scriptCounts = 0;  // counts a script took itself, the only ones it may give back
    int32_t boundCounts = 0;   // script-made bindings holding a count of it
  };
  LifeTable<YUB_IEntry, Listed> LC;        // registered object -> reference count
  struct Bound {
    YUB_IEntry* dependent;
    bool counted;  // made by a script: holds one count of the dependent
  };
  std::multimap<YUB_IEntry*, Bound> LifeBinding;  // owner -> dependents, in bind order
  RuntimeScriptFace face{*this};

  YUB_Module* utility = nullptr;           // module 1, owned
  // Libraries of unmounted modules. They stay loaded until shut-down: objects they built
  // may still be alive in the life-cycle list, and deleting one runs the library's code.
  std::vector<void*> retiredLibraries;
};

// The eleven "Runtime::" names and their handlers, in registration order (kernel_names.cpp).
namespace runtime {
void registerRuntimeNames(YUB_Container& table) noexcept;

// Whether handler is one that hands its record on, unchanged, to the entry of the object it
// is called with (what the direct-call lookup gives for a kernel name): placed in a name
// table, it would be called with the table's owner and hand the record straight back to it,
// so no table may take it ("Util::injectAPI" refuses it).
bool forwardsRecord(YUB_Handler handler) noexcept;
}
