// The module objects' shared base: their name table, its frame calls and the entry.
#include "objmodel/table_module.h"

#include <new>

#include "objmodel/container.h"

namespace objmodel {

TableModule::TableModule(const char* nameSpace, std::span<const NamedHandler> rows) noexcept
    : nameSpace_(nameSpace), table_(new (std::nothrow) YUB_Container()) {
  if (table_ == nullptr) return;
  table_->registerMethod("PhyModule::queryLogicModules", &queryLogicModules);
  table_->registerMethod("Runtime::getDirectCallInfo", &getDirectCallInfo);
  for (const NamedHandler& row : rows) table_->registerMethod(row.name, row.handler);
}

TableModule::~TableModule() {
  if (table_ != nullptr) table_->destroy();
}

uint8_t TableModule::entry(YUB_CallRecord* record) noexcept {
  return dispatchByName(this, table_, record);
}

// The handlers are also handed out by getDirectCallInfo and then called with the module
// that answered it, so self is always a TableModule; a null one is refused.
uint8_t TableModule::queryLogicModules(YUB_IEntry* self, YUB_CallRecord* record) noexcept {
  if (self == nullptr) return 0;
  return answerLogicModules(record, {static_cast<TableModule*>(self)->nameSpace_});
}

uint8_t TableModule::getDirectCallInfo(YUB_IEntry* self, YUB_CallRecord* record) noexcept {
  if (self == nullptr) return 0;
  return answerDirectCallInfo(self, static_cast<TableModule*>(self)->table_, record);
}

}  // namespace objmodel
