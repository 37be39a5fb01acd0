// The two calls every module answers for the kernel, shared by all module libraries.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "objmodel/abi.h"
#include "objmodel/container.h"

class YUB_Container;

namespace objmodel {

// A new name table holding the rows in their order; null when memory is short.
YUB_Container* newNameTable(std::span<const NamedHandler> rows) noexcept;

// The one kind of name table every module, script class and brick kind keeps: owned by a
// function-local static, filled once, thread-safely, on first use, and freed with the library
// that holds it (a heap table would outlive an unloaded library); a module object's table
// (objmodel::TableModule) is a member of the object instead, made and freed with it.
class NameTable {
public:
  explicit NameTable(std::span<const NamedHandler> rows) noexcept { add(rows); }
  // The rows of the parts in order; a later row with a name already present replaces that
  // row's handler (a brick kind's own rows over the shared ones).
  explicit NameTable(std::initializer_list<std::span<const NamedHandler>> parts) noexcept {
    for (std::span<const NamedHandler> part : parts) add(part);
  }
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  const YUB_Container* get() const noexcept { return &table_; }

private:
  void add(std::span<const NamedHandler> rows) noexcept {
    for (const NamedHandler& row : rows) table_.registerMethod(row.name, row.handler);
  }
  YUB_Container table_;
};

// The table-driven entry: the handler of the record's name, called with (self, record).
// 0 for an unsound record (no name, more than ten arguments), no table or an unknown name.
// A record whose name is kTableQuery itself (that pointer, not a text equal to it: no script
// can send it) answers 1 with the table in its result as data, so that a program holding an
// object of any class that dispatches here can read what the object answers (the call sweep
// reads every object's methods so).
uint8_t dispatchByName(YUB_IEntry* self, const YUB_Container* table, YUB_CallRecord* record) noexcept;
extern const char kTableQuery[];

// "PhyModule::queryLogicModules": no argument; the result holds the kernel's list, which is
// sent "clear" and then "add" with each namespace. 1 without a result; 0 on a wrong count,
// a result that holds no container, or a list that refuses "clear" or "add".
uint8_t answerLogicModules(YUB_CallRecord* record, std::initializer_list<const char*> spaces) noexcept;

// "Runtime::getDirectCallInfo" answered from a module's name table: (name, out entry, out
// handler). A name of the table sets the entry to `self`, the handler to its handler and the
// result to int 1; any other name, or a first argument that is not a string, sets the result
// to int 0 and answers 0. A wrong count or a missing argument answers 0 and writes nothing.
uint8_t answerDirectCallInfo(YUB_IEntry* self, const YUB_Container* table,
                             YUB_CallRecord* record) noexcept;

// A module library opened by path with both of its exports bound. Both are needed (one to
// obtain the module, one to release it), so a library lacking either is closed again before
// any of its code runs and every field is null; so are they when the library cannot be opened.
struct ModuleLibrary {
  void* library = nullptr;
  YUB_GetIEntryPtrModuleFn getEntry = nullptr;
  YUB_FreeModuleFn freeModule = nullptr;
};
ModuleLibrary openModuleLibrary(std::string_view path) noexcept;

}  // namespace objmodel
