// The module protocol calls, answered the same way by every module library.
#include "objmodel/module_protocol.h"
#include "objmodel/module_holds.h"

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "platform/dylib.h"
#include "platform/module_holds.h"

#include <new>

namespace objmodel {

const char kTableQuery[] = "";

// Rows are registered in the order given. When allocation fails the answer is null and nothing is
// registered.
YUB_Container* newNameTable(std::span<const NamedHandler> rows) noexcept {
  YUB_Container* table = new (std::nothrow) YUB_Container();
  if (table != nullptr)
    for (const NamedHandler& row : rows) table->registerMethod(row.name, row.handler);
  return table;
}

uint8_t dispatchByName(YUB_IEntry* self, const YUB_Container* table, YUB_CallRecord* record) noexcept {
  if (!recordIsSound(record) || table == nullptr) return 0;
  // A call named kTableQuery asks for the table itself, handed back as a data value. Any other
  // name runs its registered handler, or answers 0 when none matches.
  if (record->name == kTableQuery) {
    if (record->result == nullptr) return 0;
    return record->result->setData(const_cast<YUB_Container*>(table)) == 1 ? 1 : 0;
  }
  YUB_Handler handler = table->findMethod(record->name);
  return handler ? handler(self, record) : 0;
}

// With no result to fill, the answer is 1 and nothing is touched. Otherwise the result, after
// deref, must be an object answering isObject. It is cleared, then each name is added in order; a
// failed add answers 0 and keeps the names added so far.
uint8_t answerLogicModules(YUB_CallRecord* r, std::initializer_list<const char*> spaces) noexcept {
  if (!argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  YUB_IX* held = r->result->deref();
  YUB_IEntry* list = held->isObject() ? held->getObject() : nullptr;
  if (!answersTrue(list, "isObject")) return 0;
  if (sendCall(list, "clear", nullptr) != 1) return 0;
  for (const char* space : spaces) {
    YUB_X name(space);
    if (sendCall(list, "add", nullptr, {&name}) != 1) return 0;
  }
  return 1;
}

uint8_t answerDirectCallInfo(YUB_IEntry* self, const YUB_Container* table,
                             YUB_CallRecord* r) noexcept {
  // argv[0] names a method. When it is found, argv[1] receives self and argv[2] the handler, so
  // the caller can call it directly; a miss sets the result to 0.
  if (!argcIs(r, 3) || !argsPresent(r)) return 0;
  YUB_Handler handler = nullptr;
  if (r->argv[0]->isString() && table != nullptr) handler = table->findMethod(r->argv[0]->getCStr());
  if (handler == nullptr) {
    if (r->result) r->result->setInt(0);
    return 0;
  }
  r->argv[1]->setObject(self);
  r->argv[2]->setMethod(handler);
  if (r->result) r->result->setInt(1);
  return 1;
}

ModuleLibrary openModuleLibrary(std::string_view path) noexcept {
  void* library = platform::openLibrary(path);
  if (library == nullptr) return {};
  auto getEntry = reinterpret_cast<YUB_GetIEntryPtrModuleFn>(
      platform::findSymbol(library, "YUB_getIEntryPtr_Module"));
  auto freeModule =
      reinterpret_cast<YUB_FreeModuleFn>(platform::findSymbol(library, "YUB_freeModule"));
  // Both symbols are required. A library lacking either is closed again, and an empty
  // ModuleLibrary comes back.
  if (getEntry == nullptr || freeModule == nullptr) {
    platform::closeLibrary(library);
    return {};
  }
  return {library, getEntry, freeModule};
}

YUB_IEntry* acquireModule(const ModuleLibrary& library, YUB_IEntry* runtime) noexcept {
  if (library.getEntry == nullptr || library.freeModule == nullptr) return nullptr;
  YUB_IEntry* module = library.getEntry(runtime);
  // A hold is added, keyed by the address of the library's free function, only when a module was
  // handed out.
  if (module != nullptr) platform::addModuleHold(reinterpret_cast<const void*>(library.freeModule));
  return module;
}

void releaseModule(YUB_FreeModuleFn freeModule) noexcept {
  if (freeModule == nullptr) return;
  // The module is freed only when dropping this hold answers true, so each acquireModule pairs
  // with one releaseModule using the same free function.
  if (platform::dropModuleHold(reinterpret_cast<const void*>(freeModule))) freeModule();
}

}  // namespace objmodel
