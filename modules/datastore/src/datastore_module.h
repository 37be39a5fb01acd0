// The data-store module object (namespace "DS"): the LDL and LIST readers and the ini
// objects, answering through one name table. The ODBC, SQLite and data-access names are
// in the table so that a script binds them like any other, but they are not built and
// answer 0.
#pragma once
#include "objmodel/abi.h"

class YUB_Container;

class YUB_Module_DataStore final : public YUB_IEntry {
public:
  YUB_Module_DataStore() noexcept;
  ~YUB_Module_DataStore();
  YUB_Module_DataStore(const YUB_Module_DataStore&) = delete;
  YUB_Module_DataStore& operator=(const YUB_Module_DataStore&) = delete;

  // The name table's handler for the name, called with this module; 0 for a null name or
  // more than ten arguments; unknown names answer 0 without a message.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  const YUB_Container* table() const noexcept { return table_; }

private:
  YUB_Container* table_;  // owned; null when memory ran out at construction
};
