// The module objects' shared base: their name table, its frame calls and the entry.
#include "objmodel/table_module.h"

#include "objmodel/container.h"

namespace objmodel {

std::span<const NamedHandler> TableModule::frameRows() noexcept {
  static constexpr NamedHandler kRows[] = {
      {"PhyModule::queryLogicModules", &queryLogicModules},
      {"Runtime::getDirectCallInfo", &getDirectCallInfo},
  };
  return kRows;
}

TableModule::TableModule(const char* nameSpace, std::span<const NamedHandler> rows) noexcept
    : nameSpace_(nameSpace), table_({frameRows(), rows}) {}

TableModule::~TableModule() = default;

uint8_t TableModule::entry(YUB_CallRecord* record) noexcept {
  return dispatchByName(this, table_.get(), record);
}

// The handlers are also handed out by getDirectCallInfo and then called with the module
// that answered it, so self is always a TableModule; a null one is refused.
uint8_t TableModule::queryLogicModules(YUB_IEntry* self, YUB_CallRecord* record) noexcept {
  if (self == nullptr) return 0;
  return answerLogicModules(record, {static_cast<TableModule*>(self)->nameSpace_});
}

uint8_t TableModule::getDirectCallInfo(YUB_IEntry* self, YUB_CallRecord* record) noexcept {
  if (self == nullptr) return 0;
  return answerDirectCallInfo(self, static_cast<TableModule*>(self)->table_.get(), record);
}

}  // namespace objmodel
