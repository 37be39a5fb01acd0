// The base of a module object that answers through one name table (the module libraries'
// YUB_Module_* classes). The table holds the two calls every module answers for the kernel,
// "PhyModule::queryLogicModules" (the module's one namespace) and
// "Runtime::getDirectCallInfo", followed by the module's own rows; it is an objmodel::NameTable
// made with the object and freed with it, and the entry runs the handler of the record's name.
#pragma once
#include <span>

#include "objmodel/abi.h"
#include "objmodel/module_protocol.h"

class YUB_Container;

namespace objmodel {

class TableModule : public YUB_IEntry {
public:
  TableModule(const TableModule&) = delete;
  TableModule& operator=(const TableModule&) = delete;

  // The handler of the record's name, called with (this module, record); 0 for an unsound
  // record (no name, more than ten arguments), a name not in the table or no table.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  const YUB_Container* table() const noexcept { return table_.get(); }

protected:
  // nameSpace: the namespace the module answers, a text that lives as long as the library
  // (a literal); rows: the module's own calls, in their table order.
  TableModule(const char* nameSpace, std::span<const NamedHandler> rows) noexcept;
  ~TableModule();

private:
  static uint8_t queryLogicModules(YUB_IEntry* self, YUB_CallRecord* record) noexcept;
  static uint8_t getDirectCallInfo(YUB_IEntry* self, YUB_CallRecord* record) noexcept;
  // The two frame rows every module's table begins with.
  static std::span<const NamedHandler> frameRows() noexcept;

  const char* nameSpace_;
  NameTable table_;
};

}  // namespace objmodel
